#include "platform/linux/prozesse.h"

#include "platform/bundleinfo.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <limits>
#include <optional>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Reads at most `groesse` bytes of the file at `pfad` below /proc; the count, or -1.
ssize_t lesen(int procFd, const char* pfad, char* puffer, std::size_t groesse)
{
    const int fd = openat(procFd, pfad, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    ssize_t gelesen;
    do
        gelesen = read(fd, puffer, groesse);
    while (gelesen < 0 && errno == EINTR);
    close(fd);
    return gelesen;
}

// The process id the kernel handed out last in the namespace of whoever reads it, the
// last field of /proc/loadavg, read anew from the open file `fd`; none when unreadable.
// It changes with every process and thread started, so that none started while it stays.
std::optional<pid_t> letzteVergebene(int fd)
{
    char text[128];
    ssize_t gelesen;
    do
        gelesen = pread(fd, text, sizeof text, 0);
    while (gelesen < 0 && errno == EINTR);
    if (gelesen <= 0)
        return std::nullopt;
    std::string_view zeile(text, static_cast<std::size_t>(gelesen));
    while (!zeile.empty() && (zeile.back() == '\n' || zeile.back() == ' '))
        zeile.remove_suffix(1);
    const std::size_t leer = zeile.rfind(' ');
    if (leer == std::string_view::npos)
        return std::nullopt;
    pid_t pid = 0;
    const auto [ende, fehler] = std::from_chars(zeile.data() + leer + 1, zeile.data() + zeile.size(), pid);
    if (fehler != std::errc() || ende != zeile.data() + zeile.size())
        return std::nullopt;
    return pid;
}

// The target of /proc/PID/exe in `ziel`; empty when unreadable.
std::string_view programmPfad(int procFd, const char* pid, char (&ziel)[PATH_MAX])
{
    char pfad[NAME_MAX + 8];
    snprintf(pfad, sizeof pfad, "%s/exe", pid);
    const ssize_t laenge = readlinkat(procFd, pfad, ziel, sizeof ziel);
    if (laenge <= 0 || static_cast<std::size_t>(laenge) >= sizeof ziel)
        return {};
    return std::string_view(ziel, static_cast<std::size_t>(laenge));
}

std::size_t kennzahl(std::string_view programm)
{
    return programm.empty() ? 0 : std::hash<std::string_view>{}(programm) | 1;
}

}  // namespace

Prozesstabelle::~Prozesstabelle()
{
    if (ladung_ >= 0)
        close(ladung_);
    if (proc_)
        closedir(proc_);
}

// /proc shows the processes of the namespace that mounted it, the last id handed out is
// that of ours: only where they are the same namespace does the one tell of the other.
bool Prozesstabelle::procIstUnseres()
{
    char ziel[32];
    const ssize_t laenge = readlink("/proc/self", ziel, sizeof ziel);
    pid_t pid = 0;
    return laenge > 0 && std::from_chars(ziel, ziel + laenge, pid).ptr == ziel + laenge && pid == getpid();
}

// The name comes from /proc/PID/comm, the short name pgrep -x compares with; the user
// from the owner of /proc/PID, which is the process's effective user (also for one
// that forbids being looked into, whose files inside are handed to root). Reading the
// executable's link costs a check of ours by the kernel, so other users' processes are
// passed over before it.
bool Prozesstabelle::ansehen(int procFd, const char* pid, Eintrag& eintrag) const
{
    static constexpr std::string_view macos = "/Contents/MacOS/";

    struct stat info {};
    if (fstatat(procFd, pid, &info, 0) != 0)
        return false;
    eintrag.kennung = info.st_ino;
    eintrag.besitzer = info.st_uid;
    eintrag.eigen = info.st_uid == ich_;
    eintrag.laenge = 0;
    eintrag.programm = 0;
    eintrag.bundle.clear();
    if (!eintrag.eigen)
        return true;

    char pfad[NAME_MAX + 8];
    char comm[nameLaenge + 2];
    snprintf(pfad, sizeof pfad, "%s/comm", pid);
    const ssize_t gelesen = lesen(procFd, pfad, comm, sizeof comm);
    if (gelesen <= 0)
        return false;
    std::size_t laenge = static_cast<std::size_t>(gelesen);
    if (comm[laenge - 1] == '\n')
        --laenge;
    laenge = std::min(laenge, nameLaenge);
    std::memcpy(eintrag.name, comm, laenge);
    eintrag.laenge = static_cast<std::uint8_t>(laenge);

    // A zombie, a kernel thread and a process that forbids being looked into have no
    // executable to read: they lie in no bundle.
    char ziel[PATH_MAX];
    const std::string_view exe = programmPfad(procFd, pid, ziel);
    eintrag.programm = kennzahl(exe);
    // The innermost bundle is the application: a helper shipped inside another
    // bundle's folder runs as its own application. The kernel's " (deleted)" mark
    // of a replaced program comes after the last slash and so never reaches the bundle.
    const std::size_t stelle = exe.rfind(macos);
    if (stelle != std::string_view::npos && stelle != 0)
        eintrag.bundle = QFile::decodeName(QByteArray(exe.data(), static_cast<qsizetype>(stelle)));
    return true;
}

// At most two system calls and no file opened: the directory (another process under the
// same id has another) and its owner, and of ours the executable.
Prozesstabelle::Befund Prozesstabelle::vergleichen(int procFd, const char* pid, const Eintrag& eintrag)
{
    struct stat info {};
    if (fstatat(procFd, pid, &info, 0) != 0)
        return Befund::fort;
    if (info.st_ino != eintrag.kennung || info.st_uid != eintrag.besitzer)
        return Befund::veraendert;
    char ziel[PATH_MAX];
    return eintrag.eigen && kennzahl(programmPfad(procFd, pid, ziel)) != eintrag.programm ? Befund::veraendert
                                                                                          : Befund::gleich;
}

// The ids of /proc's processes from `ab` on (0: all of them), in the order it lists
// them. The kernel places a process's entry at its id plus a fixed amount, so a listing
// may begin at any id; a whole listing learns the amount and checks it on every entry,
// one that begins later checks it on every entry but the first (the position sought
// may belong to an id no process has).
bool Prozesstabelle::auflisten(DIR* proc, pid_t ab)
{
    gelistet_.clear();
    if (ab > 0) {
        if (!versatz_ || !versatzGilt_)
            return false;
        seekdir(proc, *versatz_ + ab);
    } else {
        rewinddir(proc);
    }
    bool erster = true;
    while (true) {
        const long stelle = telldir(proc);
        const dirent* d = readdir(proc);
        if (!d)
            break;
        pid_t pid = 0;
        const char* const ende = d->d_name + std::strlen(d->d_name);
        const auto [rest, fehler] = std::from_chars(d->d_name, ende, pid);
        if (fehler != std::errc() || rest != ende || pid <= 0)
            continue;
        if (ab > 0) {
            if (pid < ab || (!erster && stelle - pid != *versatz_)) {
                versatzGilt_ = false;
                return false;
            }
        } else if (!versatz_) {
            versatz_ = stelle - pid;
        } else if (stelle - pid != *versatz_) {
            versatzGilt_ = false;
        }
        erster = false;
        gelistet_.push_back({pid, d->d_ino});
    }
    return true;
}

// Each of `namen` as the kernel keeps a name; one longer than it keeps as the empty name,
// which no process carries.
std::vector<QByteArray> Prozesstabelle::gesuchteNamen(const QStringList& namen)
{
    std::vector<QByteArray> gesucht;
    gesucht.reserve(static_cast<std::size_t>(namen.size()));
    for (const QString& name : namen) {
        QByteArray roh = QFile::encodeName(name);
        if (static_cast<std::size_t>(roh.size()) > nameLaenge)
            roh.clear();
        gesucht.push_back(std::move(roh));
    }
    return gesucht;
}

bool Prozesstabelle::traegt(const Eintrag& e, const QByteArray& name)
{
    return !name.isEmpty()
           && std::string_view(e.name, e.laenge)
                  == std::string_view(name.constData(), static_cast<std::size_t>(name.size()));
}

pid_t Prozesstabelle::listen()
{
    // Listing /proc is most of what a pass costs, and the ids are handed out in rising
    // order: with none handed out since the pass before last no process can have
    // started, otherwise the new ones have the ids from there on. A lower id than at
    // the last pass means the ids wrapped around, and all of /proc is listed.
    const std::optional<pid_t> vergeben = ladung_ >= 0 ? letzteVergebene(ladung_) : std::nullopt;
    const bool folgt = vergeben && vergeben_ && ab_ && *vergeben >= *vergeben_ && durchgang_ % umlauf != 0;
    pid_t von = 0;  // the processes from this id on are those of the listing
    if (folgt && *vergeben < *ab_)
        von = std::numeric_limits<pid_t>::max();
    else if (folgt && auflisten(proc_, *ab_))
        von = *ab_;
    if (von == 0)
        auflisten(proc_, 0);
    ab_ = vergeben && vergeben_ && *vergeben >= *vergeben_ ? std::optional<pid_t>(*vergeben_ + 1) : std::nullopt;
    vergeben_ = vergeben;
    return von;
}

template <typename Pruefen>
void Prozesstabelle::nachfuehren(pid_t von, Pruefen&& pruefen)
{
    const auto grenze = std::lower_bound(eintraege_.begin(), eintraege_.end(), von,
                                         [](const Eintrag& e, pid_t pid) { return e.pid < pid; });
    vorige_.assign(std::make_move_iterator(grenze), std::make_move_iterator(eintraege_.end()));
    eintraege_.erase(grenze, eintraege_.end());
    std::erase_if(eintraege_, [&](Eintrag& eintrag) { return !pruefen(eintrag, true); });
    if (von != std::numeric_limits<pid_t>::max()) {
        // The ids come in ascending order, so the last pass is walked alongside; one out
        // of order is only looked at as new.
        auto alt = vorige_.begin();
        for (const Gelistet& gelistet : gelistet_) {
            while (alt != vorige_.end() && alt->pid < gelistet.pid)
                ++alt;
            const bool bekannt = alt != vorige_.end() && alt->pid == gelistet.pid && alt->kennung == gelistet.kennung;
            Eintrag eintrag;
            if (bekannt) {
                eintrag = std::move(*alt);
            } else {
                eintrag.pid = gelistet.pid;
                eintrag.kennung = gelistet.kennung;
            }
            if (pruefen(eintrag, bekannt))
                eintraege_.push_back(std::move(eintrag));
        }
    }
    vorige_.clear();
}

void Prozesstabelle::zaehlen(const std::vector<QByteArray>& gesucht, Prozessblick& blick) const
{
    for (const Eintrag& eintrag : eintraege_) {
        if (!eintrag.eigen)
            continue;
        if (!eintrag.bundle.isEmpty())
            blick.orte << eintrag.bundle;
        for (std::size_t i = 0; i < gesucht.size(); ++i) {
            if (traegt(eintrag, gesucht[i]))
                ++blick.zahlen[static_cast<qsizetype>(i)];
        }
    }
}

// One pass over /proc for all names and the bundles, so the answers of one step belong
// to one moment. A name longer than the kernel keeps never matches, as pgrep -x finds
// nothing for it.
Prozessblick Prozesstabelle::blick(const QStringList& namen)
{
    Prozessblick blick;
    blick.zahlen = QList<int>(namen.size(), 0);
    const std::vector<QByteArray> gesucht = gesuchteNamen(namen);
    const auto traegtGesuchtenNamen = [&](const Eintrag& e) {
        return std::any_of(gesucht.begin(), gesucht.end(), [&](const QByteArray& name) { return traegt(e, name); });
    };

    // /proc and its loadavg stay open from pass to pass: each pass reads them anew.
    if (!proc_)
        proc_ = opendir("/proc");
    if (!proc_)
        return blick;
    const int procFd = dirfd(proc_);
    if (eigenesProc_ && ladung_ < 0)
        ladung_ = openat(procFd, "loadavg", O_RDONLY | O_CLOEXEC);
    ++durchgang_;
    const pid_t reihe = static_cast<pid_t>(durchgang_ % umlauf);
    // What was seen and may change: a new process once more, a slice of all of them each
    // pass, and what the answers hang on every pass. False: the process is gone. The id
    // is written out only for the few that are looked at.
    char nummer[16];
    const auto pruefen = [&](Eintrag& eintrag, bool bekannt) {
        const auto text = [&] {
            snprintf(nummer, sizeof nummer, "%d", static_cast<int>(eintrag.pid));
            return nummer;
        };
        bool genauer = !bekannt || (eintrag.eigen && (!eintrag.bundle.isEmpty() || traegtGesuchtenNamen(eintrag)));
        if (!genauer && (eintrag.nochmals || eintrag.pid % umlauf == reihe)) {
            // A process seen once more is most often one that came and went already.
            const Befund befund = vergleichen(procFd, text(), eintrag);
            if (befund == Befund::fort)
                return false;
            genauer = befund == Befund::veraendert;
        }
        eintrag.nochmals = !bekannt;
        return !genauer || ansehen(procFd, text(), eintrag);
    };

    nachfuehren(listen(), pruefen);
    zaehlen(gesucht, blick);
    return blick;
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
