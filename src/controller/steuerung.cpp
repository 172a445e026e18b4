/*
 * Joins tray, watch, main window and Cloud client and lets one sync run at a time. Requests come
 * in through abgleich or abgleichStarten, the assessment runs in the background, and
 * abgleichFertig takes the result to the notification and tray, the update offer, the waiting
 * callbacks and last the watch. They share laeuftGerade_, wartende_ and letzte_, the result
 * against which the next one is judged. The window is created at its first opening, so code that
 * reaches for it tests fenster_ or calls fensterAnlegen first.
 */
#include "controller/steuerung.h"

#include "assessment/update.h"
#include "controller/leistenmenue.h"
#include "controller/melderegeln.h"
#include "controller/wache.h"
#include "core/protokoll.h"
#include "platform/mitteilungen.h"
#include "platform/system.h"
#include "platform/uhr.h"
#include "platform/woerter.h"
#include "rekordbox/rekordbox.h"
#include "ui/kit/schirmblick.h"
#include "ui/main/hauptfenster.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <utility>

// zentrale_ is built from the member konto_, since the parameter has been moved from by then.
// Members initialise in the order of their declaration, so konto_ must stand before zentrale_, and
// zentrale_ and plattform_ before startablauf_.
Steuerung::Steuerung(Konto konto, bool hintergrund, Plattform plattform, std::function<QMenuBar*()> menueleiste,
                     QObject* eltern)
    : Steuerungszugang(eltern),
      konto_(std::move(konto)),
      zentrale_(std::make_shared<Zentrale>(konto_)),
      plattform_(plattform),
      menueleiste_(std::move(menueleiste)),
      startablauf_(zentrale_, plattform_.uhr)
{
    // The tray first: the watch shows its first status in the menu's first line.
    leiste_ = std::make_unique<Leistenmenue>(plattform_, menueseite());
    wache_ = std::make_unique<Wache>(plattform_, zentrale_, hintergrund, wachseite());

    // A click on a notification opens its address.
    plattform_.mitteilungen.beimKlick([selbst = QPointer<Steuerung>(this)](const QString& ziel) {
        // The QPointer turns null once the controller is gone, so a late click does nothing.
        if (selbst)
            updateOeffnen(selbst->plattform_.system, ziel);
    });

    // Window mode opens the window, whose own sync is the start sync.
    if (!hintergrund)
        oeffnen(true);
}

Steuerung::~Steuerung() = default;

// The empty callback of abgleichen means nobody waits for a sync from the menu; its result reaches
// the user through melden.
Leistenmenue::Steuerseite Steuerung::menueseite()
{
    return {.oeffnen = [this] { oeffnen(true); },
            .abgleichen = [this] { abgleich(Anlass::Hand, {}); },
            .rekordboxStarten = [this] { menueRekordbox(); },
            .beenden = [this] { menueBeenden(); },
            .mitteilen = ohneZiel()};
}

// The window callbacks test fensterOffen, because in background mode the watch works before any
// window exists. The tray callbacks need no test: leiste_ is created before the watch.
Wache::Steuerseite Steuerung::wachseite()
{
    return {.abgleich = [this](Anlass anlass, Wache::Fertig fertig) { abgleichStarten(anlass, std::move(fertig)); },
            .gleichtAb = [this] { return laeuftGerade_; },
            .letzte = [this]() -> const std::optional<Bewertung>& { return letzte_; },
            .status = [this](const QString& text) { leiste_->setzeStatus(text); },
            .geoeffnet =
                [this] {
                    leiste_->setzeSymbol(std::nullopt);
                    if (fensterOffen())
                        fenster_->laeuftZeigen();
                },
            .uebertragen =
                [this] {
                    if (fensterOffen())
                        fenster_->ladenZeigen(QStringLiteral("Änderungen werden übertragen …"));
                },
            .nachherZeigen =
                [this](const Bewertung& b) {
                    if (fensterOffen())
                        fenster_->bewertungZeigen(b);
                },
            .mitteilen = ohneZiel()};
}

// ---- sync lock ----

void Steuerung::abgleich(Anlass anlass, std::function<void(const Bewertung&)> fertig)
{
    // The watch gets its syncs from abgleichStarten, not from here; a Nachher sync it asked for
    // through this method would be sent straight back to it.
    if (anlass == Anlass::Nachher)
        wache_->nachher(std::move(fertig));
    else
        abgleichStarten(anlass, std::move(fertig));
}

// The first request starts the sync, later ones only leave their callback. If two more arrive
// while one runs, bewerten is called once and all three callbacks get the same result.
void Steuerung::abgleichStarten(Anlass anlass, std::function<void(const Bewertung&)> fertig)
{
    // Calling an empty std::function throws, so only filled ones are queued.
    if (fertig)
        wartende_.push_back(std::move(fertig));
    // The running sync serves this request; its occasion is neither sent nor logged.
    if (laeuftGerade_)
        return;
    // Set before the work is handed over, so that a request arriving meanwhile joins it;
    // abgleichFertig clears it.
    laeuftGerade_ = true;
    leiste_->setzeStatus(QStringLiteral("gleicht ab …"));
    leiste_->setzeSymbol(Status::Laden);
    protokoll(QStringLiteral("Abgleich (") + wort(anlass) + QStringLiteral(") ..."));
    // The job holds its own shared pointer to the client, which therefore lives until bewerten
    // returns, even if the controller goes first.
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
    // Replaces letzte_, so the callbacks further down already find this result as the last one.
    melden(b, anlass);
    updateAnbieten(b);
    // The list is emptied before the loop: a callback that asks for another sync queues for that
    // one, and does not change the list being walked.
    const auto fertige = std::exchange(wartende_, {});
    for (const auto& fertig : fertige)
        fertig(b);
    // A callback may have started the next sync by now, so laeuftGerade_ can be true again here.
    wache_->abgleichVorbei();
}

// ---- the main window ----

void Steuerung::fensterAnlegen()
{
    if (fenster_)
        return;
    fenster_ = std::make_unique<Hauptfenster>(konto_, zentrale_, einst_, std::nullopt, this, plattform_);
    // Created together with the window, because fensterSichtbar uses schirm_ after testing
    // fenster_ alone.
    schirm_ = std::make_unique<Schirmblick>(fenster_->fenster());
    if (menueleiste_)
        fenster_->fenster()->setMenuBar(menueleiste_());
}

// The flag is passed on to the window: true from the menu and at the start, false when
// startenNachAbgleich follows.
void Steuerung::oeffnen(bool abgleichen)
{
    fensterAnlegen();
    fenster_->oeffnen(abgleichen);
}

bool Steuerung::fensterSichtbar() const
{
    return fenster_ && schirm_->aufDemSchirm();
}

// Qt counts a minimised or covered window as visible too. That is enough for updating its
// contents; whether a notification can be spared is decided by fensterSichtbar.
bool Steuerung::fensterOffen() const
{
    return fenster_ && fenster_->fenster()->isVisible();
}

// ---- the tray's commands ----

void Steuerung::menueRekordbox()
{
    // A second click during a running check starts no second one.
    if (Rekordbox::hauptLaeuft(plattform_.system) || startablauf_.prueft())
        return;
    // From the menu the installations are found afresh, before and after the check.
    const auto wahl = [this](const QList<Installation>& frisch) { return Rekordbox::gewaehlt(frisch, einst_); };
    startablauf_.pruefen({.frischSuchen = true,
                          // The menu is gone at the click: a notification tells where nothing was found.
                          .nichtGefunden =
                              [this](const QStringList& ordner) {
                                  const QString text = Rekordbox::nichtGefunden(ordner);
                                  protokoll(text);
                                  mitteilen(QStringLiteral("rekordbox nicht gefunden"), text, std::nullopt);
                              },
                          .weiter =
                              [this, wahl](const QList<Installation>& frisch) {
                                  // Asked again because rekordbox may have been opened during the
                                  // check. The choice must also exist, as jetztStarten
                                  // dereferences it.
                                  return !Rekordbox::hauptLaeuft(plattform_.system) && wahl(frisch);
                              },
                          .erstAbgleichen =
                              [this] {
                                  oeffnen(false);
                                  // A window busy with its own sync or check keeps it; this click
                                  // starts nothing more.
                                  fenster_->startenNachAbgleich();
                              },
                          .mitteilen = ohneZiel(),
                          .jetztStarten =
                              [this, wahl](const QList<Installation>& frisch) {
                                  // From the menu the launch is silent: a failure is dropped.
                                  Rekordbox::starten(plattform_.system, *wahl(frisch), [](const QString&) {});
                              }});
}

void Steuerung::menueBeenden()
{
    if (fenster_) {
        // Must come before close(), so that the window knows the close is final when it is asked
        // to close.
        fenster_->setzeEndgueltig();
        fenster_->fenster()->close();
    }
    protokoll(QStringLiteral("beendet"));
    plattform_.system.beenden(0);
}

// ---- reporting ----

void Steuerung::melden(const Bewertung& b, Anlass anlass)
{
    // Judged before letzte_ is overwritten: afterwards a critical result would be compared with
    // itself and count as already reported.
    if (Melderegeln::mitteilenswert(b, anlass, letzte_, fensterSichtbar()))
        plattform_.mitteilungen.mitteilen(b.titel, b.detail, std::nullopt, Melderegeln::dringlichkeit(b));
    letzte_ = b;
    leiste_->setzeSymbol(Melderegeln::statusArt(b));
    leiste_->setzeStatus(Melderegeln::statusText(b));
}

void Steuerung::updateAnbieten(const Bewertung& b)
{
    if (!b.neueVersion || !b.updateAdresse)
        return;
    const QString& version = *b.neueVersion;
    // Comes before the key test, so the menu line also offers the version after a restart on a day
    // whose notification is already out.
    leiste_->updateAnbieten(version, *b.updateAdresse);
    const QString schluessel = Melderegeln::updateSchluessel(version, plattform_.uhr.jetzt().toLocalTime().date());
    // One key is kept, the last: "1.4.2|2025-03-03" stays silent for the rest of that local day,
    // while the next day or another version gives a new key and notifies again.
    if (schluessel == einst_.updateGemeldet)
        return;
    // Stored in the settings, so a restart on the same day does not repeat the notification.
    einst_.updateGemeldet = schluessel;
    einst_.speichern();
    protokoll(QStringLiteral("neue Version ") + version + QStringLiteral(" gemeldet"));
    // Not every notification server opens anything on a click: the download is the
    // notification's button, and where there are no buttons the window's update card.
    mitteilen(QStringLiteral("Neue kistenweg-Version ") + version,
              Woerter::updateErsetzt() + QStringLiteral(", deine Einstellungen bleiben erhalten."),
              Mitteilungsziel{.adresse = *b.updateAdresse,
                              .aktion = QStringLiteral("Herunterladen"),
                              .ohneAktion = QStringLiteral("Zum Herunterladen kistenweg öffnen.")});
}

// Sends with normal urgency; melden goes to the platform directly because a critical result needs
// its own.
void Steuerung::mitteilen(const QString& titel, const QString& text, const std::optional<Mitteilungsziel>& ziel)
{
    plattform_.mitteilungen.mitteilen(titel, text, ziel, Dringlichkeit::Normal);
}

// Fits mitteilen to the two-argument callback of tray, watch and start check. It captures this, so
// it must not be called after the controller is gone.
std::function<void(const QString&, const QString&)> Steuerung::ohneZiel()
{
    return [this](const QString& titel, const QString& text) { mitteilen(titel, text, std::nullopt); };
}
