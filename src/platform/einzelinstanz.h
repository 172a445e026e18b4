#pragma once
// One agent per user. The first start takes the place and listens; a later start
// hands the running agent its wish and ends. Image mode takes no part. The platform
// folder picked in CMake defines it (on Linux a local socket in the user's runtime
// folder, its take-over guarded by a lock file).
#include <QString>
#include <functional>
#include <memory>

class Einzelinstanz {
public:
    enum class Wunsch {
        Wiederoeffnen,  // a start without options: the running agent opens its window
        Nichts,  // the login start: the running agent is left as it is
    };

    enum class Ergebnis {
        Agent,  // this process is the agent now
        Beenden,  // an agent runs and has been handed the wish, or does not take it: end
        // An agent runs that has no socket for later starts: end, and a start that
        // wanted its window says so.
        Unerreichbar,
    };

    // `ordner` holds the socket and its locks; empty: the user's runtime folder, or
    // without a private one `ersatz` (in our data folder, which then holds the locks).
    // `protokollieren` gets every reason worth a line in the log.
    Einzelinstanz(QString ordner, QString ersatz, std::function<void(const QString& zeile)> protokollieren);
    ~Einzelinstanz();
    Einzelinstanz(const Einzelinstanz&) = delete;
    Einzelinstanz& operator=(const Einzelinstanz&) = delete;

    // The agent holds a lock for its life, so that a start still finds it where no
    // socket can be had. Agent also when not even a lock can be had: better a second
    // agent than none.
    Ergebnis nehmen(Wunsch wunsch);
    // Called on the main thread for every later start that asks to re-open.
    void beimWiederoeffnen(std::function<void()> handler);

private:
    struct Innen;
    std::unique_ptr<Innen> innen_;
};
