#include "core/dateischreiben.h"

#include "platform/dateilesen.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A reader that takes nothing for this long has stopped reading.
constexpr int leserFristMs = 10000;

QString schreibgrund(int nummer)
{
    switch (nummer) {
    case ENOENT:
        return QStringLiteral("der Ordner fehlt");
    case EISDIR:
        return QStringLiteral("an dieser Stelle steht ein Ordner");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("kein Platz mehr auf dem Datenträger");
    case EACCES:
    case EPERM:
        return QStringLiteral("keine Berechtigung");
    case EROFS:
        return QStringLiteral("der Datenträger ist schreibgeschützt");
    default:
        // The rarer reasons read the same for writing as for reading.
        return lesegrund(Lesefehler{Lesefehler::Art::Sonstiges, nummer}, 0);
    }
}

// errno of the first write that failed, 0 when all of `daten` went out.
int allesSchreiben(int fd, const QByteArray& daten)
{
    const char* rest = daten.constData();
    qsizetype offen = daten.size();
    while (offen > 0) {
        const ssize_t geschrieben = ::write(fd, rest, size_t(offen));
        if (geschrieben < 0 && errno == EINTR)
            continue;
        if (geschrieben < 0)
            return errno;
        // A write that takes nothing without saying why would loop for ever.
        if (geschrieben == 0)
            return ENOSPC;
        rest += geschrieben;
        offen -= geschrieben;
    }
    return 0;
}

// A close that fails after the data went out can still mean it never reached the disk
// (NFS reports a full quota only here). EINTR leaves the descriptor closed on Linux.
int schliessen(int fd)
{
    return ::close(fd) != 0 && errno != EINTR ? errno : 0;
}

// The same pattern as a save cut off by a kill leaves, so the settings' clean-up
// recognises both.
QByteArray neuerName(const QByteArray& ziel)
{
    static constexpr char zeichen[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = ziel + '.';
    for (int i = 0; i < 6; ++i)
        name += zeichen[QRandomGenerator::system()->bounded(int(sizeof zeichen - 1))];
    return name;
}

// Once the rename is done the new content is in place; syncing the folder only makes
// the rename itself outlast a power cut, so its failure changes nothing for the caller.
void ordnerSynchronisieren(const QByteArray& ziel)
{
    const QByteArray ordner = QFile::encodeName(QFileInfo(QFile::decodeName(ziel)).absolutePath());
    const int fd = ::open(ordner.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

std::optional<QString> ueberNeueDatei(const QByteArray& ziel, const QByteArray& daten)
{
    struct stat alt {};
    const bool altDa = ::stat(ziel.constData(), &alt) == 0 && S_ISREG(alt.st_mode);
    QByteArray neu;
    int fd = -1;
    for (int versuch = 0; versuch < 16 && fd < 0; ++versuch) {
        neu = neuerName(ziel);
        fd = ::open(neu.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0644);
        if (fd < 0 && errno != EEXIST)
            return schreibgrund(errno);
    }
    if (fd < 0)
        return schreibgrund(EEXIST);
    int fehler = 0;
    if (altDa && ::fchmod(fd, alt.st_mode & 07777) != 0)
        fehler = errno;
    if (fehler == 0)
        fehler = allesSchreiben(fd, daten);
    if (fehler == 0 && ::fsync(fd) != 0)
        fehler = errno;
    const int beimSchliessen = schliessen(fd);
    if (fehler == 0)
        fehler = beimSchliessen;
    if (fehler == 0 && ::rename(neu.constData(), ziel.constData()) != 0)
        fehler = errno;
    if (fehler != 0) {
        ::unlink(neu.constData());
        return schreibgrund(fehler);
    }
    ordnerSynchronisieren(ziel);
    return std::nullopt;
}

// A device is opened without waiting (a line that waits for its carrier would hold
// the open), then written as a file.
std::optional<QString> anOrtSchreiben(const QByteArray& ziel, const QByteArray& daten)
{
    const int fd = ::open(ziel.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return schreibgrund(errno);
    const int fehler =
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ? errno : allesSchreiben(fd, daten);
    const int beimSchliessen = schliessen(fd);
    if (fehler != 0 || beimSchliessen != 0)
        return schreibgrund(fehler != 0 ? fehler : beimSchliessen);
    return std::nullopt;
}

// A FIFO is somebody's pipe (`--bild /dev/stdout | …` reaches one too): it is written
// where it is, never replaced. Opening it for writing waits until someone reads, and a
// write waits while the reader takes nothing: it is opened without waiting, so with
// nobody reading it fails at once, and each write waits a bounded time for room, and
// not past a signal (an end signal ends the program).
std::optional<QString> inFifoSchreiben(const QByteArray& ziel, const QByteArray& daten)
{
    const QString niemand = QStringLiteral("aus der FIFO an dieser Stelle liest niemand");
    const int fd = ::open(ziel.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENXIO ? niemand : schreibgrund(errno);
    const char* rest = daten.constData();
    qsizetype offen = daten.size();
    int fehler = 0;
    bool gelesen = true;
    while (offen > 0 && fehler == 0 && gelesen) {
        const ssize_t geschrieben = ::write(fd, rest, size_t(offen));
        if (geschrieben > 0) {
            rest += geschrieben;
            offen -= geschrieben;
        } else if (geschrieben < 0 && errno == EAGAIN) {
            pollfd platz{fd, POLLOUT, 0};
            const int bereit = ::poll(&platz, 1, leserFristMs);
            gelesen = bereit != 0;
            if (bereit < 0)
                fehler = errno;
        } else {
            fehler = geschrieben < 0 ? errno : ENOSPC;
        }
    }
    const int beimSchliessen = schliessen(fd);
    if (!gelesen)
        return niemand;
    if (fehler != 0 || beimSchliessen != 0)
        return schreibgrund(fehler != 0 ? fehler : beimSchliessen);
    return std::nullopt;
}

}  // namespace

std::optional<QString> ersetzen(const QString& pfad, const QByteArray& daten)
{
    return ueberNeueDatei(QFile::encodeName(pfad), daten);
}

std::optional<QString> ganzSchreiben(const QString& pfad, const QByteArray& daten)
{
    const QByteArray ziel = QFile::encodeName(pfad);
    struct stat info {};
    if (::stat(ziel.constData(), &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode))
        return ueberNeueDatei(ziel, daten);
    return S_ISFIFO(info.st_mode) ? inFifoSchreiben(ziel, daten) : anOrtSchreiben(ziel, daten);
}

std::optional<QString> entfernen(const QString& pfad)
{
    if (::unlink(QFile::encodeName(pfad).constData()) == 0 || errno == ENOENT || errno == ENOTDIR)
        return std::nullopt;
    return schreibgrund(errno);
}
