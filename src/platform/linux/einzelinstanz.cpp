#include "platform/einzelinstanz.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

const QByteArray wiederoeffnen = QByteArrayLiteral("reopen\n");
// A wish is one short line; anything longer is no wish of ours.
constexpr qsizetype hoechstensBytes = 64;
// A running agent accepts at once (the kernel queues the connection even while its
// main thread is busy); the wait only bounds a stuck one. The same bound holds for a
// start that keeps the lock: it is stuck too, or an agent that is about to listen.
constexpr int wartezeitMs = 3000;
// A start writes its wish right after connecting. Every open connection costs the agent
// a descriptor, and without any left it cannot even create the pipes of a new thread:
// silent callers are dropped after the deadline, and the oldest beyond the cap at once.
constexpr int anruferFristMs = 3000;
constexpr int hoechstensAnrufer = 16;

QString fehlertext(int nummer)
{
    return QString::fromLocal8Bit(std::strerror(nummer));
}

// A folder only we can enter: ours, a real directory, closed to everyone else.
bool privat(const QString& ordner)
{
    struct stat info {};
    return lstat(QFile::encodeName(ordner).constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid()
           && (info.st_mode & 077) == 0;
}

// Our own folder, made when it is missing and closed again when it is ours and open
// (a restore from a backup opens it, say). Another user's folder, a symlink or a file in
// its place is left as it is.
bool eigenerOrdner(const QString& ordner)
{
    const QByteArray pfad = QFile::encodeName(ordner);
    mkdir(pfad.constData(), 0700);
    const int fd = open(pfad.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    const bool unserer = fstat(fd, &info) == 0 && info.st_uid == geteuid()
                         && ((info.st_mode & 077) == 0 || fchmod(fd, info.st_mode & 0700) == 0);
    close(fd);
    return unserer;
}

// Where the socket and the locks lie.
struct Ort {
    QString sperren;  // the folder of the locks
    QString socket;  // the socket's path; empty when none can be had, and `grund` says why
    QString grund;
};

// $XDG_RUNTIME_DIR, which the session makes private to the user; without it `eigener`, a
// folder of its own in our data folder, which lies in the user's home. A name in the temporary
// folder would not do: any other user can take it first, and every start would then
// find no place. The locks lie in the data folder then, so that they hold whatever state
// our folder is in.
Ort ortFinden(const QString& ordner, const QString& eigener)
{
    Ort ort;
    QString socketOrdner;
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!ordner.isEmpty()) {
        ort.sperren = socketOrdner = ordner;
    } else if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg) && privat(xdg)) {
        ort.sperren = socketOrdner = xdg;
    } else {
        ort.sperren = QFileInfo(eigener).absolutePath();
        if (!eigenerOrdner(eigener)) {
            ort.grund = eigener + QStringLiteral(" ist kein Ordner, der nur diesem Benutzer gehört");
            return ort;
        }
        socketOrdner = eigener;
    }
    const QString socket = socketOrdner + QStringLiteral("/kistenweg.sock");
    if (QFile::encodeName(socket).size() >= qsizetype(sizeof(sockaddr_un::sun_path)))
        ort.grund = socket + QStringLiteral(" ist länger, als eine Socket-Adresse fasst");
    else
        ort.socket = socket;
    return ort;
}

// Holds the lock file's lock while a start looks for the agent and, finding none,
// starts listening: of two starts at the same moment the second looks only after
// the first listens.
class Sperre {
public:
    enum class Stand { Gehalten, Belegt, Fehlt };

    explicit Sperre(const QString& datei)
        : fd_(open(QFile::encodeName(datei).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600))
    {
        if (fd_ < 0) {
            fehler_ = errno;
            return;
        }
        // Polled, not waited on: a start that keeps the lock must not keep every
        // later start waiting with it.
        const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(wartezeitMs);
        while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK && std::chrono::steady_clock::now() < ende) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            if (errno == EINTR)
                continue;
            stand_ = errno == EWOULDBLOCK ? Stand::Belegt : Stand::Fehlt;
            fehler_ = errno;
            return;
        }
        stand_ = Stand::Gehalten;
    }
    ~Sperre()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Sperre(const Sperre&) = delete;
    Sperre& operator=(const Sperre&) = delete;

    Stand stand() const { return stand_; }
    int fehler() const { return fehler_; }

private:
    int fd_;
    Stand stand_ = Stand::Fehlt;
    int fehler_ = 0;
};

}  // namespace

struct Einzelinstanz::Innen {
    Ort ort;
    int lebenslang = -1;  // the lock the agent holds for its life
    std::function<void(const QString&)> protokoll;
    QLocalServer server;
    std::function<void()> handler;
    QList<QLocalSocket*> offen;  // oldest first

    // Hands the wish to the agent listening on the socket: the start ends then, as it
    // does when a stuck agent holds the socket. None when nobody listens.
    std::optional<Ergebnis> agentFragen(Wunsch wunsch)
    {
        if (ort.socket.isEmpty())
            return std::nullopt;
        QLocalSocket agent;
        agent.connectToServer(ort.socket);
        if (agent.waitForConnected(wartezeitMs)) {
            if (wunsch == Wunsch::Wiederoeffnen) {
                agent.write(wiederoeffnen);
                agent.waitForBytesWritten(wartezeitMs);
            }
            agent.disconnectFromServer();
            return Ergebnis::Beenden;
        }
        // Only a socket nobody listens on (an agent that crashed) or none at all is taken
        // over; one that does not answer in time belongs to a stuck agent that still runs.
        if (agent.error() != QLocalSocket::ServerNotFoundError
            && agent.error() != QLocalSocket::ConnectionRefusedError) {
            protokoll(QStringLiteral("Start beendet: das laufende kistenweg nimmt in ")
                      + QString::number(wartezeitMs / 1000) + QStringLiteral(" s nicht an (") + agent.errorString()
                      + QStringLiteral(")"));
            return Ergebnis::Beenden;
        }
        return std::nullopt;
    }

    // Nobody answers on the socket, but an agent may run that has none: the kernel
    // drops its lock only when it ends, however it ends. None when this start holds it
    // now, or no lock can be had and it runs as an agent of its own.
    std::optional<Ergebnis> lebenslangHalten()
    {
        const QString laeuft = ort.sperren + QStringLiteral("/kistenweg.laeuft");
        lebenslang =
            open(QFile::encodeName(laeuft).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
        if (lebenslang < 0) {
            protokoll(QStringLiteral("kein Einzelbetrieb: ") + laeuft + QStringLiteral(" – ") + fehlertext(errno));
        } else if (flock(lebenslang, LOCK_EX | LOCK_NB) != 0) {
            const int fehler = errno;
            close(std::exchange(lebenslang, -1));
            if (fehler == EWOULDBLOCK) {
                protokoll(QStringLiteral("Start beendet: kistenweg läuft schon (es hält ") + laeuft
                          + QStringLiteral("), ohne Socket für weitere Starts"));
                return Ergebnis::Unerreichbar;
            }
            protokoll(QStringLiteral("kein Einzelbetrieb: ") + laeuft + QStringLiteral(" – ") + fehlertext(fehler));
        }
        return std::nullopt;
    }

    // The socket later starts hand their wish to, where one can be had.
    void lauschen()
    {
        if (ort.socket.isEmpty()) {
            protokoll(QStringLiteral("kein Socket für weitere Starts: ") + ort.grund);
            return;
        }
        QLocalServer::removeServer(ort.socket);
        server.setSocketOptions(QLocalServer::UserAccessOption);
        if (!server.listen(ort.socket))
            protokoll(QStringLiteral("kein Socket für weitere Starts: ") + ort.socket + QStringLiteral(" – ")
                      + server.errorString());
    }

    void annehmen()
    {
        while (QLocalSocket* neu = server.nextPendingConnection()) {
            // The oldest goes: a start that is about to write gets its turn even while a
            // flood of silent callers goes on.
            if (offen.size() >= hoechstensAnrufer) {
                QLocalSocket* alt = offen.takeFirst();
                alt->abort();
                alt->deleteLater();
            }
            offen.append(neu);
            QObject::connect(neu, &QObject::destroyed, &server, [this, neu] { offen.removeOne(neu); });
            QObject::connect(neu, &QLocalSocket::disconnected, neu, &QObject::deleteLater);
            QObject::connect(neu, &QLocalSocket::readyRead, neu, [this, neu] { lesen(neu); });
            QTimer::singleShot(anruferFristMs, neu, [neu] {
                neu->abort();
                neu->deleteLater();
            });
            // What waits beyond a wish stays with the kernel until the connection goes.
            neu->setReadBufferSize(hoechstensBytes);
            lesen(neu);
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

Einzelinstanz::Einzelinstanz(QString ordner, QString ersatz, std::function<void(const QString&)> protokollieren)
    : innen_(std::make_unique<Innen>())
{
    innen_->protokoll = std::move(protokollieren);
    innen_->ort = ortFinden(ordner, ersatz);
    QObject::connect(&innen_->server, &QLocalServer::newConnection, &innen_->server,
                     [innen = innen_.get()] { innen->annehmen(); });
}

Einzelinstanz::~Einzelinstanz()
{
    if (innen_->lebenslang >= 0)
        close(innen_->lebenslang);
}

Einzelinstanz::Ergebnis Einzelinstanz::nehmen(Wunsch wunsch)
{
    const auto& protokoll = innen_->protokoll;
    const Ort& ort = innen_->ort;
    const QString sperrdatei = ort.sperren + QStringLiteral("/kistenweg.lock");
    const Sperre sperre(sperrdatei);
    if (sperre.stand() == Sperre::Stand::Belegt) {
        protokoll(QStringLiteral("Start beendet: ein anderer Start hält ") + sperrdatei + QStringLiteral(" länger als ")
                  + QString::number(wartezeitMs / 1000) + QStringLiteral(" s"));
        return Ergebnis::Beenden;
    }
    if (sperre.stand() == Sperre::Stand::Fehlt) {
        protokoll(QStringLiteral("kein Einzelbetrieb: ") + sperrdatei + QStringLiteral(" – ")
                  + fehlertext(sperre.fehler()));
        return Ergebnis::Agent;
    }
    if (const std::optional<Ergebnis> beantwortet = innen_->agentFragen(wunsch))
        return *beantwortet;
    if (const std::optional<Ergebnis> gehalten = innen_->lebenslangHalten())
        return *gehalten;
    innen_->lauschen();
    return Ergebnis::Agent;
}

void Einzelinstanz::beimWiederoeffnen(std::function<void()> handler)
{
    innen_->handler = std::move(handler);
}
