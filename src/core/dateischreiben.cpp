#include "core/dateischreiben.h"

#include "core/dateilesen.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

}  // namespace

std::optional<QString> ganzSchreiben(const QString& pfad, const QByteArray& daten)
{
    const QByteArray name = QFile::encodeName(pfad);
    // In place, not through a temporary file and a rename: the path may name a device
    // (/dev/stdout, /dev/full), which a rename would replace.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0)
        return schreibgrund(errno);
    const char* rest = daten.constData();
    qsizetype offen = daten.size();
    int fehler = 0;
    while (offen > 0 && fehler == 0) {
        const ssize_t geschrieben = ::write(fd, rest, size_t(offen));
        if (geschrieben < 0 && errno == EINTR)
            continue;
        if (geschrieben < 0) {
            fehler = errno;
            break;
        }
        rest += geschrieben;
        offen -= geschrieben;
    }
    struct stat info {};
    const bool gewoehnlich = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (::close(fd) != 0 && fehler == 0 && errno != EINTR)
        fehler = errno;
    if (fehler == 0)
        return std::nullopt;
    if (gewoehnlich)
        ::unlink(name.constData());
    return schreibgrund(fehler);
}
