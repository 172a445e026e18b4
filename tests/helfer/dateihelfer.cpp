// A child process for the file tests.
//   dateihelfer konto <datei>      loads the account as an ordinary user (a test run
//                                  as root drops to uid 65534 first) and prints the result
//   dateihelfer speichern <datei>  saves the settings in an endless loop, alternating two
//                                  states, and says "bereit" after the first save; the
//                                  test kills it at a random moment
//   dateihelfer voll <ordner> <datei> <inhalt> <auftrag>
//                                  mounts a small file system of its own at <ordner> (in
//                                  a mount namespace of its own, so nobody else sees it),
//                                  writes <inhalt> to <ordner>/<datei>, fills the rest,
//                                  runs <auftrag> (einstellungen, einschalten, nachziehen,
//                                  bild) on that file and prints, as JSON, what it returned,
//                                  the file's content, the folder's files and the login
//                                  start's state. Ends with 4 where it may not mount.
#include "core/anmeldestart.h"
#include "core/dateischreiben.h"
#include "core/einstellungen.h"
#include "core/konto.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

constexpr uid_t niemand = 65534;

// Before Qt starts any thread: setuid on one thread changes the whole process.
bool alsNiemand()
{
    if (::geteuid() != 0)
        return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(niemand) == 0 && ::setuid(niemand) == 0 && ::geteuid() == niemand
           && ::setuid(0) != 0;
}

int kontoLaden(const QString& datei)
{
    const auto ergebnis = Konto::ladenAus(datei);
    if (const auto* fehler = std::get_if<Kontofehler>(&ergebnis))
        std::fputs(fehler->beschreibung.toUtf8().constData(), stdout);
    else
        std::fputs("geladen", stdout);
    return 0;
}

[[noreturn]] void endlosSpeichern(const QString& datei)
{
    Einstellungen einstellungen(datei);
    for (long runde = 0;; ++runde) {
        einstellungen.autostart = runde % 2 == 0;
        einstellungen.version = einstellungen.autostart ? QStringLiteral("neu") : QStringLiteral("alt");
        einstellungen.speichern();
        if (runde == 0) {
            std::fputs("bereit\n", stdout);
            std::fflush(stdout);
        }
    }
}

// Before Qt starts any thread, as for setuid. A namespace of its own takes the file
// system with it when the helper ends.
bool einhaengen(const char* ordner)
{
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mount("kistenweg-voll", ordner, "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") != 0) {
        std::printf("Einhängen nicht erlaubt: %s\n", std::strerror(errno));
        return false;
    }
    return true;
}

// Writes until the file system refuses the next byte.
bool fuellen(const QString& ordner)
{
    const int fd = ::open(QFile::encodeName(ordner + QStringLiteral("/fueller")).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'f');
    for (;;) {
        const ssize_t n = ::write(fd, block.constData(), size_t(block.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
    }
    const bool voll = errno == ENOSPC;
    ::close(fd);
    return voll;
}

int vollAusfuehren(const QString& ordner, const QString& name, const QByteArray& inhalt, const QString& auftrag)
{
    const QString datei = ordner + u'/' + name;
    if (!QDir().mkpath(QFileInfo(datei).absolutePath()))
        return 5;
    QFile f(datei);
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size() || !f.flush())
        return 5;
    f.close();
    if (!fuellen(ordner))
        return 5;

    std::optional<QString> ergebnis;
    if (auftrag == QLatin1String("einstellungen")) {
        Einstellungen einstellungen(datei);
        einstellungen.autostart = !einstellungen.autostart;
        einstellungen.version = QStringLiteral("7.1.3");
        ergebnis = einstellungen.speichern();
    } else if (auftrag == QLatin1String("einschalten")) {
        ergebnis = Anmeldestart::setzen(true);
    } else if (auftrag == QLatin1String("nachziehen")) {
        Anmeldestart::nachziehen();
    } else if (auftrag == QLatin1String("bild")) {
        ergebnis = ganzSchreiben(datei, QByteArray(8192, 'p'));
    } else {
        return 2;
    }

    QJsonArray dateien;
    QDirIterator alle(ordner, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (alle.hasNext())
        dateien.append(QDir(ordner).relativeFilePath(alle.next()));
    QFile danach(datei);
    danach.open(QIODevice::ReadOnly);
    const QJsonObject bericht{{"ergebnis", ergebnis.value_or(QString())},
                              {"inhalt", QString::fromUtf8(danach.readAll())},
                              {"dateien", dateien},
                              {"an", Anmeldestart::an()}};
    std::fputs(QJsonDocument(bericht).toJson(QJsonDocument::Compact).constData(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 6 && std::strcmp(argv[1], "voll") == 0) {
        if (!einhaengen(argv[2]))
            return 4;
        QCoreApplication app(argc, argv);
        return vollAusfuehren(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]), QByteArray(argv[4]),
                              QString::fromUtf8(argv[5]));
    }
    if (argc != 3)
        return 2;
    const bool konto = std::strcmp(argv[1], "konto") == 0;
    if (konto && !alsNiemand())
        return 3;
    QCoreApplication app(argc, argv);
    const QString datei = QString::fromLocal8Bit(argv[2]);
    if (konto)
        return kontoLaden(datei);
    if (std::strcmp(argv[1], "speichern") == 0)
        endlosSpeichern(datei);
    return 2;
}
