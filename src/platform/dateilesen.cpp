/*
 * Reads a regular file whole into memory under a byte cap, or returns the reason it could not as a
 * Lesefehler. begrenztLesen tests the path with artPruefen, opens it, tests the open descriptor
 * the same way and then reads to the end of the file. Failed system calls become a Lesefehler
 * through ausFehlernummer. lesegrund turns the error into German words and is passed the cap
 * again, as the error does not carry it.
 */
#include "platform/dateilesen.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only Sonstiges keeps the number, since lesegrund picks its words by it.
Lesefehler ausFehlernummer(int nummer)
{
    switch (nummer) {
    case ENOENT:
        return {Lesefehler::Art::Fehlt};
    case EACCES:
    case EPERM:
        return {Lesefehler::Art::KeineBerechtigung};
    case EISDIR:
        return {Lesefehler::Art::Ordner};
    case ELOOP:
        return {Lesefehler::Art::Schleife};
    default:
        return {Lesefehler::Art::Sonstiges, nummer};
    }
}

// Checked before opening, so that a device is never opened at all, and again on the
// open descriptor, because the path may have been swapped in between.
std::optional<Lesefehler> artPruefen(const struct stat& info, qint64 grenze)
{
    if (S_ISDIR(info.st_mode))
        return Lesefehler{Lesefehler::Art::Ordner};
    if (!S_ISREG(info.st_mode))
        return Lesefehler{Lesefehler::Art::KeineDatei};
    // A file of exactly grenze bytes still passes.
    if (info.st_size > grenze)
        return Lesefehler{Lesefehler::Art::ZuGross};
    return std::nullopt;
}

// Closes the descriptor on every way out of begrenztLesen. Copying is off because two owners would
// close the same number twice.
class Deskriptor {
public:
    explicit Deskriptor(int fd) : fd_(fd) {}
    ~Deskriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Deskriptor(const Deskriptor&) = delete;
    Deskriptor& operator=(const Deskriptor&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::variant<QByteArray, Lesefehler> begrenztLesen(const QString& pfad, qint64 grenze)
{
    const QByteArray name = QFile::encodeName(pfad);
    struct stat info {};
    // stat follows symlinks, so a link is judged by its target and a dangling one counts as Fehlt.
    if (::stat(name.constData(), &info) != 0)
        return ausFehlernummer(errno);
    if (const auto fehler = artPruefen(info, grenze))
        return *fehler;

    // O_NONBLOCK: a FIFO swapped in after the check opens at once instead of waiting
    // for a writer; fstat then turns it away.
    const Deskriptor datei{::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
    if (datei.fd() < 0)
        return ausFehlernummer(errno);
    if (::fstat(datei.fd(), &info) != 0)
        return ausFehlernummer(errno);
    if (const auto fehler = artPruefen(info, grenze))
        return *fehler;

    // The file may grow while it is read; one byte past the cap tells.
    QByteArray inhalt(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    qsizetype gelesen = 0;
    for (;;) {
        // A file of 100 bytes starts with a buffer of 101 and ends without growing. If 101 bytes
        // do come, the next size is 2 * 101 + 4096 = 4298, or grenze + 1 when that is less.
        // Growing before the read also keeps the requested length above zero, so a result of 0 can
        // only mean the end of the file.
        if (gelesen == inhalt.size()) {
            if (gelesen > grenze)
                return Lesefehler{Lesefehler::Art::ZuGross};
            inhalt.resize(qsizetype(std::min<qint64>(grenze + 1, 2 * qint64(inhalt.size()) + 4096)));
        }
        const ssize_t n = ::read(datei.fd(), inhalt.data() + gelesen, size_t(inhalt.size() - gelesen));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return ausFehlernummer(errno);
        if (n == 0)
            break;
        gelesen += n;
    }
    if (gelesen > grenze)
        return Lesefehler{Lesefehler::Art::ZuGross};
    inhalt.truncate(gelesen);
    return inhalt;
}

QString lesegrund(const Lesefehler& fehler, qint64 grenze)
{
    switch (fehler.art) {
    case Lesefehler::Art::Fehlt:
        return QStringLiteral("sie fehlt");
    case Lesefehler::Art::KeineBerechtigung:
        return QStringLiteral("keine Berechtigung");
    case Lesefehler::Art::Ordner:
        return QStringLiteral("an ihrer Stelle steht ein Ordner");
    case Lesefehler::Art::KeineDatei:
        return QStringLiteral("sie ist keine gewöhnliche Datei");
    case Lesefehler::Art::ZuGross:
        // A cap of 16777216 is told as "16 MiB", one of 1000 as "1000 Bytes".
        if (grenze % (1024 * 1024) == 0)
            return QStringLiteral("sie ist größer als %1 MiB").arg(grenze / (1024 * 1024));
        return QStringLiteral("sie ist größer als %1 Bytes").arg(grenze);
    case Lesefehler::Art::Schleife:
        return QStringLiteral("ihre Verknüpfungen führen im Kreis");
    case Lesefehler::Art::Sonstiges:
        break;
    }
    // Only Sonstiges gets here; the other kinds have returned above.
    switch (fehler.fehlernummer) {
    case ENOTDIR:
        return QStringLiteral("ein Teil des Pfads ist kein Ordner");
    case ENAMETOOLONG:
        return QStringLiteral("der Pfad ist zu lang");
    case EIO:
        return QStringLiteral("Ein-/Ausgabefehler des Datenträgers");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("zu viele offene Dateien");
    case ENOMEM:
        return QStringLiteral("zu wenig Speicher");
    default:
        return QStringLiteral("unerwarteter Systemfehler Nr. %1").arg(fehler.fehlernummer);
    }
}
