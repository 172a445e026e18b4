// Draws one menu line as the running agent's menu draws it on the same X display
// (same Qt, style, fonts and resolution) and writes the pixels of its text, cut tight,
// to a PNG. The desktop test looks for that picture in a screenshot of the tray menu:
// so it reads the menu by its texts without a screen reader or character recognition.
//
// Aufruf: menuezeile TEXT aktiv|inaktiv DATEI.png
#include <QAction>
#include <QApplication>
#include <QHash>
#include <QImage>
#include <QMenu>
#include <cstdio>

namespace {

QRgb haeufigsteFarbe(const QImage& bild)
{
    QHash<QRgb, int> anzahl;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            ++anzahl[bild.pixel(x, y)];
    QRgb farbe = 0;
    int meiste = -1;
    for (auto it = anzahl.cbegin(); it != anzahl.cend(); ++it)
        if (it.value() > meiste) {
            meiste = it.value();
            farbe = it.key();
        }
    return farbe;
}

// The smallest rectangle holding every pixel that differs from the line's background.
QRect schrift(const QImage& zeile)
{
    const QRgb grund = haeufigsteFarbe(zeile);
    QRect rahmen;
    for (int y = 0; y < zeile.height(); ++y)
        for (int x = 0; x < zeile.width(); ++x)
            if (zeile.pixel(x, y) != grund)
                rahmen |= QRect(x, y, 1, 1);
    return rahmen;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList argumente = app.arguments();
    if (argumente.size() != 4) {
        std::fputs("Aufruf: menuezeile TEXT aktiv|inaktiv DATEI.png\n", stderr);
        return 2;
    }
    QMenu menue;
    QAction* zeile = menue.addAction(argumente[1]);
    zeile->setEnabled(argumente[2] == QLatin1String("aktiv"));
    menue.adjustSize();
    const QImage bild = menue.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Inside the line's margins, clear of the menu's frame.
    const QImage zeilenbild = bild.copy(menue.actionGeometry(zeile).adjusted(3, 3, -3, -3));
    const QRect text = schrift(zeilenbild);
    if (text.isEmpty() || !zeilenbild.copy(text).save(argumente[3], "PNG")) {
        std::fputs("menuezeile: kein Bild\n", stderr);
        return 1;
    }
    return 0;
}
