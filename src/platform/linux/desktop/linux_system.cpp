#include "platform/linux/desktop/linux_system.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMetaObject>
#include <QStandardPaths>

int LinuxSystem::anzahl(const QString& name)
{
    return prozesse_.blick({name}).zahlen.value(0);
}

QList<int> LinuxSystem::anzahlen(const QStringList& namen)
{
    return prozesse_.blick(namen).zahlen;
}

QStringList LinuxSystem::programmOrte()
{
    return prozesse_.blick({}).orte;
}

Prozessblick LinuxSystem::blick(const QStringList& namen)
{
    return prozesse_.blick(namen);
}

void LinuxSystem::programmStarten(const QString& bundle, std::function<void(const QString& fehler)> fertig)
{
    const QString fehler = Prozesse::bundleStarten(bundle);
    // Queued, so the caller sees the answer on the main thread and never inside its own call.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [fertig = std::move(fertig), fehler] { fertig(fehler); }, Qt::QueuedConnection);
}

// xdg-open started the way a bundle is, never through Qt's own start, which forks this
// multithreaded process. The address is one argument of its own and no shell reads it.
void LinuxSystem::adresseOeffnen(const QUrl& adresse)
{
    const QString text = adresse.toString(QUrl::FullyEncoded);
    // An absolute address begins with the letter of its scheme; only a relative one could
    // pass for an option of xdg-open.
    if (text.startsWith(QLatin1Char('-')))
        return;
    // Without an xdg-open that starts, Qt's way is left, which knows other desktops' openers too.
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty() || !Prozesse::losgeloestStarten(xdgOpen, {text}, {}).isEmpty())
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
