#pragma once
// The rekordbox watch and the syncs the agent starts by itself: a look at the running
// applications every 3 s, the wait for rekordbox to finish saving after its quit and the
// "nachher" sync then, also right after a sync that was running when saving ended; the
// catch-up of an unreachable or busy Cloud, also when the network is back, the sync
// after a wake and, in background mode, the one after the start. It knows neither the tray nor the window: what it shows
// and the syncs it asks for go through its Steuerseite.
#include "assessment/bewertung.h"
#include "controller/wachzustand.h"
#include "platform/plattform.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Wecker;
class Zentrale;

class Wache final : public QObject {
    Q_OBJECT
public:
    using Fertig = std::function<void(const Bewertung&)>;

    // What the watch asks of the controller.
    struct Steuerseite {
        // The sync lock: starts a sync, or only adds `fertig` to the running one.
        std::function<void(Anlass anlass, Fertig fertig)> abgleich;
        std::function<bool()> gleichtAb;
        // The last result; none before the first.
        std::function<const std::optional<Bewertung>&()> letzte;
        // The status line.
        std::function<void(const QString& text)> status;
        // rekordbox was opened: the tray and the main window say so.
        std::function<void()> geoeffnet;
        // A "nachher" sync is under way; then its result, for the main window.
        std::function<void()> uebertragen;
        Fertig nachherZeigen;
        // A notification without a target address.
        std::function<void(const QString& titel, const QString& text)> mitteilen;
    };

    // A rekordbox open already is taken as Open, without a Cloud check. In background
    // mode the first sync comes `anmeldeVerzug` after this.
    Wache(Plattform plattform, std::shared_ptr<Zentrale> zentrale, bool hintergrund, Steuerseite steuerseite,
          QObject* eltern = nullptr);
    ~Wache() override;

    // The sync after rekordbox has saved. One that meets a running sync gets one of its
    // own right after that, unless the watch sees rekordbox open again meanwhile.
    void nachher(Fertig fertig);
    // The running sync has ended and its requesters have been served.
    void abgleichVorbei();

    // The waits of the watch and of the syncs it starts by itself, in seconds.
    // The watch looks at the running applications this often.
    static constexpr double wachAbstand = 3.0;
    // An unreachable or busy Cloud is tried again this often while rekordbox rests.
    static constexpr double nachholAbstand = 600.0;
    // Background mode, started at login, syncs this long after its start.
    static constexpr double anmeldeVerzug = 15.0;
    // The sync after a wake waits this long, for the network to come back.
    static constexpr double aufwachVerzug = 20.0;
    // A sync that failed for lack of a connection is made up this long after the
    // connection is back, once the steps of its coming have been reported; a flapping
    // network brings at most one such sync per `netzAbstand`.
    static constexpr double netzVerzug = 2.0;
    static constexpr double netzAbstand = 60.0;

private:
    void wachen();
    void rekordboxGestartet();
    void rekordboxBeendet();
    void nachholenWennNoetig();
    void aufgewacht();
    void netzZurueck();

    Plattform plattform_;
    // Shared with the requests under way, which may outlive us.
    std::shared_ptr<Zentrale> zentrale_;
    Steuerseite steuerseite_;
    Wachzustand zustand_;
    std::unique_ptr<Wecker> wache_;
    std::unique_ptr<Wecker> nachholen_;
    // A sync for the connection's return is scheduled; when the last one began.
    bool netzGeplant_ = false;
    std::optional<QDateTime> netzAbgleich_;
    // A "nachher" sync is owed once the running one ends, and who waits for it.
    bool nachherFolgt_ = false;
    std::vector<Fertig> nachherWartende_;
};
