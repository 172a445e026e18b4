#pragma once
// The Linux side of the process questions: the user's own processes by name
// (/proc/PID/comm) and by the bundle of their executable (/proc/PID/exe), and the
// detached start of a program.
#include "platform/system.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <dirent.h>
#include <optional>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

// The user's own processes as the last pass over /proc saw them. The watch asks every
// 3 seconds, and most processes of a desktop run for hours: a pass lists /proc only
// from the first id that may have been handed out since it last listed (/proc lists
// processes in the order of their ids and its directory position follows the id), all
// of it when the ids wrapped around, and looks closely (owner, name, executable) only
// at the processes it has not seen. A library belongs to one user: a process counts
// only when its effective user is ours, as pgrep -u takes it.
// Not thread-safe; one owner asks from one thread.
class Prozesstabelle {
public:
    // A pass counted from 1 checks again the owner and, of ours, the executable of the
    // processes whose id leaves the same remainder by `umlauf` as the pass: a process
    // that ran one program or was another user's when first seen, and changed later, is
    // seen anew within `umlauf` passes. Every `umlauf`-th pass lists all of /proc: a
    // process made under an id of its choosing, or while the ids went all the way
    // round between two passes, is seen within as many.
    static constexpr int umlauf = 64;

    // One pass. For each of `namen`, in its order, our processes named exactly so, as
    // pgrep -x -u counts them (a name is taken literally); and the path before the last
    // "/Contents/MacOS/" of each of our processes' executables, outside a bundle none.
    // Processes carrying one of `namen` or lying in a bundle are looked at in every
    // pass: a zombie keeps its name, as for pgrep, but has no executable, so a program
    // that quit leaves the bundles at once even while nobody reaps it.
    Prozessblick blick(const QStringList& namen);

    Prozesstabelle() = default;
    ~Prozesstabelle();
    Prozesstabelle(const Prozesstabelle&) = delete;
    Prozesstabelle& operator=(const Prozesstabelle&) = delete;

private:
    // The kernel keeps a process name in 16 bytes with its terminating zero.
    static constexpr std::size_t nameLaenge = 15;

    struct Eintrag {
        pid_t pid = 0;
        // The inode of /proc/PID: a process that gets the id of an ended one gets a
        // new directory, so an id met again under another inode is a new process.
        ino_t kennung = 0;
        uid_t besitzer = 0;  // of /proc/PID
        std::size_t programm = 0;  // the executable's path as a hash; 0: unreadable
        // A process first seen may not have run its program yet or not taken its user
        // (fork, then setuid and exec a moment later): the next pass checks it again.
        bool nochmals = false;
        bool eigen = false;
        std::uint8_t laenge = 0;
        char name[nameLaenge] = {};
        QString bundle;  // empty outside a bundle
    };

    struct Gelistet {
        pid_t pid;
        ino_t kennung;
    };

    // Reads owner, name and executable; false when the process is gone or unreadable.
    bool ansehen(int procFd, const char* pid, Eintrag& eintrag) const;
    enum class Befund { gleich, veraendert, fort };
    // Whether directory, owner or executable differ from what `eintrag` saw, or the
    // process is gone, which needs no second look.
    static Befund vergleichen(int procFd, const char* pid, const Eintrag& eintrag);
    // The processes of /proc from the id `ab` on into gelistet_; false when the
    // directory's positions did not follow the ids, so that only a whole listing holds.
    bool auflisten(DIR* proc, pid_t ab);
    static std::vector<QByteArray> gesuchteNamen(const QStringList& namen);
    static bool traegt(const Eintrag& e, const QByteArray& name);
    // This pass's listing into gelistet_; the processes from the id returned on are those
    // of the listing, none at the highest id.
    pid_t listen();
    // eintraege_ brought up to date with the listing, `pruefen` asked of every process
    // seen before and listed; false from it drops the process.
    template <typename Pruefen>
    void nachfuehren(pid_t von, Pruefen&& pruefen);
    // Of our processes, the bundles into blick.orte and how many carry each name.
    void zaehlen(const std::vector<QByteArray>& gesucht, Prozessblick& blick) const;
    static bool procIstUnseres();

    // Ordered by id, as /proc lists them; the last pass's, kept for its memory.
    std::vector<Eintrag> eintraege_;
    std::vector<Eintrag> vorige_;
    std::vector<Gelistet> gelistet_;
    std::uint32_t durchgang_ = 0;
    std::optional<pid_t> vergeben_;  // the last id handed out, at the last pass
    // The first id the next pass lists from; none: all of /proc. One pass behind the ids
    // handed out, since a process gets its id a moment before /proc shows it.
    std::optional<pid_t> ab_;
    // The directory position of a process's entry less its id, once a whole listing
    // showed it to be the same for all of them.
    std::optional<long> versatz_;
    bool versatzGilt_ = true;
    DIR* proc_ = nullptr;
    int ladung_ = -1;  // /proc/loadavg
    const bool eigenesProc_ = procIstUnseres();
    const uid_t ich_ = ::geteuid();
};

namespace Prozesse {

// Starts Contents/MacOS/<CFBundleExecutable> detached; the empty text or the reason.
QString bundleStarten(const QString& bundle);
// Starts the program at the path `programm` with `argumente`, in `ordner` (empty: ours),
// in a session of its own that outlives ours, reading nothing; the empty text or the reason.
QString losgeloestStarten(const QString& programm, const QStringList& argumente, const QString& ordner);

}  // namespace Prozesse
