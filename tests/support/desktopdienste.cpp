#include "desktopdienste.h"

#include <QDBusMessage>

Benachrichtiger::Benachrichtiger(QDBusConnection bus) : bus_(std::move(bus))
{
    bus_.registerObject(pfad, this, QDBusConnection::ExportAllSlots);
    angemeldet = bus_.registerService(schnittstelle);
}

void Benachrichtiger::senden(const QString& name, const QVariantList& argumente)
{
    QDBusMessage signal = QDBusMessage::createSignal(pfad, schnittstelle, name);
    signal.setArguments(argumente);
    bus_.send(signal);
}

uint Benachrichtiger::Notify(const QString& app, uint ersetzt, const QString& icon, const QString& titel,
                             const QString& text, const QStringList& aktionen, const QVariantMap& hinweise, int ablauf)
{
    aufrufe.append({app, ersetzt, icon, titel, text, aktionen, hinweise, ablauf});
    return 40 + static_cast<uint>(aufrufe.size());
}

void schlafSenden(const QDBusConnection& bus, bool beginnt)
{
    QDBusMessage signal =
        QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                   QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
    signal << beginnt;
    bus.send(signal);
}
