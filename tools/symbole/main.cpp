// Writes the application icon into an icon theme folder at build time: the PNGs of the hicolor
// sizes and the scalable SVG, all drawn by the code that draws the status symbols; beside it
// the tray's status symbols as symbolic icons.
#include "ui/kit/symbol.h"

#include <QDir>
#include <QFile>
#include <QPainterPath>
#include <QSvgGenerator>
#include <cstdio>
#include <functional>

namespace {

// Hosts recolour a symbolic icon in two ways: GTK's (Xfce) paints every shape in the panel's
// text colour, Plasma only what carries the class "ColorScheme-Text", through the colour the
// style sheet of that id sets. One that shows the file as it is (swaybar) gets this light
// grey, 15 : 1 on its black bar: the thin lines of a small symbol, softened at their edges,
// keep far less of it, and bars that draw icons as they are are mostly dark.
const QString symbolFarbe = QStringLiteral("#e0e0e0");

// The status symbols of the tray.
const Symbol traysymbole[] = {Symbol::Wolke,           Symbol::WolkeHaken,  Symbol::WolkeAusruf,
                              Symbol::WolkeAusrufVoll, Symbol::WolkeStrich, Symbol::WolkePfeile};

// On the 100-unit grid of the symbols; the icon theme scales it to any size.
bool svgSchreiben(const QString& datei, int kante, const QString& titel, const std::function<void(QPainter&)>& malen)
{
    QFile ausgabe(datei);
    if (!ausgabe.open(QIODevice::WriteOnly))
        return false;
    QSvgGenerator svg;
    svg.setOutputDevice(&ausgabe);
    svg.setSize(QSize(kante, kante));
    svg.setViewBox(QRectF(0, 0, 100, 100));
    svg.setTitle(titel);
    QPainter maler;
    if (!maler.begin(&svg))
        return false;
    malen(maler);
    return maler.end() && ausgabe.error() == QFileDevice::NoError;
}

// The shape as SVG path data on the 100-unit grid.
QString pfaddaten(const QPainterPath& form)
{
    QString d;
    const auto punkt = [&](const QPainterPath::Element& e) {
        d += QString::number(e.x, 'g', 6) + QLatin1Char(',') + QString::number(e.y, 'g', 6) + QLatin1Char(' ');
    };
    for (int i = 0; i < form.elementCount(); ++i) {
        const QPainterPath::Element e = form.elementAt(i);
        if (e.isMoveTo())
            d += QLatin1Char('M');
        else if (e.isLineTo())
            d += QLatin1Char('L');
        else if (e.isCurveTo())
            d += QLatin1Char('C');
        punkt(e);
    }
    return d.trimmed();
}

// A symbolic icon as both kinds of hosts read it: one path in the colour of the class
// "ColorScheme-Text", which the style sheet "current-color-scheme" sets.
bool symbolSchreiben(const QString& datei, const QString& titel, const QPainterPath& form)
{
    const QString svg =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" "
                       "viewBox=\"0 0 100 100\">\n"
                       "<title>%1</title>\n"
                       "<defs><style id=\"current-color-scheme\" type=\"text/css\">"
                       ".ColorScheme-Text { color:%2; }</style></defs>\n"
                       "<path class=\"ColorScheme-Text\" style=\"fill:currentColor\" fill-rule=\"%3\" d=\"%4\"/>\n"
                       "</svg>\n")
            .arg(titel.toHtmlEscaped(), symbolFarbe,
                 form.fillRule() == Qt::OddEvenFill ? QStringLiteral("evenodd") : QStringLiteral("nonzero"),
                 pfaddaten(form));
    QFile ausgabe(datei);
    return ausgabe.open(QIODevice::WriteOnly) && ausgabe.write(svg.toUtf8()) == svg.toUtf8().size() && ausgabe.flush();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("Aufruf: kistenweg-symbole ZIELORDNER\n", stderr);
        return 2;
    }
    const QString thema = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor/");
    const QString name = QStringLiteral("/apps/de.kistenweg.kistenweg");

    for (const int kante : {16, 24, 32, 48, 64, 128, 256}) {
        const QString ordner = thema + QStringLiteral("%1x%1").arg(kante);
        if (!QDir().mkpath(ordner + QStringLiteral("/apps"))
            || !programmSymbolBild(kante).save(ordner + name + QStringLiteral(".png"), "PNG")) {
            std::fprintf(stderr, "kistenweg-symbole: %s nicht geschrieben\n", qPrintable(ordner));
            return 1;
        }
    }
    const QString skalierbar = thema + QStringLiteral("scalable");
    const QString svg = skalierbar + name + QStringLiteral(".svg");
    if (!QDir().mkpath(skalierbar + QStringLiteral("/apps"))
        || !svgSchreiben(svg, 100, QStringLiteral("kistenweg"), [](QPainter& m) { programmSymbolMalen(m, 100); })) {
        std::fprintf(stderr, "kistenweg-symbole: %s nicht geschrieben\n", qPrintable(svg));
        return 1;
    }
    // One shape per symbol, its cut-outs taken away: a symbolic icon is a single colour.
    if (!QDir().mkpath(skalierbar + QStringLiteral("/status")))
        return 1;
    for (const Symbol symbol : traysymbole) {
        const QString datei =
            skalierbar + QStringLiteral("/status/") + symbolThemenname(symbol) + QStringLiteral(".svg");
        if (!symbolSchreiben(datei, symbolBeschreibung(symbol), symbolForm(symbol))) {
            std::fprintf(stderr, "kistenweg-symbole: %s nicht geschrieben\n", qPrintable(datei));
            return 1;
        }
    }
    return 0;
}
