// The main window and its settings sheet on a real display, for the accessibility walk:
// a verdict with numbers and the operating mode, the sheet open over it with the
// playlist tree from a Cloud in this process. Writes "bereit" once both are shown.
// vorleseprobe ORDNER
#include "probefenster.h"
#include "ui/settings/einstellungen_fenster.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString ordner = QCoreApplication::arguments().value(1);

    Probefenster probe(ordner);
    Hauptfenster& fenster = probe.fenster;
    fenster.einstellungenOeffnen();

    QTimer warten;
    QObject::connect(&warten, &QTimer::timeout, [&] {
        EinstellungenFenster* blatt = fenster.einstellungen();
        if (!blatt || !blatt->geladen() || !blatt->isVisible())
            return;
        warten.stop();
        std::puts("bereit");
        std::fflush(stdout);
    });
    warten.start(50);
    return QApplication::exec();
}
