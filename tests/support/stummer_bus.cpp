#include "stummer_bus.h"

#include <QLocalSocket>
#include <memory>

StummerBus::StummerBus()
{
    if (ordner_.isValid())
        server_.listen(ordner_.filePath(QStringLiteral("bus")));
    QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
        while (QLocalSocket* anrufer = server_.nextPendingConnection()) {
            ++angenommen_;
            if (!ziel_.isEmpty()) {
                verbinden(anrufer);
                continue;
            }
            gehalten_.append(anrufer);
            if (gruessen_)
                gruessen(anrufer);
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
    const QString eintrag = ziel.section(u';', 0, 0);
    for (const QString& teil : eintrag.mid(eintrag.indexOf(u':') + 1).split(u',')) {
        if (teil.startsWith(QStringLiteral("path=")))
            ziel_ = teil.mid(5);
    }
    for (const QPointer<QLocalSocket>& anrufer : std::exchange(gehalten_, {})) {
        if (anrufer)
            verbinden(anrufer);
    }
}

void StummerBus::gruessen(QLocalSocket* anrufer)
{
    enum class Stand { ErsteZeile, Beantwortet, Weiter };
    auto stand = std::make_shared<Stand>(Stand::ErsteZeile);
    auto gelesen = std::make_shared<QByteArray>();
    QObject::connect(anrufer, &QLocalSocket::readyRead, anrufer, [this, anrufer, stand, gelesen] {
        // Passed on to a bus, the caller's bytes are the bus's.
        if (!ziel_.isEmpty())
            return;
        *gelesen += anrufer->readAll();
        if (*stand == Stand::ErsteZeile) {
            const qsizetype ende = gelesen->indexOf("\r\n");
            if (ende < 0)
                return;
            // "OK" and the server's id let a client go on to the next line.
            anrufer->write("OK 0123456789abcdef0123456789abcdef\r\n");
            gelesen->remove(0, ende + 2);
            *stand = Stand::Beantwortet;
        }
        if (*stand == Stand::Beantwortet && !gelesen->isEmpty()) {
            ++imGruss_;
            *stand = Stand::Weiter;
        }
        gelesen->clear();
    });
}

void StummerBus::verbinden(QLocalSocket* anrufer)
{
    // The bus hears what waited from the moment the way to it is open; both ends close
    // together.
    auto* bus = new QLocalSocket(anrufer);
    const auto hin = [anrufer, bus] { bus->write(anrufer->readAll()); };
    QObject::connect(bus, &QLocalSocket::connected, anrufer, hin);
    QObject::connect(anrufer, &QLocalSocket::readyRead, bus, [bus, hin] {
        if (bus->state() == QLocalSocket::ConnectedState)
            hin();
    });
    QObject::connect(bus, &QLocalSocket::readyRead, anrufer, [anrufer, bus] { anrufer->write(bus->readAll()); });
    QObject::connect(bus, &QLocalSocket::disconnected, anrufer, &QLocalSocket::disconnectFromServer);
    QObject::connect(anrufer, &QLocalSocket::disconnected, anrufer, &QObject::deleteLater);
    bus->connectToServer(ziel_);
}
