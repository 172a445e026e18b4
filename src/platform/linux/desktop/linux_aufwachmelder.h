#pragma once
// Wake from sleep as logind reports it on the system bus: PrepareForSleep(false).
#include "platform/aufwachmelder.h"

#include <QDBusConnection>
#include <QObject>

class LinuxAufwachmelder final : public QObject, public Aufwachmelder {
    Q_OBJECT
public:
    // `bus` is the system bus; without a connection or without logind it never calls.
    explicit LinuxAufwachmelder(QDBusConnection bus);
    // The system bus comes later through verbinden().
    LinuxAufwachmelder() = default;

    void verbinden(QDBusConnection bus);

    void beimAufwachen(std::function<void()> handler) override;

private slots:
    void schlaf(bool beginnt);

private:
    QDBusConnection bus_{QString()};
    std::function<void()> aufwachen_;
};
