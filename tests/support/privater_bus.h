#pragma once
// A dbus-daemon of the test's own, standing in for the session or the system bus.
// Nothing is activated on it: a name is owned only by what the test registers, so
// "no notification server" means none, whatever the machine has installed.
#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Returns once the bus has handled everything `bus` sent before, and hands on what came
// back meanwhile: the bus routes one sender's messages in order, so whatever it sent
// to others before has been queued for them ahead of anything sent after this.
void rundlauf(const QDBusConnection& bus);

class PrivaterBus {
public:
    PrivaterBus();
    ~PrivaterBus();
    PrivaterBus(const PrivaterBus&) = delete;
    PrivaterBus& operator=(const PrivaterBus&) = delete;

    // Empty when the daemon did not start.
    QString adresse() const { return adresse_; }
    // A new connection to the bus under a name of its own (one per party of the test).
    QDBusConnection verbinden(const QString& name);

private:
    QTemporaryDir ordner_;
    QProcess daemon_;
    QString adresse_;
    QStringList verbindungen_;
};
