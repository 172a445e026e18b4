// A window on a real display with its Schirmblick, for the test of a window the window
// system takes off the screen: writes "fenster <id>" once it is shown and "schirm 0" or
// "schirm 1" each time the answer changes.
#include "ui/kit/schirmblick.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow fenster;
    fenster.resize(240, 120);
    Schirmblick blick(&fenster);
    fenster.show();
    std::printf("fenster %llu\n", static_cast<unsigned long long>(fenster.winId()));
    std::fflush(stdout);
    int zuletzt = -1;
    QTimer blickTakt;
    QObject::connect(&blickTakt, &QTimer::timeout, [&] {
        const int jetzt = blick.aufDemSchirm() ? 1 : 0;
        if (jetzt == zuletzt)
            return;
        zuletzt = jetzt;
        std::printf("schirm %d\n", jetzt);
        std::fflush(stdout);
    });
    blickTakt.start(20);
    return QApplication::exec();
}
