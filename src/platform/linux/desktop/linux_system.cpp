#include "platform/linux/desktop/linux_system.h"

#include "platform/linux/prozesse.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMetaObject>

int LinuxSystem::anzahl(const QString& name)
{
    return Prozesse::anzahlen({name}).value(0);
}

QList<int> LinuxSystem::anzahlen(const QStringList& namen)
{
    return Prozesse::anzahlen(namen);
}

QStringList LinuxSystem::programmOrte()
{
    return Prozesse::laufendeBundles();
}

void LinuxSystem::programmStarten(const QString& bundle, std::function<void(const QString& fehler)> fertig)
{
    const QString fehler = Prozesse::bundleStarten(bundle);
    // Queued, so the caller sees the answer on the main thread and never inside its own call.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [fertig = std::move(fertig), fehler] { fertig(fehler); }, Qt::QueuedConnection);
}

void LinuxSystem::adresseOeffnen(const QUrl& adresse)
{
    QDesktopServices::openUrl(adresse);
}

void LinuxSystem::zubehoer(bool)
{
    // Linux desktops have no activation policy to switch.
}

void LinuxSystem::beenden(int status)
{
    QCoreApplication::exit(status);
}
