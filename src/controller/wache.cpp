#include "controller/wache.h"

#include "cloud/api.h"
#include "controller/melderegeln.h"
#include "core/protokoll.h"
#include "platform/aufwachmelder.h"
#include "platform/netzmelder.h"
#include "platform/uhr.h"
#include "rekordbox/rekordbox.h"

#include <QPointer>
#include <algorithm>
#include <utility>

Wache::Wache(Plattform plattform, std::shared_ptr<Zentrale> zentrale, bool hintergrund, Steuerseite steuerseite,
             QObject* eltern)
    : QObject(eltern),
      plattform_(plattform),
      zentrale_(std::move(zentrale)),
      steuerseite_(std::move(steuerseite))
{
    // Waking from sleep and the network's return; rekordbox itself is found by polling.
    plattform_.aufwachmelder.beimAufwachen([selbst = QPointer<Wache>(this)] {
        if (selbst)
            selbst->aufgewacht();
    });
    plattform_.netzmelder.beiVerbindung([selbst = QPointer<Wache>(this)] {
        if (selbst)
            selbst->netzZurueck();
    });

    zustand_.rbEnde = plattform_.uhr.jetzt();
    zustand_.rbLief = Rekordbox::offen(plattform_.system);
    steuerseite_.status(zustand_.rbLief ? QStringLiteral("rekordbox läuft") : QStringLiteral("bereit"));

    // The watch and the catch-up run for the life of the controller.
    wache_ = plattform_.uhr.wiederholen(this, wachAbstand, [this] { wachen(); });
    nachholen_ = plattform_.uhr.wiederholen(this, nachholAbstand, [this] { nachholenWennNoetig(); });

    // Background mode syncs a little after the login; window mode opens the window,
    // whose own sync is the start sync.
    if (hintergrund)
        plattform_.uhr.spaeter(this, anmeldeVerzug, [this] {
            if (!Rekordbox::laeuft(plattform_.system))
                steuerseite_.abgleich(Anlass::Anmeldung, {});
        });
}

Wache::~Wache() = default;

void Wache::nachher(Fertig fertig)
{
    // The running sync began before rekordbox had finished saving and cannot carry what
    // it saved at its quit.
    if (steuerseite_.gleichtAb()) {
        nachherFolgt_ = true;
        if (fertig)
            nachherWartende_.push_back(std::move(fertig));
        return;
    }
    steuerseite_.abgleich(Anlass::Nachher, std::move(fertig));
}

void Wache::abgleichVorbei()
{
    if (!std::exchange(nachherFolgt_, false))
        return;
    // Only an opening the watch has seen (rekordboxGestartet) passes the owed sync on to
    // the next quit. A rekordbox that is there now but was never seen may be gone before
    // the next look, and no quit of it would ever be noticed.
    const auto folgende = std::exchange(nachherWartende_, {});
    steuerseite_.uebertragen();
    Fertig alle;
    if (!folgende.empty())
        alle = [folgende](const Bewertung& neu) {
            for (const auto& fertig : folgende)
                fertig(neu);
        };
    // A waiting requester may have started the next sync already; this one then follows that.
    nachher(std::move(alle));
}

void Wache::wachen()
{
    // One look answers both questions of the step.
    const Rekordbox::Lage lage = Rekordbox::lage(plattform_.system);
    const Wachzustand::Folgen folgen =
        zustand_.schritt(lage.offen, plattform_.uhr.jetzt(), [&lage] { return lage.laeuft; });
    if (folgen.gestartet)
        rekordboxGestartet();
    if (folgen.zu)
        steuerseite_.status(QStringLiteral("rekordbox beendet – warte aufs Speichern"));
    if (folgen.beendet)
        rekordboxBeendet();
}

void Wache::rekordboxGestartet()
{
    protokoll(QStringLiteral("rekordbox gestartet"));
    // Open again before the owed "nachher" sync began: the next quit brings it, and its
    // requesters take the running sync's result.
    if (std::exchange(nachherFolgt_, false))
        for (auto& fertig : std::exchange(nachherWartende_, {}))
            steuerseite_.abgleich(Anlass::Nachher, std::move(fertig));
    steuerseite_.status(QStringLiteral("rekordbox läuft"));
    steuerseite_.geoeffnet();
    // The check must not hold up syncs and start checks: it runs on the small pool.
    imHintergrundFuer(
        plattform_.uhr, Vorrang::Nebenbei, this,
        [z = zentrale_] { return Melderegeln::aenderungenWarten(Api::stand(*z)); },
        [](Wache& w, bool warten) {
            if (warten)
                w.steuerseite_.mitteilen(QStringLiteral("Neue Änderungen warten"),
                                         QStringLiteral("rekordbox wurde geöffnet, bevor die neuesten Änderungen "
                                                        "übernommen waren. Schließe rekordbox kurz – kistenweg "
                                                        "übernimmt sie sofort."));
        });
}

void Wache::rekordboxBeendet()
{
    protokoll(QStringLiteral("rekordbox beendet"));
    steuerseite_.uebertragen();
    nachher(steuerseite_.nachherZeigen);
}

void Wache::nachholenWennNoetig()
{
    if (Melderegeln::nachholen(steuerseite_.letzte()) && !Rekordbox::laeuft(plattform_.system))
        steuerseite_.abgleich(Anlass::Nachholen, {});
}

void Wache::aufgewacht()
{
    plattform_.uhr.spaeter(this, aufwachVerzug, [this] {
        if (!Rekordbox::laeuft(plattform_.system))
            steuerseite_.abgleich(Anlass::Aufgewacht, {});
    });
}

void Wache::netzZurueck()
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
        if (steuerseite_.gleichtAb() || !Melderegeln::nachholenBeiNetz(steuerseite_.letzte())
            || Rekordbox::laeuft(plattform_.system))
            return;
        netzAbgleich_ = plattform_.uhr.jetzt();
        steuerseite_.abgleich(Anlass::Nachholen, {});
    });
}
