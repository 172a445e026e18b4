// The yardstick for the idle benchmark (bench/leerlauf): the least a Qt Widgets program
// does to sit in the tray with a menu and wake every 3 seconds, as the agent's watch does.
// Usage: bench_leerlauf_minimal
#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QMenu menue;
    menue.addAction(QStringLiteral("bereit"))->setEnabled(false);
    menue.addAction(QStringLiteral("beenden"), &app, &QCoreApplication::quit);
    QPixmap bild(22, 22);
    bild.fill(Qt::black);
    QSystemTrayIcon icon{QIcon(bild)};
    icon.setContextMenu(&menue);
    icon.show();
    int schritte = 0;
    QTimer wecker;
    QObject::connect(&wecker, &QTimer::timeout, [&] { ++schritte; });
    wecker.start(3000);
    return app.exec();
}
