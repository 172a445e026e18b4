// Writes the application icon into an icon theme folder at build time: the PNGs of the hicolor
// sizes and the scalable SVG, all drawn by the code that draws the status symbols.
#include "ui/kit/symbol.h"

#include <QDir>
#include <QFile>
#include <QSvgGenerator>
#include <cstdio>

namespace {

bool svgSchreiben(const QString& datei)
{
    // On the 100-unit grid of the symbols; the icon theme scales it to any size.
    QFile ausgabe(datei);
    if (!ausgabe.open(QIODevice::WriteOnly))
        return false;
    QSvgGenerator svg;
    svg.setOutputDevice(&ausgabe);
    svg.setSize(QSize(100, 100));
    svg.setViewBox(QRectF(0, 0, 100, 100));
    svg.setTitle(QStringLiteral("kistenweg"));
    QPainter maler;
    if (!maler.begin(&svg))
        return false;
    programmSymbolMalen(maler, 100);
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
    if (!QDir().mkpath(skalierbar + QStringLiteral("/apps")) || !svgSchreiben(svg)) {
        std::fprintf(stderr, "kistenweg-symbole: %s nicht geschrieben\n", qPrintable(svg));
        return 1;
    }
    return 0;
}
