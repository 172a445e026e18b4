#include "platform/linux/desktop/linux_netzmelder.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>

namespace {

const QString dienst = QStringLiteral("org.freedesktop.NetworkManager");
const QString pfad = QStringLiteral("/org/freedesktop/NetworkManager");

// NM_STATE_CONNECTED_LOCAL and above: a link with an address. The Cloud may stand in the
// same network, so a connection without the way out counts too.
constexpr uint verbundenAb = 50;

}  // namespace

void LinuxNetzmelder::verbinden(QDBusConnection bus)
{
    bus_ = std::move(bus);
    if (!bus_.isConnected())
        return;
    // Bound to the owner of NetworkManager's name, so no other program on the bus can
    // fake a connection.
    bus_.connect(dienst, pfad, dienst, QStringLiteral("StateChanged"), this, SLOT(zustand(uint)));
    // The state it stands at now, so that the first change is read against it. Asked
    // without waiting: the bus may never answer.
    QDBusMessage frage = QDBusMessage::createMethodCall(dienst, pfad, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                        QStringLiteral("Get"));
    frage << dienst << QStringLiteral("State");
    auto* warten = new QDBusPendingCallWatcher(bus_.asyncCall(frage), this);
    connect(warten, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusVariant> antwort = *w;
        // A change signalled meanwhile is newer than this answer.
        if (stand_ || antwort.isError())
            return;
        const QVariant wert = antwort.value().variant();
        if (wert.typeId() == QMetaType::UInt)
            stand_ = wert.toUInt();
    });
}

void LinuxNetzmelder::beiVerbindung(std::function<void()> handler)
{
    verbunden_ = std::move(handler);
}

void LinuxNetzmelder::zustand(uint neu)
{
    // A rise into a connected state, or to a wider one (the way out after a captive
    // portal); a state first named connected counts too, since what was before is not known.
    const bool weiter = neu >= verbundenAb && (!stand_ || neu > *stand_);
    stand_ = neu;
    if (weiter && verbunden_)
        verbunden_();
}
