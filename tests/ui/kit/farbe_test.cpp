/*
 * Fixes the exact colours that the kit's shades give under a light and a dark palette. A Farbe
 * holds no final colour: it is resolved against a palette, so one value serves both appearances.
 * The table runs one check over fixed, translucent and palette-based shades, and the tests after
 * it cover the link colour, the rule for a dark look and the precision of the channels.
 */
#include "benannte_faelle.h"
#include "paletten.h"
#include "ui/kit/farbe.h"

#include <QStyle>
#include <QStyleFactory>
#include <gtest/gtest.h>
#include <memory>

namespace {

using benannt::PrintTo;

struct Fall {
    const char* name;
    Farbe farbe;
    QColor hell;
    QColor dunkel;
};

// Alpha is set as a fraction because QColor keeps 16 bits a channel: 0.14 * 255 = 35.7 would be
// rounded to 36 in 8 bits and no longer compare equal.
QColor rgba(int r, int g, int b, qreal a)
{
    QColor c(r, g, b);
    c.setAlphaF(a);
    return c;
}

class FarbeWerte : public ::testing::TestWithParam<Fall> {};

TEST_P(FarbeWerte, LoestInBeidenErscheinungenAuf)
{
    const Fall& f = GetParam();
    EXPECT_EQ(f.farbe.aufloesen(hellePalette()), f.hell) << f.name;
    EXPECT_EQ(f.farbe.aufloesen(dunklePalette()), f.dunkel) << f.name;
}

// A given alpha multiplies the one the shade already has: the secondary label colour at 0.5, taken
// at 0.5 again, gives 0.25.
INSTANTIATE_TEST_SUITE_P(
    Alle, FarbeWerte,
    ::testing::Values(
        Fall{"gut", Farbe::gut(), QColor(36, 138, 61), QColor(48, 209, 88)},
        Fall{"warn", Farbe::warn(), QColor(178, 80, 0), QColor(255, 159, 10)},
        Fall{"krit", Farbe::krit(), QColor(215, 0, 21), QColor(255, 69, 58)},
        Fall{"gutWeich", Farbe::gutWeich(), rgba(52, 199, 89, 0.14), rgba(48, 209, 88, 0.14)},
        Fall{"warnWeich", Farbe::warnWeich(), rgba(255, 149, 0, 0.15), rgba(255, 159, 10, 0.15)},
        Fall{"kritWeich", Farbe::kritWeich(), rgba(255, 59, 48, 0.13), rgba(255, 69, 58, 0.13)},
        Fall{"akzent", Farbe::system(Systemfarbe::Akzent), QColor(0, 122, 255), QColor(10, 132, 255)},
        Fall{"beschriftung", Farbe::system(Systemfarbe::Beschriftung), QColor(0, 0, 0), QColor(255, 255, 255)},
        Fall{"zweitbeschriftung", Farbe::system(Systemfarbe::Zweitbeschriftung), rgba(0, 0, 0, 0.5),
             rgba(255, 255, 255, 0.5)},
        Fall{"steuerhintergrund", Farbe::system(Systemfarbe::Steuerhintergrund), QColor(255, 255, 255),
             QColor(30, 30, 30)},
        Fall{"fensterhintergrund", Farbe::system(Systemfarbe::Fensterhintergrund), QColor(236, 236, 236),
             QColor(40, 40, 40)},
        Fall{"verweis", Farbe::system(Systemfarbe::Verweis), QColor(0, 104, 218), QColor(65, 156, 255)},
        Fall{"system mit alpha", Farbe::system(Systemfarbe::Zweitbeschriftung, 0.5), rgba(0, 0, 0, 0.25),
             rgba(255, 255, 255, 0.25)},
        Fall{"dynamisch", Farbe::dynamisch(QColor(1, 2, 3), QColor(4, 5, 6)), QColor(1, 2, 3), QColor(4, 5, 6)}));

// Qt's stock link blue beside the accent of the symbols looks foreign; a desktop's own
// link colour stays.
TEST(FarbeVerweis, StattQtsReinemBlauDerAkzent)
{
    // Only the link role changes; the accent expected in its place is the one this light palette
    // gives in the table above.
    QPalette stock = hellePalette();
    stock.setColor(QPalette::Link, QColor(0, 0, 255));
    EXPECT_EQ(Farbe::system(Systemfarbe::Verweis).aufloesen(stock), QColor(0, 122, 255));
    QColor halb(0, 122, 255);
    halb.setAlphaF(0.5);
    // The alpha still applies when the accent stands in for the link colour.
    EXPECT_EQ(Farbe::system(Systemfarbe::Verweis, 0.5).aufloesen(stock), halb);

    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(fusion);
    // This is Fusion's own highlight colour, so the replacement comes from the palette at hand and
    // is not a fixed blue.
    EXPECT_EQ(Farbe::system(Systemfarbe::Verweis).aufloesen(fusion->standardPalette()), QColor(0x30, 0x8C, 0xC6));

    EXPECT_EQ(Farbe::system(Systemfarbe::Verweis).aufloesen(hellePalette()), QColor(0, 104, 218));
}

TEST(FarbeErscheinung, DunkelHeisstFensterDunklerAlsSchrift)
{
    EXPECT_FALSE(Farbe::dunkel(hellePalette()));
    EXPECT_TRUE(Farbe::dunkel(dunklePalette()));
    // Equal window and text is no dark look: the light colour is the fallback.
    QPalette gleich;
    gleich.setColor(QPalette::Window, Qt::gray);
    gleich.setColor(QPalette::WindowText, Qt::gray);
    EXPECT_FALSE(Farbe::dunkel(gleich));
    EXPECT_EQ(Farbe::gut().aufloesen(gleich), QColor(36, 138, 61));
}

TEST(FarbeErscheinung, StarkeFarbenSindExakteSrgbWerte)
{
    const QColor gut = Farbe::gut().aufloesen(hellePalette());
    // The fractions show small shifts, such as from a colour space conversion, that rounding to 8
    // bits would hide. QColor stores 36 as 36 * 257 of 65535, which is exactly 36/255.
    EXPECT_FLOAT_EQ(gut.redF(), 36.0 / 255.0);
    EXPECT_FLOAT_EQ(gut.greenF(), 138.0 / 255.0);
    EXPECT_FLOAT_EQ(gut.blueF(), 61.0 / 255.0);
    EXPECT_EQ(gut.alpha(), 255);
    EXPECT_EQ(Farbe::gut(), Farbe::gut());
    // Both are greens, yet they must count as different values.
    EXPECT_NE(Farbe::gut(), Farbe::gutWeich());
}

}  // namespace
