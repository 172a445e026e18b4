/*
 * Answers D-Bus calls and property reads from registered objects and emits signals that need
 * neither object nor name. Netzverwalter serves its state from construction but takes its name
 * only in anmelden(), so a test decides when it appears.
 */
#include "desktopdienste.h"

#include <QDBusMessage>

Benachrichtiger::Benachrichtiger(QDBusConnection bus) : bus_(std::move(bus))
{
    // Registered before the name, so whoever sees the name appear finds the object.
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
    // Counted after the append: the first call makes the size 1 and returns 41.
    return 40 + static_cast<uint>(aufrufe.size());
}

namespace {

void signalSenden(const QDBusConnection& bus, const QString& pfad, const QString& schnittstelle, const QString& name,
                  const QVariant& wert)
{
    QDBusMessage signal = QDBusMessage::createSignal(pfad, schnittstelle, name);
    // The held type sets the signature: bool goes out as b, uint as u.
    signal << wert;
    bus.send(signal);
}

}  // namespace

void schlafSenden(const QDBusConnection& bus, bool beginnt)
{
    signalSenden(bus, QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
                 QStringLiteral("PrepareForSleep"), beginnt);
}

Netzverwalter::Netzverwalter(QDBusConnection bus, uint stand) : bus_(std::move(bus)), stand_(stand)
{
    bus_.registerObject(QStringLiteral("/org/freedesktop/NetworkManager"), this, QDBusConnection::ExportAllProperties);
}

bool Netzverwalter::anmelden()
{
    return bus_.registerService(QStringLiteral("org.freedesktop.NetworkManager"));
}

void Netzverwalter::wechseln(uint neu)
{
    // Stored before the signal, so a client reading State on receipt gets the new value.
    stand_ = neu;
    netzzustandSenden(bus_, neu);
}

void netzzustandSenden(const QDBusConnection& bus, uint stand)
{
    signalSenden(bus, QStringLiteral("/org/freedesktop/NetworkManager"),
                 QStringLiteral("org.freedesktop.NetworkManager"), QStringLiteral("StateChanged"), stand);
}
