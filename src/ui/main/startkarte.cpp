/*
 * Shows the start button, the countdown line and the autostart box, and asks for the launch by the
 * signal startVerlangt without starting anything itself. A click, the Return key and a countdown
 * that runs out all end in that signal. The owner sets the button's state and begins the
 * countdown; the card counts it down and can call it off. The box writes straight into the
 * settings object the card shares with its owner.
 */
#include "ui/main/startkarte.h"

#include "core/einstellungen.h"
#include "platform/ablage.h"
#include "ui/kit/bausteine.h"
#include "ui/kit/dialoge.h"
#include "ui/kit/farbbindung.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

namespace {

// One step of the countdown, in seconds.
constexpr double countdownTakt = 1.0;

}  // namespace

Startkarte::Startkarte(Uhr& uhr, Einstellungen& einst, QWidget* eltern)
    : Karte(eltern),
      uhr_(uhr),
      einst_(einst),
      knStart_(new QPushButton(QStringLiteral("rekordbox starten"))),
      lblCountdown_(beschriftung(QString(), 12.5))
{
    setObjectName(QStringLiteral("karteStart"));
    knStart_->setObjectName(QStringLiteral("knStart"));
    lblCountdown_->setObjectName(QStringLiteral("lblCountdown"));

    knStart_->setFont(schrift(15, QFont::DemiBold));
    knStart_->setMinimumHeight(32);
    // The window's default action has the accent look; disabled, the style's own.
    Farbbindung::binden(knStart_, QPalette::Button, Farbe::system(Systemfarbe::Akzent));
    Farbbindung::binden(knStart_, QPalette::ButtonText, Farbe::fest(Qt::white));
    connect(knStart_, &QPushButton::clicked, this, &Startkarte::startVerlangt);
    // Return starts rekordbox, as the default button of the window.
    for (const auto taste : {Qt::Key_Return, Qt::Key_Enter}) {
        // Return and the keypad's Enter are separate keys in Qt, so each needs its own shortcut.
        auto* kurz = new QShortcut(QKeySequence(taste), this);
        connect(kurz, &QShortcut::activated, knStart_, [this] {
            if (knStart_->isEnabled())
                knStart_->click();
        });
    }
    knCountdown_ = verweis(QString(), this, [this] { countdownStopp(); });
    knCountdown_->setObjectName(QStringLiteral("knCountdown"));
    knCountdown_->hide();
    QWidget* countdownReihe = stapel({lblCountdown_, knCountdown_}, Qt::Horizontal, 6, Qt::AlignVCenter);
    // The fixed height keeps the room for this row, so the card does not change size when the
    // countdown appears or goes.
    countdownReihe->setFixedHeight(18);
    cbAuto_ = new QCheckBox(
        QStringLiteral("rekordbox beim Öffnen automatisch starten\n(5 Sekunden, nachdem der Abgleich fertig ist)"));
    cbAuto_->setObjectName(QStringLiteral("cbAuto"));
    cbAuto_->setChecked(einst_.autostart);
    cbAuto_->setFont(steuerschrift());
    // `clicked` comes only from the user, not from setChecked: autostartUebernehmen can set the
    // box without saving the settings again.
    connect(cbAuto_, &QCheckBox::clicked, this, [this] { autoGeaendert(); });
    QWidget* startStapel = stapel({knStart_, countdownReihe, cbAuto_}, Qt::Vertical, 10);
    stapelLayout(startStapel)->setAlignment(countdownReihe, Qt::AlignHCenter);
    stapelLayout(startStapel)->setAlignment(cbAuto_, Qt::AlignLeft);
    einsetzen(startStapel, 18, 16);
}

// A missing installation comes first: without `wahl` the button says so, whatever
// `rekordboxLaeuft` holds. Only an installation that is not running leaves the button enabled.
void Startkarte::knopfAktualisieren(const std::optional<Installation>& wahl, bool rekordboxLaeuft)
{
    // Where the start leads, or where nothing was found: a DJ without rekordbox in any of
    // these folders learns where to put it.
    knStart_->setToolTip(wahl ? wahl->pfad : Rekordbox::nichtGefunden(Ablage::programmOrdner()));
    if (!wahl) {
        knStart_->setText(QStringLiteral("rekordbox nicht gefunden"));
        knStart_->setEnabled(false);
    } else if (!rekordboxLaeuft) {
        knStart_->setText(QStringLiteral("rekordbox ") + wahl->version + QStringLiteral(" starten"));
        knStart_->setEnabled(true);
    } else {
        knStart_->setText(QStringLiteral("rekordbox läuft"));
        knStart_->setEnabled(false);
    }
}

void Startkarte::knopfSperren()
{
    // Text and tool tip stay as they were; the next knopfAktualisieren decides whether the button
    // opens again.
    knStart_->setEnabled(false);
}

// For settings changed outside this card: the box and its font are brought up to date, and a
// countdown under way is left alone.
void Startkarte::autostartUebernehmen()
{
    cbAuto_->setChecked(einst_.autostart);
    cbAuto_->setFont(steuerschrift());
}

void Startkarte::countdownStart(Countdownart art, int sekunden)
{
    countdownArt_ = art;
    rest_ = sekunden;
    // The full number shows at once, before the first tick. With 5 the label reads 5, 4, 3, 2, 1,
    // and the fifth tick starts, 5 seconds after the call.
    countdownText();
    countdownWecker_ = uhr_.wiederholen(this, countdownTakt, [this] { countdownTick(); });
}

void Startkarte::countdownText()
{
    lblCountdown_->setText(QStringLiteral("rekordbox startet in ") + QString::number(rest_) + QStringLiteral(" s  ·"));
    knCountdown_->setText(QStringLiteral("Abbrechen"));
    knCountdown_->show();
}

void Startkarte::countdownTick()
{
    rest_ -= 1;
    if (rest_ < 1) {
        // countdownStopp clears countdownArt_, so the kind is copied first. The signal comes last,
        // when the line is already empty and its receiver finds no countdown running.
        const std::optional<Countdownart> art = countdownArt_;
        countdownStopp();
        if (art == Countdownart::Start)
            emit startVerlangt();
        return;
    }
    countdownText();
}

// Also fit to call when nothing counts down: the window does so before a sync, a launch and
// hiding.
void Startkarte::countdownStopp()
{
    countdownWecker_.reset();
    countdownArt_.reset();
    lblCountdown_->clear();
    knCountdown_->hide();
}

void Startkarte::autoGeaendert()
{
    einst_.autostart = cbAuto_->isChecked();
    // The box keeps its state for this run; the alert says it will not outlast it.
    if (const auto fehler = einst_.speichern())
        Dialoge::hinweis(window(), QStringLiteral("Einstellung nicht gespeichert"), *fehler);
    // Switching the box off ends an automatic start already counting down; switching it on begins
    // none.
    if (!einst_.autostart && countdownArt_ == Countdownart::Start)
        countdownStopp();
}
