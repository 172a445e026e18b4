/*
 * Accepts local socket connections in place of a D-Bus daemon and treats each by the state at that
 * moment. With a target set, a caller is joined to the real bus by verbinden(); otherwise it is
 * held, and antworten() plays the chosen greeting to it. weiterleiten() sets the target and joins
 * the held callers as well, after which their greeting handlers stand back because ziel_ is no
 * longer empty. Everything is driven by socket signals, so nothing moves unless the event loop
 * runs.
 */
#include "stummer_bus.h"

#include <QLocalSocket>
#include <QRandomGenerator>
#include <QTimer>
#include <memory>

StummerBus::StummerBus()
{
    if (ordner_.isValid())
        server_.listen(ordner_.filePath(QStringLiteral("bus")));
    QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
        // One newConnection signal may stand for several waiting callers, so the queue is drained.
        while (QLocalSocket* anrufer = server_.nextPendingConnection()) {
            ++angenommen_;
            if (!ziel_.isEmpty()) {
                verbinden(anrufer);
                continue;
            }
            // The server stays the socket's parent; the list holds guarded pointers, which turn
            // null if a socket is deleted meanwhile.
            gehalten_.append(anrufer);
            if (gruss_ != Gruss::Keiner)
                antworten(anrufer);
        }
    });
}

StummerBus::~StummerBus() = default;

QString StummerBus::adresse() const
{
    return server_.isListening() ? QStringLiteral("unix:path=") + server_.fullServerName() : QString();
}

void StummerBus::weiterleiten(const QString& ziel)
{
    // Takes the first address of a list and its path: "unix:path=/tmp/a,guid=1f;tcp:host=b" gives
    // "unix:path=/tmp/a,guid=1f", then "path=/tmp/a" and "guid=1f", and ziel_ becomes "/tmp/a".
    // Without a path part ziel_ stays as it was.
    const QString eintrag = ziel.section(u';', 0, 0);
    for (const QString& teil : eintrag.mid(eintrag.indexOf(u':') + 1).split(u',')) {
        if (teil.startsWith(QStringLiteral("path=")))
            ziel_ = teil.mid(5);
    }
    // The exchange empties the list before the loop, so a second call does not join the same
    // callers again.
    for (const QPointer<QLocalSocket>& anrufer : std::exchange(gehalten_, {})) {
        if (anrufer)
            verbinden(anrufer);
    }
}

namespace {

const QByteArray okZeile = QByteArrayLiteral("OK 0123456789abcdef0123456789abcdef\r\n");

void zahlAnhaengen(QByteArray& daten, quint32 wert)
{
    // Lowest byte first, to agree with the 'l' that opens the message.
    for (int i = 0; i < 4; ++i)
        daten += char((wert >> (8 * i)) & 0xff);
}

void ausrichten(QByteArray& daten, int auf)
{
    while (daten.size() % auf)
        daten += '\0';
}

// The bus's reply to Hello (serial 1): a method return naming the caller ":1.1".
QByteArray halloAntwort()
{
    // The body is a string: its length 4, the four characters and a closing zero, 9 bytes
    // together.
    const QByteArray name = QByteArrayLiteral(":1.1");
    QByteArray koerper;
    zahlAnhaengen(koerper, quint32(name.size()));
    koerper += name + '\0';
    QByteArray felder;
    // REPLY_SERIAL 1, SIGNATURE "s"
    felder += QByteArray("\x05\x01u\0", 4);
    zahlAnhaengen(felder, 1);
    felder += QByteArray("\x08\x01g\0\x01s\0", 7);
    // Little-endian, method return, no flags, protocol version 1.
    QByteArray n = QByteArray("l\x02\x00\x01", 4);
    zahlAnhaengen(n, quint32(koerper.size()));
    zahlAnhaengen(n, 1);
    // The length of the fields, 15, leaves out the padding after them: 16 + 15 = 31 bytes are
    // filled up to 32, where the body must begin, and the message comes to 41 bytes.
    zahlAnhaengen(n, quint32(felder.size()));
    n += felder;
    ausrichten(n, 8);
    return n + koerper;
}

}  // namespace

void StummerBus::antworten(QLocalSocket* anrufer)
{
    enum class Stand { ErsteZeile, Beantwortet, Fertig };
    // State and buffer are shared pointers because they must outlive this call; the connected
    // handler keeps them for its one caller.
    auto stand = std::make_shared<Stand>(Stand::ErsteZeile);
    auto gelesen = std::make_shared<QByteArray>();
    // Fixed when the caller is taken, so a later gruessen() does not change how this one is
    // answered.
    const Gruss art = gruss_;
    QObject::connect(anrufer, &QLocalSocket::readyRead, anrufer, [this, anrufer, stand, gelesen, art] {
        // Passed on to a bus, the caller's bytes are the bus's.
        if (!ziel_.isEmpty())
            return;
        *gelesen += anrufer->readAll();
        // A line may arrive in pieces, so bytes are gathered until its end is there.
        if (*stand == Stand::ErsteZeile) {
            const qsizetype ende = gelesen->indexOf("\r\n");
            if (ende < 0)
                return;
            // What the caller sent right behind its first line stays in the buffer for the second
            // stage below.
            gelesen->remove(0, ende + 2);
            *stand = Stand::Beantwortet;
            switch (art) {
            case Gruss::Keiner:
                break;
            case Gruss::Ok:
            case Gruss::NurFuerFragen:
                anrufer->write(okZeile);
                break;
            case Gruss::Zufall: {
                QByteArray zufall(200, '\0');
                for (char& c : zufall)
                    c = char(QRandomGenerator::global()->bounded(256));
                anrufer->write(zufall);
                break;
            }
            case Gruss::Tropfen: {
                // The first byte at once, as a bus that has begun to answer.
                anrufer->write(okZeile.left(1));
                // As a child of the caller's socket the timer goes with it, and no write can reach
                // a deleted socket.
                auto* takt = new QTimer(anrufer);
                QObject::connect(takt, &QTimer::timeout, anrufer, [anrufer, takt, rest = okZeile.mid(1)]() mutable {
                    anrufer->write(rest.left(1));
                    rest.remove(0, 1);
                    if (rest.isEmpty())
                        takt->stop();
                });
                takt->start(1000);
                break;
            }
            case Gruss::Abgewiesen:
                // Offering other ways in, which a client then tries.
                anrufer->write("REJECTED EXTERNAL DBUS_COOKIE_SHA1 ANONYMOUS\r\n");
                break;
            case Gruss::Abgeschnitten:
                anrufer->write(okZeile.left(20));
                break;
            }
        }
        // Just NurFuerFragen has a second stage. A command that is still incomplete, such as
        // "BEG", matches neither branch and waits for more bytes.
        if (*stand != Stand::Beantwortet || art != Gruss::NurFuerFragen || gelesen->isEmpty())
            return;
        if (gelesen->startsWith("NEGOTIATE_UNIX_FD")) {
            ++imGruss_;
            *stand = Stand::Fertig;
        } else if (gelesen->startsWith("BEGIN\r\n")) {
            anrufer->write(halloAntwort());
            *stand = Stand::Fertig;
        }
    });
}

void StummerBus::verbinden(QLocalSocket* anrufer)
{
    // The bus hears what waited from the moment the way to it is open; both ends close
    // together.
    auto* bus = new QLocalSocket(anrufer);
    const auto hin = [anrufer, bus] { bus->write(anrufer->readAll()); };
    QObject::connect(bus, &QLocalSocket::connected, anrufer, hin);
    // Until the bus is connected the bytes stay unread in the caller's socket; the connected
    // signal then sends them in one go.
    QObject::connect(anrufer, &QLocalSocket::readyRead, bus, [bus, hin] {
        if (bus->state() == QLocalSocket::ConnectedState)
            hin();
    });
    QObject::connect(bus, &QLocalSocket::readyRead, anrufer, [anrufer, bus] { anrufer->write(bus->readAll()); });
    // The bus hanging up closes the caller, whose own disconnected signal then deletes both
    // sockets.
    QObject::connect(bus, &QLocalSocket::disconnected, anrufer, &QLocalSocket::disconnectFromServer);
    QObject::connect(anrufer, &QLocalSocket::disconnected, anrufer, &QObject::deleteLater);
    bus->connectToServer(ziel_);
}
