/*
 * Builds the settings sheet from two cards and a button row, then fills and saves it in separate
 * steps. The constructor creates the widgets; laden fetches the playlists on a worker and
 * playlistenDa puts them into the model, whose changes rewrite the info line. sichern writes the
 * local choices first and uploads the playlist choice only if it was loaded and differs from
 * vorher_. The sheet stays open during the upload, so hochgeladen has to cope with one that has
 * already ended; beendet_, set in done, tells it so.
 */
#include "ui/settings/einstellungen_fenster.h"

#include "cloud/api.h"
#include "core/anmeldestart.h"
#include "core/einstellungen.h"
#include "core/format.h"
#include "core/protokoll.h"
#include "platform/uhr.h"
#include "platform/woerter.h"
#include "ui/kit/bausteine.h"
#include "ui/kit/grund.h"
#include "ui/kit/karte.h"
#include "ui/kit/rollflaeche.h"
#include "ui/kit/umbruchkasten.h"
#include "ui/settings/playlistansicht.h"
#include "ui/settings/playlistbaum.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <memory>
#include <optional>

namespace {

constexpr int breite = 480;
// 480 - 36 = 444: the 18 pixels left and right are the outer margins set in the constructor.
constexpr int teilbreite = breite - 36;
constexpr int kartenrand = 18;
constexpr int kartenoben = 16;

}  // namespace

// The window flags give the sheet a title bar without a close button. The model is created before
// the body runs because kartePlaylisten hands it to the tree view.
EinstellungenFenster::EinstellungenFenster(Konto konto, std::shared_ptr<Zentrale> zentrale, Einstellungen& einst,
                                           QList<Installation> installationen, Betrieb betrieb, Plattform plattform,
                                           QWidget* eltern)
    : QDialog(eltern, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      konto_(std::move(konto)),
      zentrale_(std::move(zentrale)),
      einst_(einst),
      installationen_(std::move(installationen)),
      betrieb_(betrieb),
      plattform_(plattform),
      modell_(new Playlistbaum(this))
{
    setWindowTitle(QStringLiteral("Einstellungen"));
    setWindowModality(Qt::WindowModal);

    // These three calls also set the public widget pointers, which are null until then; the tab
    // chain below depends on them.
    QList<QWidget*> teile{karteRekordbox(), kartePlaylisten(), knopfreihe()};
    for (QWidget* teil : teile)
        teil->setFixedWidth(teilbreite);
    QWidget* aussen = stapel(teile, Qt::Vertical, 14, Qt::AlignHCenter);
    stapelLayout(aussen)->setContentsMargins(18, 18, 18, 16);
    aussen->setFixedWidth(breite);

    auto* grund = new Grund;
    auto* grundOrdnung = new QVBoxLayout(grund);
    grundOrdnung->setContentsMargins(0, 0, 0, 0);
    auto* flaeche = new Rollflaeche(aussen);
    grundOrdnung->addWidget(flaeche);

    auto* ordnung = new QVBoxLayout(this);
    ordnung->setContentsMargins(0, 0, 0, 0);
    ordnung->addWidget(grund);
    // The sheet takes the size its content asks for, up to the screen's height.
    flaeche->fensterHalten(ordnung);
    // Tab goes through the controls top to bottom and reaches the buttons.
    const QList<QWidget*> kette{popVersion, cbAuto, cbAnmeldung, baum, knAbbrechen, knSichern};
    // Links each control to its successor. Qt orders only widgets of the same window, so this
    // comes after the layouts have taken them in.
    for (qsizetype i = 1; i < kette.size(); ++i)
        setTabOrder(kette[i - 1], kette[i]);

    connect(modell_, &Playlistbaum::auswahlGeaendert, this, &EinstellungenFenster::zusammenfassen);
}

QWidget* EinstellungenFenster::karteRekordbox()
{
    popVersion = new QComboBox;
    // The label names the first installation as the newest, so the list has to arrive with the
    // newest one in front.
    popVersion->addItem(installationen_.isEmpty() ? QStringLiteral("Immer die neueste")
                                                  : QStringLiteral("Immer die neueste (")
                                                        + installationen_.first().version + QStringLiteral(")"));
    // Entry 0 means "always the newest", so installation i sits at entry i + 1: a saved version
    // found at i = 1 selects entry 2. A saved version that is not in the list leaves entry 0
    // selected.
    int auswahl = 0;
    for (qsizetype i = 0; i < installationen_.size(); ++i) {
        popVersion->addItem(QStringLiteral("rekordbox ") + installationen_[i].version);
        if (installationen_[i].version == einst_.version)
            auswahl = int(i) + 1;
    }
    popVersion->setCurrentIndex(auswahl);
    popVersion->setFont(steuerschrift());

    // The check boxes wrap at the card's inner width: a long line breaks instead of being cut.
    constexpr int innen = teilbreite - 2 * kartenrand;
    // The inner width is 444 - 2 * 18 = 408.
    cbAuto = new Umbruchkasten(QStringLiteral("Beim Öffnen von kistenweg automatisch starten\n"
                                              "(5 Sekunden, nachdem der Abgleich fertig ist)"),
                               innen);
    cbAuto->setChecked(einst_.autostart);
    cbAnmeldung = new Umbruchkasten(QStringLiteral("kistenweg beim Anmelden im Hintergrund starten\n(Symbol in der ")
                                        + Woerter::leiste() + QStringLiteral(" – gleicht nach rekordbox sofort ab)"),
                                    innen);
    // Read from the login start itself, not from einst_; sichern compares against the same source.
    cbAnmeldung->setChecked(Anmeldestart::an());
    for (QCheckBox* kasten : {cbAuto, cbAnmeldung})
        kasten->setFont(steuerschrift());

    QLabel* versionLabel = beschriftung(QStringLiteral("Diese Version starten:"), 13);
    // A screen reader names the pop-up by its label.
    versionLabel->setBuddy(popVersion);
    QWidget* zeile = stapel({versionLabel, popVersion}, Qt::Horizontal, 10, Qt::AlignVCenter);
    QWidget* inhalt =
        stapel({beschriftung(QStringLiteral("rekordbox"), 15, QFont::DemiBold), zeile, cbAuto, cbAnmeldung},
               Qt::Vertical, 12, Qt::AlignLeft);
    auto* karte = new Karte;
    karte->einsetzen(inhalt, kartenrand, kartenoben);
    return karte;
}

QWidget* EinstellungenFenster::kartePlaylisten()
{
    baum = new Playlistansicht;
    baum->setModel(modell_);
    baum->setHeaderHidden(true);
    baum->setUniformRowHeights(true);
    baum->setFrameShape(QFrame::NoFrame);
    baum->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    baum->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    baum->setTextElideMode(Qt::ElideRight);
    baum->setAccessibleName(QStringLiteral("Playlisten"));
    // The name takes what the count leaves; the count always shows whole.
    baum->header()->setStretchLastSection(false);
    baum->header()->setSectionResizeMode(Playlistbaum::spalteName, QHeaderView::Stretch);
    baum->header()->setSectionResizeMode(Playlistbaum::spalteTitel, QHeaderView::ResizeToContents);
    // Fixed at 408 by 280, so the sheet keeps its size however many playlists arrive; longer lists
    // scroll inside the view.
    baum->setFixedSize(teilbreite - 2 * kartenrand, 280);

    lblInfo = beschriftung(QStringLiteral("Playlisten werden geladen …"), 11.5, QFont::Normal,
                           Farbe::system(Systemfarbe::Zweitbeschriftung), 400);
    // The summary takes two lines for many a choice; reserved from the start, the
    // buttons below stay where they are when it arrives.
    zeilenFreihalten(lblInfo, 2);

    QWidget* inhalt = stapel(
        {beschriftung(QStringLiteral("Playlisten lokal speichern"), 15, QFont::DemiBold),
         beschriftung(QStringLiteral("Angehakte Playlisten werden auf diesen ") + Woerter::rechner()
                          + QStringLiteral(" kopiert und spielen dann auch ohne "
                                           "Verbindung zur Musikplatte. Ein Ordner nimmt alle seine Playlisten mit."),
                      11.5, QFont::Normal, Farbe::system(Systemfarbe::Zweitbeschriftung), 400),
         baum, lblInfo},
        Qt::Vertical, 10, Qt::AlignLeft);
    auto* karte = new Karte;
    karte->einsetzen(inhalt, kartenrand, kartenoben);
    return karte;
}

QWidget* EinstellungenFenster::knopfreihe()
{
    knAbbrechen = knopf(QStringLiteral("Abbrechen"));
    // Return always means "Sichern", also while "Abbrechen" has the focus.
    knAbbrechen->setAutoDefault(false);
    connect(knAbbrechen, &QPushButton::clicked, this, &EinstellungenFenster::abbrechen);
    knSichern = knopf(QStringLiteral("Sichern"));
    knSichern->setDefault(true);
    connect(knSichern, &QPushButton::clicked, this, &EinstellungenFenster::sichern);
    return stapel({nullptr, knAbbrechen, knSichern}, Qt::Horizontal, 10, Qt::AlignVCenter);
}

// The playlists as they came: why they cannot be shown, or the answer already read.
struct EinstellungenFenster::Playlistladung {
    // When set, playlistenDa shows this text and leaves antwort unused.
    std::optional<QString> fehler;
    Playlistantwort antwort;
};

void EinstellungenFenster::laden()
{
    // The worker gets its own shared pointer to the Zentrale and touches no member of the window;
    // widgets change only in the hand-back.
    imHintergrundFuer(
        plattform_.uhr, Vorrang::Benutzer, this,
        [z = zentrale_] {
            // Read on the worker: a large library's answer takes a while, and the main
            // thread only builds the tree. Shared, so the hand-back copies nothing; the
            // tree takes the entries over.
            Antwort<Playlistantwort> abruf = Api::playlisten(*z);
            auto ladung = std::make_shared<Playlistladung>();
            if (abruf.fehler)
                ladung->fehler = abruf.fehler->meldung;
            // From here on only ladung holds the answer, so the check for too many playlists reads
            // it there. Its message replaces an earlier one.
            ladung->antwort = std::move(abruf.wert);
            if (ladung->antwort.zuViele)
                ladung->fehler = QStringLiteral("Die Cloud nennt mehr als ")
                                 + fZahl(double(Playlistantwort::hoechstens)) + QStringLiteral(" Playlisten.");
            return ladung;
        },
        [](EinstellungenFenster& f, const std::shared_ptr<Playlistladung>& ladung) { f.playlistenDa(*ladung); });
}

void EinstellungenFenster::playlistenDa(Playlistladung& ladung)
{
    // geladen_ stays false on this path, so "Sichern" still stores the local settings but sends no
    // playlist choice.
    if (ladung.fehler) {
        lblInfo->setText(QStringLiteral("Playlisten nicht ladbar: ") + *ladung.fehler);
        setzeFarbe(lblInfo, Farbe::krit());
        return;
    }
    // Copied before einlesen takes the answer over; sichern later compares the check marks with
    // this set.
    vorher_ = ladung.antwort.vorher;
    modell_->einlesen(std::move(ladung.antwort));
    geladen_ = true;
    zusammenfassen();
}

void EinstellungenFenster::zusammenfassen()
{
    lblInfo->setText(modell_->zusammenfassung(betrieb_));
}

void EinstellungenFenster::sichern()
{
    // The local part comes first and does not need the playlists, so it can be saved while they
    // are still loading.
    einst_.autostart = cbAuto->isChecked();
    const int index = popVersion->currentIndex();
    // Reverses the order of the pop-up: entry 2 is installationen_[1]. Entry 0, or no selection
    // (-1), gives an empty version, which matches "always the newest".
    einst_.version = index >= 1 && index <= installationen_.size() ? installationen_[index - 1].version : QString();
    // Each file on its own: a full disk may refuse one and take the other.
    QStringList fehler;
    if (const auto grund = einst_.speichern())
        fehler << *grund;
    // Touches the login start only when the box differs from its present state.
    if (cbAnmeldung->isChecked() != Anmeldestart::an()) {
        if (const auto grund = Anmeldestart::setzen(cbAnmeldung->isChecked()))
            fehler << *grund;
    }
    // A local failure ends here, before any upload; the sheet stays open with "Sichern" enabled
    // for another try.
    if (!fehler.isEmpty()) {
        lblInfo->setText(QStringLiteral("Nicht gespeichert: ") + fehler.join(u'\n'));
        setzeFarbe(lblInfo, Farbe::krit());
        return;
    }

    const QSet<QString> auswahl = modell_->gewaehlt();
    // Without a loaded tree the marks say nothing about the Cloud's choice, and sending them could
    // overwrite it. Sets compare without order: ticking a playlist and unticking it again counts
    // as no change.
    if (!geladen_ || auswahl == vorher_) {
        done(1);
        return;
    }
    // Prevents a second upload while one runs, by click or by Return; "Abbrechen" stays usable.
    knSichern->setEnabled(false);
    lblInfo->setText(QStringLiteral("Wird an die Cloud übertragen …"));
    // The choice is copied into the worker, so ticks made during the upload are not part of it,
    // and the logged count matches what was sent.
    imHintergrundFuer(
        plattform_.uhr, Vorrang::Benutzer, this, [z = zentrale_, auswahl] { return Api::einstellungen(*z, auswahl); },
        [anzahl = auswahl.size()](EinstellungenFenster& f, const Rohantwort& antwort) {
            f.hochgeladen(antwort, anzahl);
        });
}

void EinstellungenFenster::hochgeladen(const Rohantwort& antwort, qsizetype anzahl)
{
    // After "Abbrechen" a failure is dropped, as there is no open sheet to show it. Otherwise the
    // button comes back; vorher_ is unchanged, so the next "Sichern" still sees a difference and
    // sends again.
    if (antwort.fehler) {
        if (beendet_)
            return;
        knSichern->setEnabled(true);
        lblInfo->setText(QStringLiteral("Nicht gespeichert: ") + antwort.fehler->meldung);
        setzeFarbe(lblInfo, Farbe::krit());
        return;
    }
    // Logged even when the sheet has ended: "Abbrechen" does not stop an upload already under way.
    protokoll(QStringLiteral("lokal gespeicherte Playlisten: ") + QString::number(anzahl));
    if (!beendet_)
        done(1);
}

void EinstellungenFenster::abbrechen()
{
    done(0);
}

void EinstellungenFenster::done(int ergebnis)
{
    // Set before the base class runs, because QDialog::done emits finished and connected code
    // should already find the sheet ended.
    beendet_ = true;
    QDialog::done(ergebnis);
}
