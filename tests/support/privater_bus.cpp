#include "privater_bus.h"

#include "dateien.h"
#include "testfrist.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <csignal>
#include <sys/prctl.h>

namespace {

// Anyone may own any name and talk to anyone; no service directories, so nothing starts
// on demand.
const char* const regeln = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

}  // namespace

void rundlauf(const QDBusConnection& bus)
{
    if (bus.isConnected())
        bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                QStringLiteral("/org/freedesktop/DBus"),
                                                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    QCoreApplication::processEvents();
}

PrivaterBus::PrivaterBus()
{
    const QString regelDatei = ordner_.filePath(QStringLiteral("bus.conf"));
    dateiSchreiben(regelDatei, QString::fromUtf8(regeln).arg(ordner_.path()).toUtf8());
    daemon_.setProgram(QStringLiteral("dbus-daemon"));
    daemon_.setArguments({QStringLiteral("--config-file=") + regelDatei, QStringLiteral("--nofork"),
                          QStringLiteral("--print-address=1")});
    // As root the daemon complains that it may not raise its file limit; nothing a test reads.
    daemon_.setStandardErrorFile(QProcess::nullDevice());
    // Also when the test is killed (a timeout), its bus does not outlive it.
    daemon_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    daemon_.start();
    if (!daemon_.waitForStarted(testfristMs(10)))
        return;
    const QDeadlineTimer frist(testfristMs(10));
    while (!daemon_.canReadLine() && !frist.hasExpired())
        daemon_.waitForReadyRead(static_cast<int>(qMax<qint64>(1, frist.remainingTime())));
    adresse_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivaterBus::~PrivaterBus()
{
    for (const QString& name : verbindungen_)
        QDBusConnection::disconnectFromBus(name);
    daemon_.kill();
    daemon_.waitForFinished(testfristMs(10));
}

QDBusConnection PrivaterBus::verbinden(const QString& name)
{
    verbindungen_.append(name);
    return QDBusConnection::connectToBus(adresse_, name);
}
