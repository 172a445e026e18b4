#include "platform/linux/desktop/linux_aufwachmelder.h"

LinuxAufwachmelder::LinuxAufwachmelder(QDBusConnection bus)
{
    verbinden(std::move(bus));
}

void LinuxAufwachmelder::verbinden(QDBusConnection bus)
{
    bus_ = std::move(bus);
    if (!bus_.isConnected())
        return;
    // Bound to the owner of logind's name, so no other program on the bus can fake a wake.
    bus_.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                 QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                 SLOT(schlaf(bool)));
}

void LinuxAufwachmelder::beimAufwachen(std::function<void()> handler)
{
    aufwachen_ = std::move(handler);
}

void LinuxAufwachmelder::schlaf(bool beginnt)
{
    // true announces the sleep, false reports the wake after it.
    if (!beginnt && aufwachen_)
        aufwachen_();
}
