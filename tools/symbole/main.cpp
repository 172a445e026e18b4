// Writes the application icon into an icon theme folder at build time: the PNGs of the hicolor
// sizes and the scalable SVG, all drawn by the code that draws the status symbols; beside it
// the tray's status symbols as symbolic icons.
#include "ui/kit/symbol.h"

#include <QDir>
#include <QFile>
#include <QSvgGenerator>
#include <cstdio>
#include <functional>

namespace {

// A host that recolours a symbolic icon paints every shape in its own text colour. One that
// shows the file as it is (swaybar does) gets this grey, which stands out 6.2 : 1 on a black
// bar and 3.3 : 1 on a white one: the thin lines of a small symbol, softened at their edges,
// need the more on the dark bars such hosts mostly have.
const QColor symbolGrau(0x8c, 0x8c, 0x8c);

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
        const bool geschrieben = svgSchreiben(datei, 16, symbolBeschreibung(symbol), [symbol](QPainter& m) {
            m.setRenderHint(QPainter::Antialiasing);
            m.fillPath(symbolForm(symbol), symbolGrau);
        });
        if (!geschrieben) {
            std::fprintf(stderr, "kistenweg-symbole: %s nicht geschrieben\n", qPrintable(datei));
            return 1;
        }
    }
    return 0;
}
