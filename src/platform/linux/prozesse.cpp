#include "platform/linux/prozesse.h"

#include "platform/bundleinfo.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// One pgrep under way: its process and the reading end of its output pipe.
struct Zaehlung {
    pid_t pid = -1;
    int ausgabe = -1;
};

// posix_spawn rather than QProcess: pgrep is started where a step of the flow waits for
// its answer, and a spawned child with one pipe costs far less than a QProcess with its
// notifiers. Both pipe ends are close-on-exec, so a pgrep started beside this one never
// holds this pipe open and the end of the output is seen as soon as this pgrep exits.
Zaehlung pgrepStarten(const QString& name)
{
    int rohr[2];
    if (pipe2(rohr, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_addopen(&aktionen, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&aktionen, rohr[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&aktionen, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    const QByteArray muster = QFile::encodeName(name);
    char programm[] = "/usr/bin/pgrep";
    char genau[] = "-x";
    char* argumente[] = {programm, genau, const_cast<char*>(muster.constData()), nullptr};
    pid_t pid = -1;
    const int fehler = posix_spawn(&pid, programm, &aktionen, nullptr, argumente, environ);
    posix_spawn_file_actions_destroy(&aktionen);
    close(rohr[1]);
    if (fehler != 0) {
        close(rohr[0]);
        return {};
    }
    return {pid, rohr[0]};
}

// Reads the output to its end, reaps the process and counts one line per process.
int pgrepAbwarten(const Zaehlung& zaehlung)
{
    if (zaehlung.pid < 0)
        return 0;
    QByteArray ausgabe;
    char puffer[4096];
    for (;;) {
        const ssize_t gelesen = read(zaehlung.ausgabe, puffer, sizeof puffer);
        if (gelesen > 0)
            ausgabe.append(puffer, gelesen);
        else if (gelesen == 0 || errno != EINTR)
            break;
    }
    close(zaehlung.ausgabe);
    while (waitpid(zaehlung.pid, nullptr, 0) < 0 && errno == EINTR) {
    }

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(ausgabe);
    if (utf8.hasError())
        return 0;
    return static_cast<int>(text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
}

}  // namespace

int Prozesse::pgrepAnzahl(const QString& name)
{
    return pgrepAbwarten(pgrepStarten(name));
}

QList<int> Prozesse::pgrepAnzahlen(const QStringList& namen)
{
    QList<Zaehlung> laufend;
    laufend.reserve(namen.size());
    for (const QString& name : namen)
        laufend.append(pgrepStarten(name));
    QList<int> zahlen;
    zahlen.reserve(laufend.size());
    for (const Zaehlung& zaehlung : laufend)
        zahlen.append(pgrepAbwarten(zaehlung));
    return zahlen;
}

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

}  // namespace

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
