#include "ui/main/hauptfenster.h"

#include "assessment/startpruefung.h"
#include "assessment/update.h"
#include "cloud/zentrale.h"
#include "core/dateischreiben.h"
#include "core/einstellungen.h"
#include "core/format.h"
#include "core/json.h"
#include "core/konstanten.h"
#include "core/protokoll.h"
#include "platform/system.h"
#include "ui/kit/bausteine.h"
#include "ui/kit/dialoge.h"
#include "ui/kit/farbbindung.h"
#include "ui/kit/farbe.h"
#include "ui/kit/grund.h"
#include "ui/kit/karte.h"
#include "ui/kit/kurzbeschriftung.h"
#include "ui/kit/pille.h"
#include "ui/kit/pngdaten.h"
#include "ui/kit/rad.h"
#include "ui/kit/statusart.h"
#include "ui/kit/symbol.h"
#include "ui/kit/zahlbeschriftung.h"
#include "ui/settings/einstellungen_fenster.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <cstdio>

namespace {

const QString laeuftTitel = QStringLiteral("rekordbox läuft");
const QString laeuftDetail = QStringLiteral("Nach dem Beenden überträgt kistenweg deine Änderungen automatisch.");
const QString trenner = QStringLiteral("   ·   ");

// The waits of the window, in seconds. The automatic start after a good sync counts down
// `countdownSchritte` steps of `countdownTakt`; the loading display counts its running
// seconds every `ladeTakt`; image mode writes the window `bildVerzug` after the result is
// shown, once the new texts are laid out.
constexpr int countdownSchritte = 5;
constexpr double countdownTakt = 1.0;
constexpr double ladeTakt = 1.0;
constexpr double bildVerzug = 0.4;

// One part of a line under the numbers, with non-breaking blanks: the line may wrap
// between its parts, never inside one ("Frei auf" / "dem Mac", "82,3" / "GB").
QString teil(QString text)
{
    return text.replace(u' ', QChar::Nbsp);
}

Farbe zweitfarbe()
{
    return Farbe::system(Systemfarbe::Zweitbeschriftung);
}

}  // namespace

Hauptfenster::Hauptfenster(Konto konto, Zentrale& zentrale, Einstellungen& einst, std::optional<QString> bild,
                           Steuerungszugang* steuerung, Plattform plattform, QObject* eltern)
    : QObject(eltern),
      konto_(std::move(konto)),
      zentrale_(zentrale),
      einst_(einst),
      bildPfad_(std::move(bild)),
      steuerung_(steuerung),
      plattform_(plattform),
      ladeBeginn_(plattform.uhr.jetzt())
{
    pille_ = new Pille;
    karteStatus_ = new Karte;
    bildZeichen_ = new Symbolbild;
    rad_ = new Rad;
    lblTitel_ = beschriftung(QString(), 17, QFont::DemiBold);
    lblDetail_ = beschriftung(QString(), 12, QFont::Normal, zweitfarbe(), 360);
    // The lines under the numbers wrap at the card's inner width rather than lose
    // their end when a wide font or a long value does not fit on one line.
    constexpr int zeilenBreite = 520 - 40 - 36;
    lblZeile1_ = beschriftung(QString(), 11.5, QFont::Normal, Farbe::system(Systemfarbe::Beschriftung), zeilenBreite);
    lblZeile2_ = beschriftung(QString(), 11.5, QFont::Normal, zweitfarbe(), zeilenBreite);
    knStart_ = new QPushButton(QStringLiteral("rekordbox starten"));
    lblCountdown_ = beschriftung(QString(), 12.5);
    karteUpdate_ = new Karte;
    lblUpdate_ = beschriftung(QString(), 13.5, QFont::DemiBold, Farbe::system(Systemfarbe::Verweis));

    fenster_ = new QMainWindow;
    fenster_->setWindowTitle(QStringLiteral("kistenweg"));
    fenster_->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                             | Qt::CustomizeWindowHint);
    fenster_->installEventFilter(this);
    // Image mode wants the window laid out and "shown" as in window mode, but not put on the
    // screen: there it would be painted on every expose and once more by the grab; this way
    // the grab is the only paint.
    if (bildPfad_)
        fenster_->setAttribute(Qt::WA_DontShowOnScreen);
    aufbauen();
    // Tests and the tray find the parts by these names; the state stays ours.
    const std::pair<QObject*, const char*> namen[] = {{pille_, "pille"},
                                                      {karteStatus_, "karteStatus"},
                                                      {bildZeichen_, "bildZeichen"},
                                                      {rad_, "rad"},
                                                      {lblTitel_, "lblTitel"},
                                                      {lblDetail_, "lblDetail"},
                                                      {lblZeile1_, "lblZeile1"},
                                                      {lblZeile2_, "lblZeile2"},
                                                      {knStart_, "knStart"},
                                                      {lblCountdown_, "lblCountdown"},
                                                      {knCountdown_, "knCountdown"},
                                                      {cbAuto_, "cbAuto"},
                                                      {lnkAbgleich_, "lnkAbgleich"},
                                                      {karteUpdate_, "karteUpdate"},
                                                      {lblUpdate_, "lblUpdate"},
                                                      {ganz_, "ganz"}};
    for (const auto& [teil, name] : namen)
        teil->setObjectName(QLatin1String(name));
    for (QLabel* zahl : zahlen_)
        zahl->setObjectName(QStringLiteral("zahlen"));
}

Hauptfenster::~Hauptfenster()
{
    delete fenster_;
}

void Hauptfenster::aufbauen()
{
    // Header: the name, the account and the operating-mode pill.
    // A long account name is cut with "…" before the pill; the tool tip has all of it.
    auto* kontozeile = new Kurzbeschriftung(QStringLiteral("rekordbox-Bibliothek · ") + konto_.name);
    kontozeile->setFont(schrift(12.5));
    setzeFarbe(kontozeile, zweitfarbe());
    kontozeile->setToolTip(konto_.name);
    kontozeile->setObjectName(QStringLiteral("lblKonto"));
    auto* titelblock = stapel({beschriftung(QStringLiteral("kistenweg"), 26, QFont::Bold), kontozeile}, Qt::Vertical, 2,
                              Qt::AlignLeft);
    auto* kopf = stapel({titelblock, nullptr, pille_}, Qt::Horizontal, 8, Qt::AlignTop);

    // The spinner lies centred on the symbol's place.
    auto* symbolkasten = new QWidget;
    symbolkasten->setFixedSize(48, 48);
    auto* kastenordnung = new QGridLayout(symbolkasten);
    kastenordnung->setContentsMargins(0, 0, 0, 0);
    kastenordnung->addWidget(bildZeichen_, 0, 0);
    kastenordnung->addWidget(rad_, 0, 0, Qt::AlignCenter);
    // The block is as wide as the detail's wrap width: a layout figures a label's height
    // for the width of its cell, ignoring the label's maximum width.
    auto* textblock = stapel({lblTitel_, lblDetail_}, Qt::Vertical, 4);
    textblock->setMaximumWidth(lblDetail_->maximumWidth());
    karteStatus_->einsetzen(stapel({symbolkasten, textblock}, Qt::Horizontal, 16, Qt::AlignVCenter), 18, 16);
    karteStatus_->setMinimumHeight(96);

    const QStringList unterschriften = {QStringLiteral("Titel"), QStringLiteral("Playlisten"),
                                        QStringLiteral("Hot Cues"), QStringLiteral("Musik")};
    QList<QWidget*> spalten;
    for (const QString& unterschrift : unterschriften) {
        auto* wert = new Zahlbeschriftung(QStringLiteral("–"));
        wert->setFont(schrift(22, QFont::DemiBold));
        setzeFarbe(wert, Farbe::system(Systemfarbe::Beschriftung));
        QLabel* zeile = beschriftung(unterschrift, 11, QFont::Normal, zweitfarbe());
        zeile->setAlignment(Qt::AlignHCenter);
        zahlen_.append(wert);
        // Both as wide as the column: the number needs all of it to show whole.
        QWidget* spalte = stapel({wert, zeile}, Qt::Vertical, 2);
        // Ignoring the text widths lets the equal stretch alone decide: four equal columns.
        spalte->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        spalten.append(spalte);
    }
    QWidget* zahlenreihe = stapel(spalten, Qt::Horizontal, 4);
    for (int i = 0; i < spalten.size(); ++i)
        stapelLayout(zahlenreihe)->setStretch(i, 1);
    auto* linie = new QFrame;
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Plain);
    linie->setForegroundRole(QPalette::Mid);
    auto* zahlenKarte = new Karte;
    zahlenKarte->einsetzen(stapel({zahlenreihe, linie, lblZeile1_, lblZeile2_}, Qt::Vertical, 8), 18, 16);

    knStart_->setFont(schrift(15, QFont::DemiBold));
    knStart_->setMinimumHeight(32);
    // The window's default action has the accent look; disabled, the style's own.
    Farbbindung::binden(knStart_, QPalette::Button, Farbe::system(Systemfarbe::Akzent));
    Farbbindung::binden(knStart_, QPalette::ButtonText, Farbe::fest(Qt::white));
    connect(knStart_, &QPushButton::clicked, this, [this] { startGedrueckt(); });
    // Return starts rekordbox, as the default button of the window.
    for (const auto taste : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* kurz = new QShortcut(QKeySequence(taste), fenster_);
        connect(kurz, &QShortcut::activated, knStart_, [this] {
            if (knStart_->isEnabled())
                knStart_->click();
        });
    }
    knCountdown_ = verweis(QString(), this, [this] { countdownVerweis(); });
    knCountdown_->hide();
    QWidget* countdownReihe = stapel({lblCountdown_, knCountdown_}, Qt::Horizontal, 6, Qt::AlignVCenter);
    countdownReihe->setFixedHeight(18);
    cbAuto_ = new QCheckBox(
        QStringLiteral("rekordbox beim Öffnen automatisch starten\n(5 Sekunden, nachdem der Abgleich fertig ist)"));
    cbAuto_->setChecked(einst_.autostart);
    cbAuto_->setFont(steuerschrift());
    connect(cbAuto_, &QCheckBox::clicked, this, [this] { autoGeaendert(); });
    QWidget* startStapel = stapel({knStart_, countdownReihe, cbAuto_}, Qt::Vertical, 10);
    stapelLayout(startStapel)->setAlignment(countdownReihe, Qt::AlignHCenter);
    stapelLayout(startStapel)->setAlignment(cbAuto_, Qt::AlignLeft);
    auto* startKarte = new Karte;
    startKarte->einsetzen(startStapel, 18, 16);

    QPushButton* lnkEinstellungen =
        verweis(QStringLiteral("Einstellungen …"), this, [this] { einstellungenOeffnen(); });
    lnkAbgleich_ = verweis(QStringLiteral("Jetzt abgleichen"), this, [this] { jetztAbgleichen(); });
    QWidget* verweise = stapel({lnkEinstellungen, lnkAbgleich_, nullptr,
                                beschriftung(QStringLiteral("Version ") + VERSION, 11, QFont::Normal, zweitfarbe())},
                               Qt::Horizontal, 18, Qt::AlignVCenter);

    // Hidden until a version is offered; the window then grows by it.
    QPushButton* knHerunterladen = knopf(QStringLiteral("Herunterladen"));
    connect(knHerunterladen, &QPushButton::clicked, this, [this] { updateGedrueckt(); });
    karteUpdate_->setzeFuellung(Farbe::system(Systemfarbe::Akzent, 0.13));
    karteUpdate_->einsetzen(stapel({lblUpdate_, nullptr, knHerunterladen}, Qt::Horizontal, 10, Qt::AlignVCenter), 16,
                            10);
    karteUpdate_->hide();

    ganz_ = stapel({kopf, karteUpdate_, karteStatus_, zahlenKarte, startKarte, verweise}, Qt::Vertical, 14);
    stapelLayout(ganz_)->setContentsMargins(20, 18, 20, 16);
    ganz_->setFixedWidth(520);

    auto* grund = new Grund;
    auto* grundordnung = new QVBoxLayout(grund);
    grundordnung->setContentsMargins(0, 0, 0, 0);
    grundordnung->addWidget(ganz_);
    fenster_->setCentralWidget(grund);
    // The window always has exactly the size its content asks for, so it cannot be
    // resized and grows by the update card when that appears.
    fenster_->layout()->setSizeConstraint(QLayout::SetFixedSize);
    fenster_->layout()->activate();
    if (QScreen* schirm = QGuiApplication::primaryScreen()) {
        QRect lage = fenster_->frameGeometry();
        lage.moveCenter(schirm->availableGeometry().center());
        fenster_->move(lage.topLeft());
    }

    zeige(Status::Laden, QStringLiteral("Verbinde mit der Cloud …"), QStringLiteral("Einen Moment"));
}

// ---- flow ----

void Hauptfenster::vorzeigen()
{
    fenster_->show();
    fenster_->raise();
    fenster_->activateWindow();
    installationen_ = Rekordbox::installationen();
    startKnopfAktualisieren();
}

void Hauptfenster::oeffnen(bool abgleichen_)
{
    plattform_.system.zubehoer(false);
    vorzeigen();
    if (Rekordbox::laeuft(plattform_.system))
        rekordboxLaeuftAnzeigen();
    else if (abgleichen_)
        abgleichen(Anlass::Vorstart, true);
}

void Hauptfenster::starten()
{
    vorzeigen();
    abgleichen(Anlass::Hand, false, [this] { bildAusgeben(); });
}

void Hauptfenster::abgleichen(Anlass anlass, bool autostartErlaubt, std::function<void()> fertig)
{
    if (beschaeftigt_) {
        if (fertig)
            fertig();
        return;
    }
    beschaeftigt_ = true;
    countdownStopp();
    lnkAbgleich_->setEnabled(false);
    if (Rekordbox::laeuft(plattform_.system)) {
        rekordboxLaeuftAnzeigen();
        beschaeftigt_ = false;
        lnkAbgleich_->setEnabled(true);
        if (fertig)
            fertig();
        return;
    }
    zeige(Status::Laden,
          anlass == Anlass::Nachher ? QStringLiteral("Änderungen werden übertragen …")
                                    : QStringLiteral("Bibliothek wird abgeglichen …"),
          QStringLiteral("kistenweg vergleicht diesen Mac mit der Cloud"));

    auto weiter = [autostartErlaubt, fertig = std::move(fertig)](Hauptfenster& h, const Bewertung& b) {
        h.ergebnis(b, autostartErlaubt, fertig);
    };
    if (steuerung_) {
        // The result may come back after this window is gone; it is then dropped.
        steuerung_->abgleich(anlass, [selbst = QPointer<Hauptfenster>(this), weiter](const Bewertung& b) {
            if (selbst)
                weiter(*selbst, b);
        });
        return;
    }
    imHintergrundFuer(
        plattform_.uhr, Vorrang::Benutzer, this, [&z = zentrale_, anlass] { return bewerten(z, anlass); }, weiter);
}

void Hauptfenster::ergebnis(const Bewertung& b, bool autostartErlaubt, const std::function<void()>& fertig)
{
    anzeigen(b);
    startKnopfAktualisieren();
    beschaeftigt_ = false;
    lnkAbgleich_->setEnabled(true);
    if (autostartErlaubt && einst_.autostart && b.startbar && !Rekordbox::laeuft(plattform_.system) && gewaehlt())
        countdownStart(QStringLiteral("start"), countdownSchritte);
    if (fertig)
        fertig();
}

void Hauptfenster::jetztAbgleichen()
{
    abgleichen(Anlass::Hand, false);
}

void Hauptfenster::countdownStart(const QString& art, int sekunden)
{
    countdownArt_ = art;
    rest_ = sekunden;
    countdownText();
    uhr_ = plattform_.uhr.wiederholen(this, countdownTakt, [this] { uhrTick(); });
}

void Hauptfenster::countdownText()
{
    lblCountdown_->setText(QStringLiteral("rekordbox startet in ") + QString::number(rest_) + QStringLiteral(" s  ·"));
    knCountdown_->setText(QStringLiteral("Abbrechen"));
    knCountdown_->show();
}

void Hauptfenster::uhrTick()
{
    rest_ -= 1;
    if (rest_ < 1) {
        const std::optional<QString> art = countdownArt_;
        countdownStopp();
        if (art == QLatin1String("start"))
            rekordboxStarten();
        return;
    }
    countdownText();
}

void Hauptfenster::countdownStopp()
{
    uhr_.reset();
    countdownArt_.reset();
    lblCountdown_->clear();
    knCountdown_->hide();
}

void Hauptfenster::countdownVerweis()
{
    countdownStopp();
}

void Hauptfenster::autoGeaendert()
{
    einst_.autostart = cbAuto_->isChecked();
    // The box keeps its state for this run; the alert says it will not outlast it.
    if (const auto fehler = einst_.speichern())
        Dialoge::hinweis(fenster_, QStringLiteral("Einstellung nicht gespeichert"), *fehler);
    if (!einst_.autostart && countdownArt_ == QLatin1String("start"))
        countdownStopp();
}

void Hauptfenster::startGedrueckt()
{
    rekordboxStarten();
}

void Hauptfenster::startKnopfAktualisieren()
{
    const std::optional<Installation> wahl = gewaehlt();
    if (!wahl) {
        knStart_->setText(QStringLiteral("rekordbox nicht gefunden"));
        knStart_->setEnabled(false);
    } else if (!Rekordbox::hauptLaeuft(plattform_.system)) {
        knStart_->setText(QStringLiteral("rekordbox ") + wahl->version + QStringLiteral(" starten"));
        knStart_->setEnabled(true);
    } else {
        knStart_->setText(laeuftTitel);
        knStart_->setEnabled(false);
    }
}

void Hauptfenster::rekordboxLaeuftAnzeigen()
{
    countdownStopp();
    zeige(Status::Aus, laeuftTitel, laeuftDetail);
    startKnopfAktualisieren();
}

std::optional<Installation> Hauptfenster::gewaehlt() const
{
    return Rekordbox::gewaehlt(installationen_, einst_);
}

void Hauptfenster::verstecken()
{
    countdownStopp();
    fenster_->hide();
    plattform_.system.zubehoer(true);
}

void Hauptfenster::einstellungenOeffnen()
{
    countdownStopp();
    auto* blatt = new EinstellungenFenster(konto_, zentrale_, einst_, installationen_,
                                           letzte_ ? letzte_->betrieb : QString(), plattform_, fenster_);
    einstellungen_ = blatt;
    connect(blatt, &QDialog::finished, this, [this, blatt](int antwort) {
        if (antwort == 1) {
            cbAuto_->setChecked(einst_.autostart);
            cbAuto_->setFont(steuerschrift());
            startKnopfAktualisieren();
        }
        einstellungen_.clear();
        blatt->deleteLater();
    });
    blatt->open();
    blatt->laden();
}

EinstellungenFenster* Hauptfenster::einstellungen() const
{
    return einstellungen_;
}

bool Hauptfenster::sollSchliessen()
{
    if (!steuerung_ || endgueltig_)
        return true;
    verstecken();
    return false;
}

void Hauptfenster::wirdGeschlossen()
{
    if (!steuerung_)
        plattform_.system.beenden(0);
}

bool Hauptfenster::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (objekt == fenster_ && ereignis->type() == QEvent::Close) {
        if (!sollSchliessen()) {
            ereignis->ignore();
            return true;
        }
        wirdGeschlossen();
    }
    return QObject::eventFilter(objekt, ereignis);
}

// ---- result display ----

void Hauptfenster::zeige(Status status, const QString& titel, const QString& detail)
{
    const Aussehen aussehen = aussehenFuer(status);
    karteStatus_->setzeFuellung(aussehen.fuellung);
    setzeFarbe(lblTitel_, aussehen.titel);

    if (status != Status::Laden) {
        ladeUhr_.reset();
        rad_->anhalten();
        rad_->hide();
        bildZeichen_->setzen(aussehen.symbol, aussehen.tint, titel);
        bildZeichen_->show();
    } else {
        bildZeichen_->hide();
        rad_->show();
        rad_->starten();
        ladeText_ = detail;
        ladeBeginn_ = plattform_.uhr.jetzt();
        ladeUhr_ = plattform_.uhr.wiederholen(this, ladeTakt, [this] {
            const qint64 sekunden = ladeBeginn_.msecsTo(plattform_.uhr.jetzt()) / 1000;
            lblDetail_->setText(ladeText_ + QStringLiteral("  (") + QString::number(sekunden) + QStringLiteral(" s)"));
        });
    }
    lblTitel_->setText(titel);
    lblDetail_->setText(detail);
}

void Hauptfenster::anzeigen(const Bewertung& b)
{
    letzte_ = b;
    if (b.neueVersion && b.updateAdresse)
        updateZeigen(*b.neueVersion, *b.updateAdresse);
    zeige(statusFuer(b.art), b.titel, b.detail);

    if (b.betrieb == QLatin1String("schatten"))
        pille_->setzen(QStringLiteral("Probebetrieb"), Farbe::warn(), Farbe::warnWeich());
    else if (b.betrieb == QLatin1String("scharf"))
        pille_->setzen(QStringLiteral("Aktiv"), Farbe::gut(), Farbe::gutWeich());

    const QJsonValue s = pfad(b.antwort, QStringLiteral("statistik"));
    if (!s.isUndefined() && !pfad(s, QStringLiteral("titel")).isUndefined()) {
        zahlen_[0]->setText(fZahl(zahl(s, QStringLiteral("titel"))));
        zahlen_[1]->setText(fZahl(zahl(s, QStringLiteral("playlisten"))));
        zahlen_[2]->setText(fZahl(zahl(s, QStringLiteral("hot_cues"))));
        zahlen_[3]->setText(fGB(zahl(s, QStringLiteral("dateigroesse"))));
        lblZeile1_->setText(teil(QStringLiteral("Analysiert: ") + fZahl(zahl(s, QStringLiteral("analysiert")))
                                 + QStringLiteral(" Titel"))
                            + trenner
                            + teil(QStringLiteral("Analysedaten: ") + fGB(zahl(s, QStringLiteral("analysegroesse"))))
                            + trenner + teil(QStringLiteral("Frei auf dem Mac: ") + fGB(freiAufMac())));
        const QDateTime jetzt = plattform_.uhr.jetzt();
        // A stand that is no time stamp is shown as the Cloud sent it, bounded, and keeps its
        // own blanks to break at.
        const QString standRoh = text(s, QStringLiteral("stand"));
        const QString stand = fZeit(standRoh, jetzt);
        const QString standTeil = QStringLiteral("Stand der Cloud: ") + begrenzt(stand);
        lblZeile2_->setText((stand != standRoh ? teil(standTeil) : standTeil) + trenner
                            + teil(QStringLiteral("geprüft ") + fZeit(jetzt, jetzt)));
    } else {
        lblZeile1_->setText(teil(QStringLiteral("Frei auf dem Mac: ") + fGB(freiAufMac())));
        lblZeile2_->setText(QStringLiteral("Keine Verbindung zur Cloud – Zahlen folgen beim nächsten Abgleich."));
    }
}

void Hauptfenster::ergebnisAnzeigen(const Bewertung& b)
{
    anzeigen(b);
    startKnopfAktualisieren();
}

void Hauptfenster::ladenAnzeigen(const QString& titel)
{
    zeige(Status::Laden, titel, QStringLiteral("kistenweg vergleicht diesen Mac mit der Cloud"));
}

void Hauptfenster::updateZeigen(const QString& version, const QString& adresse)
{
    updateAdresse_ = adresse;
    lblUpdate_->setText(QStringLiteral("Neue Version ") + version + QStringLiteral(" verfügbar"));
    if (karteUpdate_->isHidden()) {
        karteUpdate_->show();
        fenster_->layout()->activate();
    }
}

void Hauptfenster::updateGedrueckt()
{
    if (updateAdresse_)
        updateOeffnen(plattform_.system, *updateAdresse_);
}

// ---- launch ----

void Hauptfenster::rekordboxStarten()
{
    countdownStopp();
    if (beschaeftigt_ || !gewaehlt())
        return;
    if (Rekordbox::hauptLaeuft(plattform_.system)) {
        rekordboxJetztStarten();
        return;
    }
    beschaeftigt_ = true;
    knStart_->setEnabled(false);
    lnkAbgleich_->setEnabled(false);
    zeige(Status::Laden, QStringLiteral("Letzter Blick in die Cloud …"),
          QStringLiteral("kistenweg prüft, ob seit dem Abgleich etwas dazukam"));
    imHintergrundFuer(
        plattform_.uhr, Vorrang::Benutzer, this, [&z = zentrale_] { return startPruefen(z); },
        [](Hauptfenster& h, const Startpruefung& p) { h.startpruefungDa(p); });
}

void Hauptfenster::startpruefungDa(const Startpruefung& p)
{
    beschaeftigt_ = false;
    lnkAbgleich_->setEnabled(true);
    startKnopfAktualisieren();
    if (p.noetig) {
        startenNachAbgleich();
        return;
    }
    if (letzte_)
        anzeigen(*letzte_);
    if (p.hinweis && steuerung_)
        steuerung_->mitteilen(QStringLiteral("rekordbox startet"), *p.hinweis, std::nullopt);
    rekordboxJetztStarten();
}

void Hauptfenster::startenNachAbgleich()
{
    if (beschaeftigt_)
        return;
    abgleichen(Anlass::Vorstart, false, [this] {
        if (letzte_ && letzte_->startbar && !Rekordbox::laeuft(plattform_.system))
            rekordboxJetztStarten();
    });
}

void Hauptfenster::rekordboxJetztStarten()
{
    countdownStopp();
    const std::optional<Installation> wahl = gewaehlt();
    if (!wahl)
        return;
    if (!Rekordbox::hauptLaeuft(plattform_.system)) {
        // The answer comes later, so the display and the hiding below come before the alert.
        Rekordbox::starten(plattform_.system, *wahl, [selbst = QPointer<Hauptfenster>(this)](const QString& fehler) {
            if (!fehler.isEmpty() && selbst)
                Dialoge::hinweis(selbst->fenster_, QStringLiteral("rekordbox ließ sich nicht starten"), fehler);
        });
    }
    zeige(Status::Aus, laeuftTitel, laeuftDetail);
    startKnopfAktualisieren();
    knStart_->setEnabled(false);
    knStart_->setText(laeuftTitel);
    if (steuerung_)
        verstecken();
    else
        fenster_->showMinimized();
}

// ---- image export ----

void Hauptfenster::bildAusgeben()
{
    if (!bildPfad_)
        return;
    plattform_.uhr.spaeter(this, bildVerzug, [this] {
        if (const auto grund = bildSpeichern(fenster_->centralWidget(), *bildPfad_)) {
            const QString zeile = QStringLiteral("kistenweg: Die Datei ") + *bildPfad_
                                  + QStringLiteral(" lässt sich nicht schreiben: ") + *grund + QStringLiteral(".\n");
            std::fputs(zeile.toLocal8Bit().constData(), stderr);
            plattform_.system.beenden(bildNichtGeschrieben);
            return;
        }
        plattform_.system.beenden(0);
    });
}

std::optional<QString> Hauptfenster::bildSpeichern(QWidget* inhalt, const QString& pfad)
{
    if (!inhalt)
        return QStringLiteral("das Fenster hat keinen Inhalt");
    // grab() renders at the device pixel ratio of the widget's screen.
    const QPixmap bild = inhalt->grab();
    const std::optional<QByteArray> png = pngDaten(bild.toImage());
    if (!png)
        return QStringLiteral("das Bild ließ sich nicht erzeugen");
    return ganzSchreiben(pfad, *png);
}
