// The yardstick for the image-mode benchmark: the least a Qt Widgets program does to
// put one window of the main window's size on screen and write it as PNG.
// Usage: bench_bildmodus_minimal PFAD [HOEHE]
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList argumente = QCoreApplication::arguments();
    if (argumente.size() < 2)
        return 2;
    const int hoehe = argumente.size() > 2 ? argumente.at(2).toInt() : 600;

    QWidget fenster;
    fenster.setFixedSize(520, hoehe);
    auto* ordnung = new QVBoxLayout(&fenster);
    ordnung->addWidget(new QLabel(QStringLiteral("kistenweg")));
    fenster.show();
    QTimer::singleShot(0, &fenster, [&] {
        fenster.grab().save(argumente.at(1), "PNG");
        QCoreApplication::quit();
    });
    return app.exec();
}
