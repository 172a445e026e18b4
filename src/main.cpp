#include "app/programm.h"
#include "app/startoptionen.h"
#include "core/konstanten.h"
#include "platform/echte_plattform.h"
#include "platform/pools.h"
#include "platform/system.h"

#include <QApplication>
#include <QNetworkProxyFactory>
#include <cstdlib>

int main(int argc, char** argv)
{
    // The constants come first: our folder exists before anything can write into it.
    QCoreApplication::setApplicationName(QStringLiteral("kistenweg"));
    QCoreApplication::setApplicationVersion(VERSION);
    appOrdner();
    const Startoptionen optionen = Startoptionen::lesen(argc, argv);

    QApplication app(argc, argv);
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    const EchtePlattform echt;
    Programm programm(optionen, echt.plattform());
    echt.plattform().system.zubehoer(optionen.hintergrund);

    // Start-up runs once the event loop runs, as after the end of launching.
    QMetaObject::invokeMethod(&programm, &Programm::anlaufen, Qt::QueuedConnection);
    const int status = app.exec();

    // A Cloud request still blocking a pool thread holds the client, the clock and the
    // system seam that are about to be destroyed, and may wait up to 480 s. Its result
    // is of no use any more, and the log and settings are written without buffering:
    // end the process at once instead of tearing those down under it.
    if (netzpool().activeThreadCount() > 0 || nebenpool().activeThreadCount() > 0)
        std::quick_exit(status);
    return status;
}
