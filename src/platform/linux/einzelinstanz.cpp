#include "platform/einzelinstanz.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray wiederoeffnen = QByteArrayLiteral("reopen\n");
// A wish is one short line; anything longer is no wish of ours.
constexpr qsizetype hoechstensBytes = 64;
// A running agent accepts at once (the kernel queues the connection even while its
// main thread is busy); the wait only bounds a stuck one.
constexpr int wartezeitMs = 3000;

// A folder only we can enter: ours, a real directory, closed to everyone else.
bool privat(const QString& ordner)
{
    struct stat info {};
    return lstat(QFile::encodeName(ordner).constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid()
           && (info.st_mode & 077) == 0;
}

// $XDG_RUNTIME_DIR, which the session makes private to the user; without it a folder
// of our own in the temporary folder, made private here, since any user may have put
// a name there first. Empty when neither is private.
QString laufzeitOrdner()
{
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg) && privat(xdg))
        return xdg;
    const QString eigener = QDir::tempPath() + QStringLiteral("/kistenweg-") + QString::number(geteuid());
    mkdir(QFile::encodeName(eigener).constData(), 0700);
    return privat(eigener) ? eigener : QString();
}

// Holds the lock file's lock while a start looks for the agent and, finding none,
// starts listening: of two starts at the same moment the second looks only after
// the first listens.
class Sperre {
public:
    explicit Sperre(const QString& datei)
        : fd_(open(QFile::encodeName(datei).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600))
    {
        if (fd_ < 0)
            return;
        while (flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    ~Sperre()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Sperre(const Sperre&) = delete;
    Sperre& operator=(const Sperre&) = delete;

    bool gehalten() const { return fd_ >= 0; }

private:
    int fd_;
};

}  // namespace

struct Einzelinstanz::Innen {
    QString ordner;
    QLocalServer server;
    std::function<void()> handler;

    void annehmen()
    {
        while (QLocalSocket* anrufer = server.nextPendingConnection()) {
            QObject::connect(anrufer, &QLocalSocket::disconnected, anrufer, &QObject::deleteLater);
            QObject::connect(anrufer, &QLocalSocket::readyRead, anrufer, [this, anrufer] { lesen(anrufer); });
            lesen(anrufer);
        }
    }

    void lesen(QLocalSocket* anrufer)
    {
        if (anrufer->bytesAvailable() < wiederoeffnen.size() && anrufer->state() == QLocalSocket::ConnectedState)
            return;
        const QByteArray wunsch = anrufer->read(hoechstensBytes);
        anrufer->abort();
        if (wunsch == wiederoeffnen && handler)
            handler();
    }
};

Einzelinstanz::Einzelinstanz(QString ordner) : innen_(std::make_unique<Innen>())
{
    innen_->ordner = ordner.isEmpty() ? laufzeitOrdner() : std::move(ordner);
    QObject::connect(&innen_->server, &QLocalServer::newConnection, &innen_->server,
                     [innen = innen_.get()] { innen->annehmen(); });
}

Einzelinstanz::~Einzelinstanz() = default;

bool Einzelinstanz::nehmen(Wunsch wunsch)
{
    if (innen_->ordner.isEmpty())
        return true;
    const Sperre sperre(innen_->ordner + QStringLiteral("/kistenweg.lock"));
    if (!sperre.gehalten())
        return true;
    const QString name = innen_->ordner + QStringLiteral("/kistenweg.sock");

    QLocalSocket agent;
    agent.connectToServer(name);
    if (agent.waitForConnected(wartezeitMs)) {
        if (wunsch == Wunsch::Wiederoeffnen) {
            agent.write(wiederoeffnen);
            agent.waitForBytesWritten(wartezeitMs);
        }
        agent.disconnectFromServer();
        return false;
    }
    // Only a socket nobody listens on (an agent that crashed) or none at all is taken
    // over; one that does not answer in time belongs to a stuck agent that still runs.
    if (agent.error() != QLocalSocket::ServerNotFoundError && agent.error() != QLocalSocket::ConnectionRefusedError)
        return false;
    QLocalServer::removeServer(name);
    innen_->server.setSocketOptions(QLocalServer::UserAccessOption);
    innen_->server.listen(name);
    return true;
}

void Einzelinstanz::beimWiederoeffnen(std::function<void()> handler)
{
    innen_->handler = std::move(handler);
}
