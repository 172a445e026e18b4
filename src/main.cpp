#include "app/programm.h"
#include "app/qtdeutsch.h"
#include "app/qteinrichtung.h"
#include "app/startoptionen.h"
#include "core/konstanten.h"
#include "core/protokoll.h"
#include "platform/echte_plattform.h"
#include "platform/einzelinstanz.h"
#include "platform/endesignale.h"
#include "platform/pools.h"
#include "platform/system.h"
#include "ui/kit/dialoge.h"

#include <QApplication>
#include <QNetworkProxyFactory>
#include <cstdio>
#include <cstdlib>

namespace {

// The program from its start to the end of its event loop; all it built is gone when
// this returns.
int laufen(int argc, char** argv)
{
    // The constants come first: our folder exists before anything can write into it.
    QCoreApplication::setApplicationName(QStringLiteral("kistenweg"));
    QCoreApplication::setApplicationVersion(VERSION);
    // The desktop finds our entry, icon and notifications under this name.
    QGuiApplication::setDesktopFileName(programmKennung);
    appOrdner();
    const Startoptionen optionen = Startoptionen::lesen(argc, argv);

    // Qt itself asks the desktop's buses on the main thread (tray, menus): one that does
    // not answer is kept from it before it can.
    EchtePlattform::vorbereiten();
    QApplication app(argc, argv);
    qtEinrichten();
    const auto qtWoerter = qtDeutsch();
    const QString anzeige = QGuiApplication::platformName();
    Dialoge::ohneBildschirm(anzeige == QLatin1String("offscreen") || anzeige == QLatin1String("minimal")
                            || anzeige == QLatin1String("minimalegl"));
    // Image mode runs on its own; any other start is this user's one agent, or hands its
    // wish to the agent that runs and ends.
    Einzelinstanz einzeln({}, appOrdner() + QStringLiteral("laufzeit"), protokoll);
    if (!optionen.bild) {
        const auto ergebnis =
            einzeln.nehmen(optionen.hintergrund ? Einzelinstanz::Wunsch::Nichts : Einzelinstanz::Wunsch::Wiederoeffnen);
        if (ergebnis == Einzelinstanz::Ergebnis::Unerreichbar && !optionen.hintergrund)
            Programm::laeuftSchon();
        if (ergebnis != Einzelinstanz::Ergebnis::Agent)
            return 0;
    }
    // Logout, kill and Ctrl-C end the program as its own quit command does.
    Endesignale signale;
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    const EchtePlattform echt(!optionen.bild);
    Programm programm(optionen, echt.plattform());
    einzeln.beimWiederoeffnen([&programm] { programm.wiederOeffnen(); });
    signale.beimSignal([&programm] { programm.beenden(); });
    echt.plattform().system.zubehoer(optionen.hintergrund);

    // Start-up runs once the event loop runs, as after the end of launching.
    QMetaObject::invokeMethod(&programm, &Programm::anlaufen, Qt::QueuedConnection);
    return app.exec();
}

}  // namespace

int main(int argc, char** argv)
{
    // Help and version need no display, no folder and no account: print and go.
    if (const auto auskunft = auskunftLesen(argc, argv)) {
        std::fputs(auskunftText(*auskunft).toLocal8Bit().constData(), stdout);
        return 0;
    }
    const int status = laufen(argc, argv);
    // A Cloud request may still wait in a pool thread, up to 480 s, and a bus connection
    // in a thread of its own. Each holds its own share and hands nothing back once its
    // receiver is gone, so all of the program has ended around it; Qt's own statics
    // would not, the end of the process would tear them down under the wait. The log
    // and settings are written unbuffered: end at once.
    if (hintergrundLaeuft())
        std::quick_exit(status);
    return status;
}
