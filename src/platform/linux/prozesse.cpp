#include "platform/linux/prozesse.h"

#include "platform/bundleinfo.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <string_view>
#include <sys/stat.h>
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
    const QString programm = macosOrdner + QLatin1Char('/') + name;
    const QFileInfo datei(programm);
    if (!datei.isFile())
        return QStringLiteral("Die Datei „") + programm + QStringLiteral("“ fehlt.");
    // The common refusal gets a German sentence; rarer ones keep the system's words.
    if (!datei.isExecutable())
        return QStringLiteral("Die Datei „") + programm + QStringLiteral("“ ist nicht ausführbar.");

    QProcess start;
    start.setProgram(programm);
    start.setWorkingDirectory(macosOrdner);
    if (!start.startDetached())
        return start.errorString();
    return {};
}
