// The application icon in its two forms and as the build writes it into the icon theme.
#include "paletten.h"
#include "testfrist.h"
#include "ui/kit/symbol.h"

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QColor blau(0x1c, 0x6c, 0xd4);

QImage svgBild(const QByteArray& svg, int kante)
{
    QImage bild(kante, kante, QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    QSvgRenderer leser(svg);
    EXPECT_TRUE(leser.isValid());
    QPainter maler(&bild);
    leser.render(&maler);
    return bild;
}

// Pixels whose colour or coverage differs clearly; edges may differ by a little.
int abweichend(const QImage& a, const QImage& b)
{
    int zahl = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            zahl += !nahe(a.pixelColor(x, y), b.pixelColor(x, y), 40);
    return zahl;
}

TEST(Programmsymbol, WeisseWolkeMitPfeilenAufBlauerKachel)
{
    const QImage bild = programmSymbolBild(256);
    ASSERT_EQ(bild.size(), QSize(256, 256));
    // Grid points (0…100) of the tile, the cloud, the top arrow and the middle of the arrows.
    const auto bei = [&](qreal x, qreal y) { return bild.pixelColor(qRound(x * 2.56), qRound(y * 2.56)); };
    EXPECT_EQ(bei(1, 1).alpha(), 0);
    EXPECT_TRUE(nahe(bei(8, 50), blau));
    EXPECT_TRUE(nahe(bei(50, 40), Qt::white));
    EXPECT_TRUE(nahe(bei(50, 50 + (46 - 50) * 0.72), blau));
    EXPECT_TRUE(nahe(bei(50, 50 + (58 - 50) * 0.72), Qt::white));
}

TEST(Programmsymbol, FensterIconHaeltAlleGroessenDesThemas)
{
    const QList<QSize> groessen = programmIcon().availableSizes();
    for (const int kante : {16, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(groessen.contains(QSize(kante, kante))) << kante;
}

TEST(Programmsymbol, WerkzeugSchreibtDasThemaMitJederGroesse)
{
    QTemporaryDir ziel;
    QProcess werkzeug;
    werkzeug.start(QStringLiteral(KISTENWEG_SYMBOLE), {ziel.path()});
    ASSERT_TRUE(werkzeug.waitForFinished(testfristMs(60)));
    ASSERT_EQ(werkzeug.exitCode(), 0) << werkzeug.readAllStandardError().toStdString();

    const QString apps = ziel.path() + QStringLiteral("/hicolor/%1/apps/de.kistenweg.kistenweg.%2");
    for (const int kante : {16, 24, 32, 48, 64, 128, 256}) {
        const QImage bild(apps.arg(QStringLiteral("%1x%1").arg(kante), QStringLiteral("png")));
        EXPECT_EQ(bild.size(), QSize(kante, kante));
        EXPECT_EQ(abweichend(bild.convertToFormat(QImage::Format_ARGB32_Premultiplied), programmSymbolBild(kante)), 0);
    }
    // The SVG draws what the pixels show, at any size.
    QFile svgDatei(apps.arg(QStringLiteral("scalable"), QStringLiteral("svg")));
    ASSERT_TRUE(svgDatei.open(QIODevice::ReadOnly));
    const QByteArray svg = svgDatei.readAll();
    for (const int kante : {48, 128})
        EXPECT_LT(abweichend(svgBild(svg, kante), programmSymbolBild(kante)), kante * kante / 100) << kante;

    // The tray's symbols as symbolic icons: one shape each, drawn as the tray draws it, in
    // the colour Plasma sets through the style sheet "current-color-scheme" for the class
    // ColorScheme-Text (the desktop test sees Plasma and swaybar draw it).
    for (const Symbol s : {Symbol::Wolke, Symbol::WolkeHaken, Symbol::WolkeAusruf, Symbol::WolkeAusrufVoll,
                           Symbol::WolkeStrich, Symbol::WolkePfeile}) {
        QFile datei(ziel.path() + QStringLiteral("/hicolor/scalable/status/") + symbolThemenname(s)
                    + QStringLiteral(".svg"));
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly)) << datei.fileName().toStdString();
        const QByteArray text = datei.readAll();
        const QImage bild = svgBild(text, 48);
        const QImage gezeichnet = symbolBild(s, 48, 1.0, Qt::black).toImage();
        EXPECT_LT(deckungAbweichend(bild, gezeichnet), 48 * 48 / 100) << symbolBeschreibung(s).toStdString();
        EXPECT_TRUE(text.contains(R"(<style id="current-color-scheme" type="text/css">.ColorScheme-Text { color:)"))
            << text.left(400).toStdString();
        EXPECT_EQ(text.count(R"(<path class="ColorScheme-Text" style="fill:currentColor")"), 1)
            << symbolBeschreibung(s).toStdString();
    }

    // Only the one folder it is given: a second argument is a mistake, not a second theme.
    werkzeug.start(QStringLiteral(KISTENWEG_SYMBOLE), {ziel.path(), ziel.path()});
    ASSERT_TRUE(werkzeug.waitForFinished(testfristMs(60)));
    EXPECT_EQ(werkzeug.exitCode(), 2);
}

}  // namespace
