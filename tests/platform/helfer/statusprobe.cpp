// The agent's tray icon on a real display, for the test of a tray that starts after
// the program: shows a status symbol and writes a line each time what the desktop has
// of it changes, "knopf 0" without a tray, "knopf 1 <accessible name>" once docked.
// statusprobe [--echt MS]: with --echt the icon of the seam main builds, on the buses
// the environment names, held back at most MS milliseconds by a silent session bus.
#include "platform/echte_plattform.h"
#include "platform/linux/desktop/linux_statusplatz.h"
#include "platform/plattform.h"
#include "ui/kit/symbol.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    const bool echt = argc > 2 && QByteArray(argv[1]) == "--echt";
    if (echt)
        EchtePlattform::vorbereiten();
    QApplication app(argc, argv);
    std::unique_ptr<EchtePlattform> seam;
    std::unique_ptr<LinuxStatusplatz> eigener;
    if (echt)
        seam = std::make_unique<EchtePlattform>(true, std::chrono::milliseconds(QByteArray(argv[2]).toInt()));
    else
        eigener = std::make_unique<LinuxStatusplatz>();
    Statusplatz& platz = echt ? seam->plattform().statusplatz : *eigener;
    platz.setzeSymbol(symbolVorlage(Symbol::WolkeHaken));
    QString zuletzt;
    QTimer blick;
    QObject::connect(&blick, &QTimer::timeout, [&] {
        QString zustand = QStringLiteral("knopf %1").arg(platz.hatKnopf() ? 1 : 0);
        for (const QWidget* fenster : QApplication::topLevelWidgets()) {
            // The window Qt docks into an XEmbed tray.
            if (fenster->objectName() == QLatin1String("QSystemTrayIconSys") && fenster->isVisible())
                zustand += QLatin1Char(' ') + fenster->accessibleName();
        }
        if (zustand != zuletzt) {
            zuletzt = zustand;
            std::puts(qPrintable(zustand));
            std::fflush(stdout);
        }
    });
    blick.start(50);
    return QApplication::exec();
}
