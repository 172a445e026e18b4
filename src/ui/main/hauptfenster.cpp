#include "ui/main/hauptfenster.h"

#include "assessment/bewertung.h"
#include "core/dateischreiben.h"
#include "core/einstellungen.h"
#include "platform/ablage.h"
#include "platform/system.h"
#include "ui/kit/bausteine.h"
#include "ui/kit/dialoge.h"
#include "ui/kit/grund.h"
#include "ui/kit/pngdaten.h"
#include "ui/kit/rollflaeche.h"
#include "ui/kit/statusart.h"
#include "ui/main/fusszeile.h"
#include "ui/main/kopfzeile.h"
#include "ui/main/startkarte.h"
#include "ui/main/statuskarte.h"
#include "ui/main/updatekarte.h"
#include "ui/main/zahlenkarte.h"
#include "ui/settings/einstellungen_fenster.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <utility>

namespace {

// The waits of the window. The automatic start after a good sync counts down
// `countdownSchritte` steps of the start card; image mode writes the window `bildVerzug`
// seconds after the result is shown, once the new texts are laid out.
constexpr int countdownSchritte = 5;
constexpr double bildVerzug = 0.4;

}  // namespace

Hauptfenster::Hauptfenster(Konto konto, std::shared_ptr<Zentrale> zentrale, Einstellungen& einst,
                           std::optional<QString> bild, Steuerungszugang* steuerung, Plattform plattform,
                           QObject* eltern)
    : QObject(eltern),
      konto_(std::move(konto)),
      zentrale_(std::move(zentrale)),
      einst_(einst),
      bildPfad_(std::move(bild)),
      steuerung_(steuerung),
      plattform_(plattform),
      startablauf_(zentrale_, plattform.uhr)
{
    fenster_ = new QMainWindow;
    fenster_->setWindowTitle(QStringLiteral("kistenweg"));
    fenster_->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                             | Qt::CustomizeWindowHint);
    fenster_->installEventFilter(this);
    // Image mode wants the window laid out and "shown" as in window mode, but not put on the
    // screen. Off screen Qt still paints it into its buffer for every change (the loading
    // state, the result, the new size); with updates off until the grab, the grab is the
    // only paint.
    if (bildPfad_) {
        fenster_->setAttribute(Qt::WA_DontShowOnScreen);
        fenster_->setUpdatesEnabled(false);
    }
    aufbauen();
}

Hauptfenster::~Hauptfenster()
{
    delete fenster_;
}

void Hauptfenster::aufbauen()
{
    kopf_ = new Kopfzeile(konto_);
    // Hidden until a version is offered; the window then grows by it.
    karteUpdate_ = new Updatekarte(plattform_.system);
    karteStatus_ = new Statuskarte(plattform_.uhr);
    karteZahlen_ = new Zahlenkarte(plattform_.uhr);
    karteStart_ = new Startkarte(plattform_.uhr, einst_);
    connect(karteStart_, &Startkarte::startVerlangt, this, [this] { rekordboxStarten(); });
    fuss_ = new Fusszeile;
    connect(fuss_, &Fusszeile::einstellungenVerlangt, this, [this] { einstellungenOeffnen(); });
    connect(fuss_, &Fusszeile::abgleichVerlangt, this, [this] { jetztAbgleichen(); });

    QWidget* ganz = stapel({kopf_, karteUpdate_, karteStatus_, karteZahlen_, karteStart_, fuss_}, Qt::Vertical, 14);
    ganz->setObjectName(QStringLiteral("ganz"));
    stapelLayout(ganz)->setContentsMargins(20, 18, 20, 16);
    ganz->setFixedWidth(520);

    flaeche_ = new Rollflaeche(ganz);
    // The image shows the whole window, whatever the screen.
    flaeche_->setzeBegrenzt(!bildPfad_);
    auto* grund = new Grund;
    auto* grundordnung = new QVBoxLayout(grund);
    grundordnung->setContentsMargins(0, 0, 0, 0);
    grundordnung->addWidget(flaeche_);
    fenster_->setCentralWidget(grund);
    // The window has the size its content asks for, up to the screen's height, and grows
    // by the update card when that appears.
    flaeche_->fensterHalten(fenster_->layout());
    fenster_->layout()->activate();
    if (QScreen* schirm = QGuiApplication::primaryScreen()) {
        QRect lage = fenster_->frameGeometry();
        lage.moveCenter(schirm->availableGeometry().center());
        fenster_->move(lage.topLeft());
    }

    karteStatus_->zeigen(Status::Laden, QStringLiteral("Verbinde mit der Cloud …"), QStringLiteral("Einen Moment"));
}

// ---- flow ----

void Hauptfenster::nachVorn()
{
    // show() leaves a minimised window minimised: opening brings it back onto the screen.
    if (fenster_->isMinimized())
        fenster_->showNormal();
    else
        fenster_->show();
    fenster_->raise();
    fenster_->activateWindow();
}

void Hauptfenster::installationenSuchen()
{
    // A full programs folder takes its time (10 000 bundles, a second): the window is in
    // front and its sync under way meanwhile; the start button and the countdown follow
    // the installations once they are found.
    sucht_ = true;
    const int nummer = ++suche_;
    imHintergrundFuer(
        plattform_.uhr, Vorrang::Benutzer, this,
        [programme = Ablage::programmOrdner()] { return Rekordbox::installationen(programme); },
        [nummer](Hauptfenster& h, const QList<Installation>& gefunden) { h.installationenGefunden(nummer, gefunden); });
}

void Hauptfenster::installationenGefunden(int nummer, const QList<Installation>& gefunden)
{
    // An earlier search may end after a later one: only the last counts.
    if (nummer != suche_)
        return;
    sucht_ = false;
    gesucht_ = true;
    installationen_ = gefunden;
    startKnopfAktualisieren();
    if (std::exchange(countdownFolgt_, false) && countdownErlaubt())
        karteStart_->countdownStart(Countdownart::Start, countdownSchritte);
    for (const auto& fertig : std::exchange(nachSuche_, {}))
        fertig();
}

void Hauptfenster::oeffnen(bool abgleichen_)
{
    plattform_.system.zubehoer(false);
    nachVorn();
    installationenSuchen();
    startKnopfAktualisieren();
    if (Rekordbox::laeuft(plattform_.system))
        laeuftZeigen();
    else if (abgleichen_)
        abgleichen(Anlass::Vorstart, true);
}

void Hauptfenster::starten()
{
    nachVorn();
    // The image shows the start button for the installations there are; nobody waits
    // for an image's window.
    installationen_ = Rekordbox::installationen(Ablage::programmOrdner());
    gesucht_ = true;
    startKnopfAktualisieren();
    abgleichen(Anlass::Hand, false, [this] { bildAusgeben(); });
}

void Hauptfenster::beschaeftigtSetzen(bool ja)
{
    beschaeftigt_ = ja;
    fuss_->abgleichErlauben(!ja);
}

void Hauptfenster::abgleichen(Anlass anlass, bool autostartErlaubt, std::function<void()> fertig)
{
    if (beschaeftigt_) {
        if (fertig)
            fertig();
        return;
    }
    beschaeftigtSetzen(true);
    countdownStopp();
    if (Rekordbox::laeuft(plattform_.system)) {
        laeuftZeigen();
        beschaeftigtSetzen(false);
        if (fertig)
            fertig();
        return;
    }
    ladenZeigen(anlass == Anlass::Nachher ? QStringLiteral("Änderungen werden übertragen …")
                                          : QStringLiteral("Bibliothek wird abgeglichen …"));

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
        plattform_.uhr, Vorrang::Benutzer, this, [z = zentrale_, anlass] { return bewerten(*z, anlass); }, weiter);
}

void Hauptfenster::ergebnis(const Bewertung& b, bool autostartErlaubt, const std::function<void()>& fertig)
{
    bewertungZeigen(b);
    beschaeftigtSetzen(false);
    // The countdown and what follows the sync (a launch) go by the installations found:
    // while they are being looked for, both wait for them.
    if (autostartErlaubt && b.startbar) {
        if (sucht_)
            countdownFolgt_ = true;
        else if (countdownErlaubt())
            karteStart_->countdownStart(Countdownart::Start, countdownSchritte);
    }
    if (!fertig)
        return;
    if (sucht_)
        nachSuche_.push_back(fertig);
    else
        fertig();
}

bool Hauptfenster::countdownErlaubt() const
{
    return einst_.autostart && !Rekordbox::laeuft(plattform_.system) && gewaehlt();
}

void Hauptfenster::countdownStopp()
{
    countdownFolgt_ = false;
    karteStart_->countdownStopp();
}

void Hauptfenster::jetztAbgleichen()
{
    abgleichen(Anlass::Hand, false);
}

void Hauptfenster::startKnopfAktualisieren()
{
    // Until the first search has answered, nothing is known to start: the button waits,
    // locked, rather than say that rekordbox is missing.
    if (!gesucht_) {
        karteStart_->knopfSperren();
        return;
    }
    // Whether rekordbox runs is a pass over every process; without an installation the
    // button says so whatever runs.
    const std::optional<Installation> wahl = gewaehlt();
    karteStart_->knopfAktualisieren(wahl, wahl && Rekordbox::hauptLaeuft(plattform_.system));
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
                                           letzte_ ? letzte_->betrieb : Betrieb::Unbekannt, plattform_, fenster_);
    einstellungen_ = blatt;
    connect(blatt, &QDialog::finished, this, [this, blatt](int antwort) {
        if (antwort == 1) {
            karteStart_->autostartUebernehmen();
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

// ---- what the cards show ----

void Hauptfenster::bewertungZeigen(const Bewertung& b)
{
    letzte_ = b;
    if (b.neueVersion && b.updateAdresse) {
        karteUpdate_->zeigen(*b.neueVersion, *b.updateAdresse);
        flaeche_->anpassen();
    }
    karteStatus_->zeigen(statusFuer(b.art), b.titel, b.detail);
    kopf_->betriebZeigen(b.betrieb);
    karteZahlen_->zeigen(b);
    startKnopfAktualisieren();
}

void Hauptfenster::ladenZeigen(const QString& titel)
{
    karteStatus_->ladenZeigen(titel);
}

void Hauptfenster::laeuftZeigen()
{
    countdownStopp();
    karteStatus_->zeigen(Status::Aus, QStringLiteral("rekordbox läuft"),
                         QStringLiteral("Nach dem Beenden überträgt kistenweg deine Änderungen automatisch."));
    startKnopfAktualisieren();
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
    beschaeftigtSetzen(true);
    karteStart_->knopfSperren();
    karteStatus_->zeigen(Status::Laden, QStringLiteral("Letzter Blick in die Cloud …"),
                         QStringLiteral("kistenweg prüft, ob seit dem Abgleich etwas dazukam"));
    startablauf_.pruefen({.weiter =
                              [this](const QList<Installation>&) {
                                  beschaeftigtSetzen(false);
                                  startKnopfAktualisieren();
                                  return true;
                              },
                          .erstAbgleichen = [this] { startenNachAbgleich(); },
                          .mitteilen =
                              [this](const QString& titel, const QString& text) {
                                  if (steuerung_)
                                      steuerung_->mitteilen(titel, text, std::nullopt);
                              },
                          .jetztStarten =
                              [this](const QList<Installation>&) {
                                  // The loading display gives way to the last result for a moment.
                                  if (letzte_)
                                      bewertungZeigen(*letzte_);
                                  rekordboxJetztStarten();
                              }});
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
    laeuftZeigen();
    // Whatever the count says this instant: rekordbox is on its way.
    karteStart_->knopfAktualisieren(wahl, true);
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
        // Only children with updates on are drawn; the repaint of the buffer that turning
        // them on asks for is turned down again.
        fenster_->setUpdatesEnabled(true);
        const auto grund = bildSpeichern(fenster_->centralWidget(), *bildPfad_);
        fenster_->setUpdatesEnabled(false);
        if (grund) {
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
