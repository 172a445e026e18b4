#pragma once
// The connection as NetworkManager reports it on the system bus: its State property
// once, then every StateChanged.
#include "platform/netzmelder.h"

#include <QDBusConnection>
#include <QObject>
#include <optional>

class LinuxNetzmelder final : public QObject, public Netzmelder {
    Q_OBJECT
public:
    // The system bus comes later through verbinden().
    LinuxNetzmelder() = default;

    // `bus` is the system bus; without a connection or without NetworkManager it never calls.
    void verbinden(QDBusConnection bus);

    void beiVerbindung(std::function<void()> handler) override;

private slots:
    void zustand(uint neu);

private:
    QDBusConnection bus_{QString()};
    std::function<void()> verbunden_;
    // The last state NetworkManager named; none before it named one.
    std::optional<uint> stand_;
};
