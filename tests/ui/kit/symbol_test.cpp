/*
 * Draws the symbols at several sizes and scales and examines their pixels: tint, sharpness,
 * cut-out marks and differences between symbols. Most tests run over the list alle, and zaehlen
 * sorts an image's pixels by coverage and colour. The later tests compare the painter's result
 * with the single outline and the icon template, and check the widget that shows a symbol in a
 * colour resolved from the palette.
 */
#include "paletten.h"
#include "ui/kit/symbol.h"

#include <QImage>
#include <QPainter>
#include <QSet>
#include <gtest/gtest.h>

// Beside the enumeration, where GoogleTest looks for it, so parameter lists name the symbol.
static void PrintTo(Symbol symbol, std::ostream* os)
{
    *os << symbolBeschreibung(symbol).toStdString();
}

namespace {

// Kept by hand: a symbol missing here is skipped by the tests that loop over it, and the
// uniqueness tests take their expected count from its length.
const Symbol alle[] = {Symbol::Wolke,         Symbol::WolkeHaken,  Symbol::WolkeAusruf, Symbol::WolkeAusrufVoll,
                       Symbol::WolkeStrich,   Symbol::WolkePfeile, Symbol::KreisHaken,  Symbol::KreisAusruf,
                       Symbol::AchteckAusruf, Symbol::KreisPlay};

struct Auszaehlung {
    int deckend = 0;  // pixels exactly in the tint
    int sichtbar = 0;  // pixels with any coverage
    int fremd = 0;  // well covered pixels in another colour than the tint
};

Auszaehlung zaehlen(const QImage& bild, QColor tint)
{
    Auszaehlung z;
    const QImage rgba = bild.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < rgba.height(); ++y)
        for (int x = 0; x < rgba.width(); ++x) {
            const QColor c = rgba.pixelColor(x, y);
            if (c.alpha() == 0)
                continue;
            ++z.sichtbar;
            // Weakly covered pixels are left out because premultiplied storage makes their colour
            // coarse: a red of 200 at alpha 3 is stored as 2 and reads back as 170, while at alpha
            // 128 it is stored as 100 and reads back as 199, within the tolerance of 4.
            if (c.alpha() == 255 && c.rgb() == tint.rgb())
                ++z.deckend;
            else if (c.alpha() >= 128 && !nahe(QColor(c.red(), c.green(), c.blue()), tint, 4))
                ++z.fremd;
        }
    return z;
}

class SymbolBild : public ::testing::TestWithParam<std::tuple<Symbol, qreal>> {};

TEST_P(SymbolBild, ZeichnetInDerTintfarbeBeiJederSkalierung)
{
    const auto [symbol, dpr] = GetParam();
    const QColor tint(200, 30, 120);
    const QPixmap bild = symbolBild(symbol, 40, dpr, tint);

    // QPixmap::size counts device pixels, so scale 2 must give 80 by 80.
    EXPECT_EQ(bild.size(), QSize(qRound(40 * dpr), qRound(40 * dpr)));
    EXPECT_DOUBLE_EQ(bild.devicePixelRatio(), dpr);
    const Auszaehlung z = zaehlen(bild.toImage(), tint);
    const int flaeche = bild.width() * bild.height();
    // Rules out both an empty picture and a filled block: of the 1600 pixels at scale 1, more than
    // 80 must have the full tint and fewer than 1440 may be touched.
    EXPECT_GT(z.deckend, flaeche / 20) << symbolBeschreibung(symbol).toStdString();
    EXPECT_LT(z.sichtbar, flaeche * 9 / 10);
    EXPECT_EQ(z.fremd, 0);
}

INSTANTIATE_TEST_SUITE_P(AlleSymbole, SymbolBild,
                         ::testing::Combine(::testing::ValuesIn(alle), ::testing::Values(1.0, 2.0)));

TEST(SymbolForm, DoppelteSkalierungIstScharfNichtHochgerechnet)
{
    // At twice the pixels the edge band stays about as thin in pixels, so the share of partly
    // covered pixels halves; an enlarged 1x image would keep it.
    for (const Symbol s : alle) {
        const auto randanteil = [&](qreal dpr) {
            const QImage bild = symbolBild(s, 40, dpr, Qt::black).toImage();
            int rand = 0, sichtbar = 0;
            for (int y = 0; y < bild.height(); ++y)
                for (int x = 0; x < bild.width(); ++x) {
                    const int a = bild.pixelColor(x, y).alpha();
                    sichtbar += a > 0;
                    rand += a > 0 && a < 255;
                }
            // A picture with no visible pixel gives 0.0 / 0, which is not a number, and the
            // comparison below then fails as it should.
            return double(rand) / sichtbar;
        };
        // A share of 0.30 at 1x should fall to about 0.15; the limit of 0.225 leaves room for
        // curves and corners.
        EXPECT_LT(randanteil(2.0), randanteil(1.0) * 0.75) << symbolBeschreibung(s).toStdString();
    }
}

TEST(SymbolForm, ZeichenInGefuelltenFormenSindAusgeschnitten)
{
    // The middle of each filled shape lies on its mark, which shows the background.
    for (const Symbol s : {Symbol::KreisAusruf, Symbol::AchteckAusruf, Symbol::KreisPlay}) {
        // At 100 px one pixel is one unit of the symbols' grid, so the coordinates can be read as
        // grid points.
        const QImage bild = symbolBild(s, 100, 1.0, Qt::black).toImage();
        EXPECT_EQ(bild.pixelColor(50, 45).alpha(), 0) << symbolBeschreibung(s).toStdString();
        EXPECT_EQ(bild.pixelColor(50, 10).alpha(), 255) << symbolBeschreibung(s).toStdString();
    }
    // The two clouds are opposites at both points: the mark is cut out of the full one and drawn
    // in the outlined one, while the body is filled in the first and empty in the second.
    const QImage voll = symbolBild(Symbol::WolkeAusrufVoll, 100, 1.0, Qt::black).toImage();
    const QImage umriss = symbolBild(Symbol::WolkeAusruf, 100, 1.0, Qt::black).toImage();
    EXPECT_EQ(voll.pixelColor(50, 46).alpha(), 0);
    EXPECT_EQ(umriss.pixelColor(50, 46).alpha(), 255);
    EXPECT_EQ(voll.pixelColor(30, 70).alpha(), 255);
    EXPECT_EQ(umriss.pixelColor(30, 70).alpha(), 0);
}

TEST(SymbolForm, JedesSymbolSiehtAndersAus)
{
    QSet<QByteArray> bilder;
    for (const Symbol s : alle) {
        const QImage bild = symbolBild(s, 32, 1.0, Qt::black).toImage();
        // This constructor copies the bytes, which the set needs because the image is gone after
        // each pass.
        bilder.insert(QByteArray(reinterpret_cast<const char*>(bild.constBits()), bild.sizeInBytes()));
    }
    // Equal pictures would fall together in the set and make it smaller than the list.
    EXPECT_EQ(bilder.size(), int(std::size(alle)));
}

TEST(SymbolForm, BeschreibungenSindEindeutig)
{
    QSet<QString> namen;
    for (const Symbol s : alle)
        namen.insert(symbolBeschreibung(s));
    EXPECT_EQ(namen.size(), int(std::size(alle)));
    EXPECT_EQ(symbolBeschreibung(Symbol::WolkeHaken), "Wolke mit Haken");
    EXPECT_FALSE(namen.contains(QString()));
}

TEST(SymbolForm, EinUmrissDecktWasDerMalerZeichnet)
{
    // One fill of the outline, as a format without erasing draws it, covers what the painter
    // leaves after its cut-outs, marks inside filled shapes included.
    for (const Symbol s : alle) {
        QImage gefuellt(64, 64, QImage::Format_ARGB32_Premultiplied);
        gefuellt.fill(Qt::transparent);
        QPainter maler(&gefuellt);
        maler.setRenderHint(QPainter::Antialiasing);
        // The outline is given on a grid of 100 units, so 0.64 brings it to 64 px.
        maler.scale(0.64, 0.64);
        maler.fillPath(symbolForm(s), Qt::black);
        // Painting has to be finished before the image is read.
        maler.end();
        // Fewer than 8 of the 4096 pixels may differ in coverage by more than 100 of 255, which
        // leaves room for soft edges only.
        EXPECT_LT(deckungAbweichend(gefuellt, symbolBild(s, 64, 1.0, Qt::black).toImage()), 8)
            << symbolBeschreibung(s).toStdString();
    }
}

TEST(SymbolVorlage, SchwarzInJederGroesseUndNachDemSymbolImThemaBenannt)
{
    const QIcon vorlage = symbolVorlage(Symbol::WolkeStrich);
    EXPECT_EQ(vorlage.name(), "kistenweg-wolke-strich-symbolic");
    EXPECT_TRUE(vorlage.isMask());
    EXPECT_TRUE(vorlage.availableSizes().contains(QSize(22, 22)));
    for (const int kante : {16, 22, 64})
        for (const qreal dpr : {1.0, 2.0}) {
            // Each size has to equal a direct drawing, so 22 at scale 2 must be a true 44 px
            // picture and not an enlarged one.
            const QPixmap bild = vorlage.pixmap(QSize(kante, kante), dpr);
            EXPECT_EQ(bild.size(), QSize(kante, kante) * dpr);
            EXPECT_TRUE(bild.toImage().convertToFormat(QImage::Format_ARGB32)
                        == symbolBild(Symbol::WolkeStrich, kante, dpr, Qt::black)
                               .toImage()
                               .convertToFormat(QImage::Format_ARGB32))
                << kante << " @" << dpr;
        }
    // The theme names its symbol files after these, so two equal names would mean one file for two
    // symbols.
    QSet<QString> namen;
    for (const Symbol s : alle)
        namen.insert(symbolThemenname(s));
    EXPECT_EQ(namen.size(), int(std::size(alle)));
}

TEST(Symbolbild, ZeigtSymbolInAufgeloesterTintfarbe)
{
    QWidget eltern;
    eltern.setPalette(hellePalette());
    auto* bild = new Symbolbild(&eltern);
    EXPECT_EQ(bild->size(), QSize(48, 48));
    // A new widget draws nothing. It is rendered without the window background, which would
    // otherwise count as visible; the tint does not matter for this count.
    EXPECT_EQ(zaehlen(ohneHintergrund(bild), Qt::black).sichtbar, 0);

    bild->setzen(Symbol::KreisHaken, Farbe::gut());
    eltern.show();
    // Only pixels exactly in the tint count here, so the grabbed background does no harm.
    EXPECT_GT(zaehlen(bild->grab().toImage(), QColor(36, 138, 61)).deckend, 400);

    // No new setzen: the widget must keep the colour unresolved and look it up again in the
    // palette when it paints.
    eltern.setPalette(dunklePalette());
    EXPECT_GT(zaehlen(bild->grab().toImage(), QColor(48, 209, 88)).deckend, 400);

    // No symbol clears the picture, even though a colour is given.
    bild->setzen(std::nullopt, Farbe::gut());
    EXPECT_EQ(zaehlen(ohneHintergrund(bild), Qt::black).sichtbar, 0);
}

}  // namespace
