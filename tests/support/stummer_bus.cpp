#include "stummer_bus.h"

#include <QLocalSocket>

StummerBus::StummerBus()
{
    if (ordner_.isValid())
        server_.listen(ordner_.filePath(QStringLiteral("bus")));
    QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
        while (QLocalSocket* anrufer = server_.nextPendingConnection()) {
            ++angenommen_;
            if (ziel_.isEmpty())
                gehalten_.append(anrufer);
            else
                verbinden(anrufer);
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
