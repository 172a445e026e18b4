#include "app/programm.h"
#include "app/startoptionen.h"
#include "core/konstanten.h"
#include "platform/linux/desktop/linux_system.h"
#include "platform/uhr.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // The constants come first: our folder exists before anything can write into it.
    QCoreApplication::setApplicationName(QStringLiteral("kistenweg"));
    QCoreApplication::setApplicationVersion(VERSION);
    appOrdner();
    const Startoptionen optionen = Startoptionen::lesen(argc, argv);

    QApplication app(argc, argv);
    QtUhr uhr;
    LinuxSystem system;
    Programm programm(optionen, Plattform{uhr, system});
    system.zubehoer(optionen.hintergrund);

    // Start-up runs once the event loop runs, as after the end of launching.
    QMetaObject::invokeMethod(&programm, &Programm::anlaufen, Qt::QueuedConnection);
    return app.exec();
}
