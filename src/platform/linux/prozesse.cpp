#include "platform/linux/prozesse.h"

#include "platform/bundleinfo.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

bool nurZiffern(const char* name)
{
    if (*name == '\0')
        return false;
    for (; *name != '\0'; ++name) {
        if (*name < '0' || *name > '9')
            return false;
    }
    return true;
}

// Closes the /proc listing however the scan ends.
struct Verzeichnis {
    DIR* dir;
    ~Verzeichnis()
    {
        if (dir)
            closedir(dir);
    }
};

// The kernel keeps a process name in 16 bytes with its terminating zero.
constexpr std::size_t nameLaenge = 15;

}  // namespace

// The names come from /proc/PID/comm, the name the kernel keeps for every process of
// every user: the short name pgrep -x compares with. A longer name never matches one
// of them, as pgrep -x finds nothing for it. One pass over /proc for all names, so the
// counts of one step belong to one moment.
QList<int> Prozesse::anzahlen(const QStringList& namen)
{
    QList<int> zahlen(namen.size(), 0);
    std::vector<QByteArray> gesucht;
    gesucht.reserve(static_cast<std::size_t>(namen.size()));
    bool etwasZuSuchen = false;
    for (const QString& name : namen) {
        QByteArray roh = QFile::encodeName(name);
        if (roh.isEmpty() || static_cast<std::size_t>(roh.size()) > nameLaenge)
            roh.clear();
        etwasZuSuchen = etwasZuSuchen || !roh.isEmpty();
        gesucht.push_back(std::move(roh));
    }
    if (!etwasZuSuchen)
        return zahlen;

    const Verzeichnis proc{opendir("/proc")};
    if (!proc.dir)
        return zahlen;
    const int procFd = dirfd(proc.dir);
    char pfad[NAME_MAX + 8];
    char comm[nameLaenge + 2];

    while (const dirent* eintrag = readdir(proc.dir)) {
        if (!nurZiffern(eintrag->d_name))
            continue;
        const int laengePfad = snprintf(pfad, sizeof pfad, "%s/comm", eintrag->d_name);
        if (laengePfad <= 0 || static_cast<std::size_t>(laengePfad) >= sizeof pfad)
            continue;
        // A process that ended since the listing has no file any more and counts no longer.
        const int fd = openat(procFd, pfad, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        ssize_t gelesen;
        do
            gelesen = read(fd, comm, sizeof comm);
        while (gelesen < 0 && errno == EINTR);
        close(fd);
        if (gelesen <= 0)
            continue;
        std::size_t laenge = static_cast<std::size_t>(gelesen);
        if (comm[laenge - 1] == '\n')
            --laenge;
        const std::string_view name(comm, laenge);
        for (std::size_t i = 0; i < gesucht.size(); ++i) {
            if (!gesucht[i].isEmpty() && name == std::string_view(gesucht[i].constData(), gesucht[i].size()))
                ++zahlen[static_cast<qsizetype>(i)];
        }
    }
    return zahlen;
}

// Runs every 3 seconds, so it stays in plain system calls on one /proc handle and
// builds a QString only for the few executables that lie inside a bundle.
// Directories of other users' processes are passed over before their link is read.
QStringList Prozesse::laufendeBundles()
{
    static constexpr std::string_view macos = "/Contents/MacOS/";

    QStringList bundles;
    const Verzeichnis proc{opendir("/proc")};
    if (!proc.dir)
        return bundles;
    const int procFd = dirfd(proc.dir);
    const uid_t ich = geteuid();
    char pfad[NAME_MAX + 8];
    char ziel[PATH_MAX];

    while (const dirent* eintrag = readdir(proc.dir)) {
        if (!nurZiffern(eintrag->d_name))
            continue;
        struct stat info {};
        if (fstatat(procFd, eintrag->d_name, &info, 0) != 0 || info.st_uid != ich)
            continue;
        const int laengeName = snprintf(pfad, sizeof pfad, "%s/exe", eintrag->d_name);
        if (laengeName <= 0 || static_cast<std::size_t>(laengeName) >= sizeof pfad)
            continue;
        const ssize_t laenge = readlinkat(procFd, pfad, ziel, sizeof ziel);
        if (laenge <= 0 || static_cast<std::size_t>(laenge) >= sizeof ziel)
            continue;
        const std::string_view exe(ziel, static_cast<std::size_t>(laenge));
        // The innermost bundle is the application: a helper shipped inside another
        // bundle's folder runs as its own application. The kernel's " (deleted)" mark
        // of a replaced program comes after the last slash and so never reaches the bundle.
        const std::size_t stelle = exe.rfind(macos);
        if (stelle == std::string_view::npos || stelle == 0)
            continue;
        bundles << QFile::decodeName(QByteArray(exe.data(), static_cast<qsizetype>(stelle)));
    }
    return bundles;
}

QString Prozesse::bundleStarten(const QString& bundle)
{
    const QString ort = QFileInfo(bundle).absoluteFilePath();
    QString name = Bundleinfo::text(ort, "CFBundleExecutable").value_or(QString());
    // The name comes from a file inside the bundle; it may only pick a file in
    // Contents/MacOS, never lead out of it ("." and ".." name no file there).
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        name = QFileInfo(ort).completeBaseName();
    const QString macosOrdner = ort + QStringLiteral("/Contents/MacOS");
    return losgeloestStarten(macosOrdner + QLatin1Char('/') + name, {}, macosOrdner);
}

// posix_spawn, not fork: this process has D-Bus, network and Qt threads, and a forked
// child of it may only make async-signal-safe calls until it runs the program; one that
// meets a lock another thread held at the fork, or binds a symbol lazily, hangs for good.
// glibc's posix_spawn runs the child on a shared address space with plain system calls
// until execve and hands back execve's error, so a program that fails to start is told
// here and not in a child.
QString Prozesse::losgeloestStarten(const QString& programm, const QStringList& argumente, const QString& ordner)
{
    const QByteArray pfad = QFile::encodeName(programm);
    std::vector<QByteArray> texte{pfad};
    for (const QString& argument : argumente)
        texte.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& text : texte)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    const QByteArray ordnerPfad = QFile::encodeName(ordner);

    posix_spawn_file_actions_t aktionen;
    posix_spawnattr_t attribute;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawnattr_init(&attribute);
    if (!ordnerPfad.isEmpty())
        posix_spawn_file_actions_addchdir_np(&aktionen, ordnerPfad.constData());
    // Nothing of ours reaches the program but its output: no input, none of our files.
    posix_spawn_file_actions_addopen(&aktionen, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&aktionen, STDERR_FILENO + 1);
    // Its own session, so the end of ours (logout, the terminal closing) does not end it;
    // no signal blocked, and the default for those we handle or ignore.
    sigset_t leer;
    sigemptyset(&leer);
    posix_spawnattr_setsigmask(&attribute, &leer);
    sigset_t vorgabe;
    sigemptyset(&vorgabe);
    for (const int nummer : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGCHLD})
        sigaddset(&vorgabe, nummer);
    posix_spawnattr_setsigdefault(&attribute, &vorgabe);
    posix_spawnattr_setflags(&attribute, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const int fehler = posix_spawn(&pid, pfad.constData(), &aktionen, &attribute, argv.data(), environ);
    posix_spawnattr_destroy(&attribute);
    posix_spawn_file_actions_destroy(&aktionen);

    // The common refusals get a German sentence; rarer ones keep the system's words. A
    // missing interpreter of a script is not a missing file.
    if (fehler == ENOENT && !QFileInfo::exists(programm))
        return QStringLiteral("Die Datei „") + programm + QStringLiteral("“ fehlt.");
    if (fehler == EACCES)
        return QStringLiteral("Die Datei „") + programm + QStringLiteral("“ ist nicht ausführbar.");
    if (fehler != 0)
        return qt_error_string(fehler);

    // The program is our child until it ends, and an ended child nobody waits for stays
    // in the process table. A thread per program waits for it; it costs nothing while
    // the program runs, for as long as that may be. A second spawn in between to hand
    // the program to init would need a program of our own to run there.
    try {
        std::thread([pid] {
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
        }).detach();
    } catch (const std::system_error&) {
        // Without a thread the ended program stays listed until we end; it still runs.
    }
    return {};
}
