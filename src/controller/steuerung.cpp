#include "controller/steuerung.h"

#include "assessment/update.h"
#include "cloud/api.h"
#include "controller/melderegeln.h"
#include "core/anmeldestart.h"
#include "core/protokoll.h"
#include "platform/aufwachmelder.h"
#include "platform/mitteilungen.h"
#include "platform/netzmelder.h"
#include "platform/statusplatz.h"
#include "platform/system.h"
#include "platform/woerter.h"
#include "rekordbox/rekordbox.h"
#include "ui/kit/schirmblick.h"
#include "ui/main/hauptfenster.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <algorithm>

namespace {

const QString beendetWarten = QStringLiteral("rekordbox beendet – warte aufs Speichern");

}  // namespace

Steuerung::Steuerung(Konto konto, bool hintergrund, Plattform plattform, std::function<QMenuBar*()> menueleiste,
                     QObject* eltern)
    : Steuerungszugang(eltern),
      konto_(std::move(konto)),
      zentrale_(std::make_shared<Zentrale>(konto_)),
      plattform_(plattform),
      menueleiste_(std::move(menueleiste)),
      menue_(std::make_unique<QMenu>()),
      startablauf_(zentrale_, plattform_.uhr)
{
    // The two menu lines whose titles change later: the status and the update offer.
    kopf_ = new QAction(QStringLiteral("kistenweg"), menue_.get());
    updatePunkt_ = new QAction(QStringLiteral("Neue Version herunterladen …"), menue_.get());

    // The menu in its order, every action aimed at us.
    kopf_->setEnabled(false);
    menue_->addAction(kopf_);
    connect(updatePunkt_, &QAction::triggered, this, [this] { menueUpdate(); });
    updatePunkt_->setVisible(false);
    menue_->addAction(updatePunkt_);
    menue_->addSeparator();
    menue_->addAction(QStringLiteral("kistenweg öffnen"), this, [this] { menueOeffnen(); });
    menue_->addAction(QStringLiteral("Jetzt abgleichen"), this, [this] { menueAbgleichen(); });
    menue_->addAction(QStringLiteral("rekordbox starten"), this, [this] { menueRekordbox(); });
    menue_->addSeparator();
    anmeldung_ = menue_->addAction(QStringLiteral("Beim Anmelden starten"), this, [this] { menueAnmeldung(); });
    anmeldung_->setCheckable(true);
    menue_->addSeparator();
    menue_->addAction(QStringLiteral("kistenweg beenden"), this, [this] { menueBeenden(); });
    connect(menue_.get(), &QMenu::aboutToShow, this, [this] { menueOeffnet(); });
    plattform_.statusplatz.setzeMenue(menue_.get());
    // A click on the icon opens the window as "kistenweg öffnen" does, also on a desktop
    // that shows no menu; the middle button syncs as "Jetzt abgleichen" does.
    plattform_.statusplatz.beimKlick([selbst = QPointer<Steuerung>(this)](Klick klick) {
        if (!selbst)
            return;
        if (klick == Klick::Haupt)
            selbst->menueOeffnen();
        else
            selbst->menueAbgleichen();
    });

    // The tray keeps what it is given and shows it once a panel appears.
    plattform_.statusplatz.setzeSymbol(symbol(std::nullopt));
    plattform_.statusplatz.setzeTooltip(QStringLiteral("kistenweg"));

    // Waking from sleep and the network's return; rekordbox itself is found by polling.
    plattform_.aufwachmelder.beimAufwachen([selbst = QPointer<Steuerung>(this)] {
        if (selbst)
            selbst->aufgewacht();
    });
    plattform_.netzmelder.beiVerbindung([selbst = QPointer<Steuerung>(this)] {
        if (selbst)
            selbst->netzZurueck();
    });

    // A rekordbox open already is taken as Open, without a Cloud check.
    zustand_.rbEnde = plattform_.uhr.jetzt();
    zustand_.rbLief = rekordboxOffen();
    setzeStatus(zustand_.rbLief ? QStringLiteral("rekordbox läuft") : QStringLiteral("bereit"));

    // The watch and the catch-up run for the life of the controller.
    wache_ = plattform_.uhr.wiederholen(this, wachAbstand, [this] { wachen(); });
    nachholen_ = plattform_.uhr.wiederholen(this, nachholAbstand, [this] { nachholenWennNoetig(); });

    // A click on a notification opens its address.
    plattform_.mitteilungen.beimKlick([selbst = QPointer<Steuerung>(this)](const QString& ziel) {
        if (selbst)
            updateOeffnen(selbst->plattform_.system, ziel);
    });

    // Background mode syncs a little after the login; window mode opens the
    // window, whose own sync is the start sync.
    if (hintergrund) {
        plattform_.uhr.spaeter(this, anmeldeVerzug, [this] {
            if (!Rekordbox::laeuft(plattform_.system))
                abgleich(Anlass::Anmeldung, {});
        });
    } else {
        oeffnen(true);
    }
}

Steuerung::~Steuerung() = default;

// ---- sync lock and status ----

void Steuerung::abgleich(Anlass anlass, std::function<void(const Bewertung&)> fertig)
{
    // The running sync began before rekordbox had finished saving and cannot carry what
    // it saved at its quit.
    if (laeuftGerade_ && anlass == Anlass::Nachher) {
        nachherFolgt_ = true;
        if (fertig)
            nachherWartende_.push_back(std::move(fertig));
        return;
    }
    if (fertig)
        wartende_.push_back(std::move(fertig));
    // The running sync serves this request; its occasion is neither sent nor logged.
    if (laeuftGerade_)
        return;
    laeuftGerade_ = true;
    setzeStatus(QStringLiteral("gleicht ab …"));
    plattform_.statusplatz.setzeSymbol(symbol(Status::Laden));
    protokoll(QStringLiteral("Abgleich (") + wort(anlass) + QStringLiteral(") ..."));
    imHintergrundFuer(
        plattform_.uhr, Vorrang::Benutzer, this, [z = zentrale_, anlass] { return bewerten(*z, anlass); },
        [anlass](Steuerung& s, const Bewertung& b) { s.abgleichFertig(anlass, b); });
}

void Steuerung::abgleichFertig(Anlass anlass, const Bewertung& b)
{
    protokoll(QStringLiteral("  -> ") + wort(b.art) + QStringLiteral(": ") + b.titel + QStringLiteral(" | ")
              + b.detail);
    // Idle again before the waiting requesters run: one of them may ask for the next sync.
    laeuftGerade_ = false;
    melden(b, anlass);
    updateAnbieten(b);
    const auto fertige = std::exchange(wartende_, {});
    for (const auto& fertig : fertige)
        fertig(b);
    if (std::exchange(nachherFolgt_, false))
        nachherFolgen();
}

void Steuerung::nachherFolgen()
{
    // Only an opening the watch has seen (rekordboxGestartet) passes the owed sync on to
    // the next quit. A rekordbox that is there now but was never seen may be gone before
    // the next look, and no quit of it would ever be noticed.
    const auto folgende = std::exchange(nachherWartende_, {});
    if (fensterOffen())
        fenster_->ladenZeigen(QStringLiteral("Änderungen werden übertragen …"));
    std::function<void(const Bewertung&)> alle;
    if (!folgende.empty())
        alle = [folgende](const Bewertung& neu) {
            for (const auto& fertig : folgende)
                fertig(neu);
        };
    // A waiting requester may have started the next sync already; this one then follows that.
    abgleich(Anlass::Nachher, std::move(alle));
}

void Steuerung::setzeStatus(const QString& text)
{
    kopf_->setText(text + QStringLiteral("   (") + plattform_.uhr.jetzt().toString(QStringLiteral("HH:mm"))
                   + QLatin1Char(')'));
    plattform_.statusplatz.setzeTooltip(QStringLiteral("kistenweg – ") + text);
}

QIcon Steuerung::symbol(std::optional<Status> status)
{
    return trayvorlage(status);
}

void Steuerung::fensterAnlegen()
{
    if (fenster_)
        return;
    fenster_ = std::make_unique<Hauptfenster>(konto_, zentrale_, einst_, std::nullopt, this, plattform_);
    schirm_ = std::make_unique<Schirmblick>(fenster_->fenster());
    if (menueleiste_)
        fenster_->fenster()->setMenuBar(menueleiste_());
}

void Steuerung::oeffnen(bool abgleichen)
{
    fensterAnlegen();
    fenster_->oeffnen(abgleichen);
}

bool Steuerung::fensterSichtbar() const
{
    return fenster_ && schirm_->aufDemSchirm();
}

bool Steuerung::fensterOffen() const
{
    return fenster_ && fenster_->fenster()->isVisible();
}

bool Steuerung::rekordboxOffen() const
{
    return Rekordbox::offen(plattform_.system);
}

// ---- watch ----

void Steuerung::wachen()
{
    // One look answers both questions of the step.
    const Rekordbox::Lage lage = Rekordbox::lage(plattform_.system);
    const Wachzustand::Folgen folgen =
        zustand_.schritt(lage.offen, plattform_.uhr.jetzt(), [&lage] { return lage.laeuft; });
    if (folgen.gestartet)
        rekordboxGestartet();
    if (folgen.zu)
        setzeStatus(beendetWarten);
    if (folgen.beendet)
        rekordboxBeendet();
}

void Steuerung::rekordboxGestartet()
{
    protokoll(QStringLiteral("rekordbox gestartet"));
    // Open again before the owed "nachher" sync began: the next quit brings it, and its
    // requesters take the running sync's result.
    if (std::exchange(nachherFolgt_, false))
        for (auto& fertig : std::exchange(nachherWartende_, {}))
            wartende_.push_back(std::move(fertig));
    setzeStatus(QStringLiteral("rekordbox läuft"));
    plattform_.statusplatz.setzeSymbol(symbol(std::nullopt));
    if (fensterOffen())
        fenster_->laeuftZeigen();
    // The check must not hold up syncs and start checks: it runs on the small pool.
    imHintergrundFuer(
        plattform_.uhr, Vorrang::Nebenbei, this,
        [z = zentrale_] { return Melderegeln::aenderungenWarten(Api::stand(*z)); },
        [](Steuerung& s, bool warten) {
            if (warten)
                s.mitteilen(QStringLiteral("Neue Änderungen warten"),
                            QStringLiteral("rekordbox wurde geöffnet, bevor die neuesten Änderungen "
                                           "übernommen waren. Schließe rekordbox kurz – kistenweg "
                                           "übernimmt sie sofort."),
                            std::nullopt);
        });
}

void Steuerung::rekordboxBeendet()
{
    protokoll(QStringLiteral("rekordbox beendet"));
    if (fensterOffen())
        fenster_->ladenZeigen(QStringLiteral("Änderungen werden übertragen …"));
    abgleich(Anlass::Nachher, [selbst = QPointer<Steuerung>(this)](const Bewertung& b) {
        if (selbst && selbst->fensterOffen())
            selbst->fenster_->bewertungZeigen(b);
    });
}

void Steuerung::nachholenWennNoetig()
{
    if (Melderegeln::nachholen(letzte_) && !Rekordbox::laeuft(plattform_.system))
        abgleich(Anlass::Nachholen, {});
}

void Steuerung::aufgewacht()
{
    plattform_.uhr.spaeter(this, aufwachVerzug, [this] {
        if (!Rekordbox::laeuft(plattform_.system))
            abgleich(Anlass::Aufgewacht, {});
    });
}

void Steuerung::netzZurueck()
{
    if (netzGeplant_)
        return;
    netzGeplant_ = true;
    double warten = netzVerzug;
    // A clock set back meanwhile leaves no minute to wait for.
    if (netzAbgleich_ && *netzAbgleich_ <= plattform_.uhr.jetzt())
        warten = std::max(warten, netzAbstand - double(netzAbgleich_->msecsTo(plattform_.uhr.jetzt())) / 1000.0);
    plattform_.uhr.spaeter(this, warten, [this] {
        netzGeplant_ = false;
        if (laeuftGerade_ || !Melderegeln::nachholenBeiNetz(letzte_) || Rekordbox::laeuft(plattform_.system))
            return;
        netzAbgleich_ = plattform_.uhr.jetzt();
        abgleich(Anlass::Nachholen, {});
    });
}

// ---- menu ----

void Steuerung::menueUpdate()
{
    if (updateAdresse_)
        updateOeffnen(plattform_.system, *updateAdresse_);
}

void Steuerung::menueOeffnen()
{
    oeffnen(true);
}

void Steuerung::menueAbgleichen()
{
    abgleich(Anlass::Hand, {});
}

void Steuerung::menueRekordbox()
{
    if (Rekordbox::hauptLaeuft(plattform_.system) || startablauf_.prueft())
        return;
    // From the menu the installations are found afresh, before and after the check.
    const auto wahl = [this](const QList<Installation>& frisch) { return Rekordbox::gewaehlt(frisch, einst_); };
    startablauf_.pruefen(
        {.frischSuchen = true,
         // The menu is gone at the click: a notification tells where nothing was found.
         .nichtGefunden =
             [this](const QStringList& ordner) {
                 const QString text = Rekordbox::nichtGefunden(ordner);
                 protokoll(text);
                 mitteilen(QStringLiteral("rekordbox nicht gefunden"), text, std::nullopt);
             },
         .weiter =
             [this, wahl](const QList<Installation>& frisch) {
                 return !Rekordbox::hauptLaeuft(plattform_.system) && wahl(frisch);
             },
         .erstAbgleichen =
             [this] {
                 oeffnen(false);
                 // A window busy with its own sync or check keeps it; this click
                 // starts nothing more.
                 fenster_->startenNachAbgleich();
             },
         .mitteilen = [this](const QString& titel, const QString& text) { mitteilen(titel, text, std::nullopt); },
         .jetztStarten =
             [this, wahl](const QList<Installation>& frisch) {
                 // From the menu the launch is silent: a failure is dropped.
                 Rekordbox::starten(plattform_.system, *wahl(frisch), [](const QString&) {});
             }});
}

void Steuerung::menueAnmeldung()
{
    // The menu closes at the click: a notification is what the user still sees.
    if (const auto fehler = Anmeldestart::setzen(!Anmeldestart::an()))
        mitteilen(QStringLiteral("Start beim Anmelden nicht geändert"), *fehler, std::nullopt);
}

void Steuerung::menueBeenden()
{
    if (fenster_) {
        fenster_->setzeEndgueltig();
        fenster_->fenster()->close();
    }
    protokoll(QStringLiteral("beendet"));
    plattform_.system.beenden(0);
}

void Steuerung::menueOeffnet()
{
    anmeldung_->setChecked(Anmeldestart::an());
}

// ---- reporting ----

void Steuerung::melden(const Bewertung& b, Anlass anlass)
{
    if (Melderegeln::mitteilenswert(b, anlass, letzte_, fensterSichtbar()))
        plattform_.mitteilungen.mitteilen(b.titel, b.detail, QString(), Melderegeln::dringlichkeit(b));
    letzte_ = b;
    plattform_.statusplatz.setzeSymbol(symbol(Melderegeln::statusArt(b)));
    setzeStatus(Melderegeln::statusText(b));
}

void Steuerung::updateAnbieten(const Bewertung& b)
{
    if (!b.neueVersion || !b.updateAdresse)
        return;
    const QString& version = *b.neueVersion;
    updateAdresse_ = b.updateAdresse;
    // Once shown the item stays, with the last version offered.
    updatePunkt_->setText(QStringLiteral("Version ") + version + QStringLiteral(" herunterladen …"));
    updatePunkt_->setVisible(true);
    const QString schluessel = Melderegeln::updateSchluessel(version, plattform_.uhr.jetzt().date());
    if (schluessel == einst_.updateGemeldet)
        return;
    einst_.updateGemeldet = schluessel;
    einst_.speichern();
    protokoll(QStringLiteral("neue Version ") + version + QStringLiteral(" gemeldet"));
    mitteilen(QStringLiteral("Neue kistenweg-Version ") + version,
              QStringLiteral("Hier klicken zum Herunterladen. ") + Woerter::updateErsetzt()
                  + QStringLiteral(", deine Einstellungen bleiben erhalten."),
              b.updateAdresse);
}

void Steuerung::mitteilen(const QString& titel, const QString& text, const std::optional<QString>& ziel)
{
    plattform_.mitteilungen.mitteilen(titel, text, ziel.value_or(QString()), Dringlichkeit::Normal);
}
