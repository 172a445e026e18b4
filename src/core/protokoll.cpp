#include "core/protokoll.h"

#include "core/konstanten.h"

#include <QDateTime>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// O_APPEND keeps lines of other processes whole; the lock also keeps a line whole
// when the kernel accepts only part of it and the rest needs a second write. It also
// covers taking the time, so the stamps in the file never run backwards.
std::mutex sperre;

// Only a regular file takes the log, also behind a symlink. Opening a FIFO without a
// reader waits for one for ever, writing to one whose reader left ends the process, and
// a device is not ours to write to: each would stop the agent. A path that is no regular
// file is never opened (opening some devices acts already); O_NONBLOCK and the check on
// the descriptor cover a FIFO swapped in between. Gives the descriptor and what
// fstat says of it, or -1.
int oeffnen(const QByteArray& pfad, struct stat& info)
{
    if (::stat(pfad.constData(), &info) == 0 && !S_ISREG(info.st_mode))
        return -1;
    const int fd = ::open(pfad.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Moves the full log `fd` to "<pfad>.1" and gives a new one at `pfad`; each file holds
// whole lines, since this happens only between two. Another process of ours (a second
// start, image mode) may be at the same point: only the one holding the file's lock moves
// it, and only while the name still names the file it has open, so two never move a file
// each and lose the older part. The lock is only tried, never waited for; whoever does
// not get it writes on into the file the other is moving.
int ablegen(const QByteArray& pfad, int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return fd;
    struct stat offen {};
    struct stat benannt {};
    const bool dieselbe = ::fstat(fd, &offen) == 0 && ::stat(pfad.constData(), &benannt) == 0
                          && offen.st_dev == benannt.st_dev && offen.st_ino == benannt.st_ino;
    if (!dieselbe) {
        ::close(fd);
        return oeffnen(pfad, benannt);
    }
    // rename replaces a symlink, a FIFO or a file at the older place, never what a link
    // points to.
    if (::rename(pfad.constData(), (pfad + ".1").constData()) == 0) {
        ::close(fd);
        return oeffnen(pfad, benannt);
    }
    // Where it cannot (a folder stands there), the log starts again empty rather than
    // grow without end; failing that, the line goes after the rest.
    [[maybe_unused]] const int geleert = ::ftruncate(fd, 0);
    ::flock(fd, LOCK_UN);
    return fd;
}

void anhaengen(const QByteArray& pfad, const QByteArray& zeile)
{
    struct stat info {};
    int fd = oeffnen(pfad, info);
    if (fd >= 0 && info.st_size > 0 && info.st_size + zeile.size() > protokollGrenze)
        fd = ablegen(pfad, fd);
    if (fd < 0)
        return;
    const char* rest = zeile.constData();
    qsizetype offen = zeile.size();
    while (offen > 0) {
        const ssize_t geschrieben = ::write(fd, rest, static_cast<size_t>(offen));
        if (geschrieben < 0 && errno == EINTR)
            continue;
        if (geschrieben <= 0)
            break;
        rest += geschrieben;
        offen -= geschrieben;
    }
    ::close(fd);
}

// A message holds names and texts from outside (a device name, the Cloud's words);
// a line break among them would forge a line of its own. Control characters are
// written as escapes instead, so one call is always one line. C1 controls count too:
// some viewers break lines at U+0085.
QString maskiert(const QString& meldung)
{
    QString ergebnis;
    ergebnis.reserve(meldung.size());
    for (const QChar c : meldung) {
        const char16_t u = c.unicode();
        if (u == u'\n')
            ergebnis += QLatin1String("\\n");
        else if (u == u'\r')
            ergebnis += QLatin1String("\\r");
        else if (u == u'\t')
            ergebnis += QLatin1String("\\t");
        else if (u < 0x20 || (u >= 0x7f && u <= 0x9f))
            ergebnis += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else
            ergebnis += c;
    }
    return ergebnis;
}

}  // namespace

void protokoll(const QString& meldung)
{
    const QByteArray pfad = QFile::encodeName(appOrdner() + QStringLiteral("kistenweg.log"));
    const std::lock_guard<std::mutex> halten(sperre);
    const QString zeile = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                          + QStringLiteral("  ") + maskiert(meldung) + u'\n';
    anhaengen(pfad, zeile.toUtf8());
}
