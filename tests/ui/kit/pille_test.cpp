/*
 * Checks a small text label with a coloured fill: when it shows, which colours it holds and how
 * large it gets. A single call, setzen, passes text, text colour and fill together, and the tests
 * read the outcome from the pill and its inner label. The parent's palette decides what the
 * colours resolve to.
 */
#include "paletten.h"
#include "ui/kit/pille.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

class PilleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        eltern.setPalette(hellePalette());
        pille = new Pille(&eltern);
        eltern.resize(200, 60);
        eltern.show();
    }

    QColor schriftfarbe() const { return pille->label()->palette().color(QPalette::WindowText); }

    QWidget eltern;
    Pille* pille = nullptr;
};

TEST_F(PilleTest, NeuePilleIstVerstecktUndDurchsichtig)
{
    // The parent is already shown, and that would have shown an ordinary child too, so the pill
    // must have hidden itself.
    EXPECT_TRUE(pille->isHidden());
    EXPECT_EQ(pille->fuellung().aufloesen(pille).alpha(), 0);
    EXPECT_EQ(pille->label()->text(), QString());
}

TEST_F(PilleTest, LeererTextVerstecktBehaeltAberDieFarben)
{
    pille->setzen("Aktiv", Farbe::gut(), Farbe::gutWeich());
    ASSERT_FALSE(pille->isHidden());

    // The pill was showing before, so the empty text is what hides it; the new colours must be
    // taken over all the same.
    pille->setzen("", Farbe::warn(), Farbe::warnWeich());

    EXPECT_TRUE(pille->isHidden());
    EXPECT_EQ(pille->fuellung(), Farbe::warnWeich());
    EXPECT_EQ(schriftfarbe(), QColor(178, 80, 0));
}

TEST_F(PilleTest, TextZeigtDiePilleMitDenNeuenFarben)
{
    pille->setzen("", Farbe::warn(), Farbe::warnWeich());
    pille->setzen("Probebetrieb", Farbe::warn(), Farbe::warnWeich());
    pille->setzen("Aktiv", Farbe::gut(), Farbe::gutWeich());

    EXPECT_TRUE(pille->isVisible());
    EXPECT_EQ(pille->label()->text(), "Aktiv");
    EXPECT_EQ(pille->fuellung(), Farbe::gutWeich());
    EXPECT_EQ(schriftfarbe(), QColor(36, 138, 61));

    // No further setzen: the label's text colour has to follow the inherited palette.
    eltern.setPalette(dunklePalette());
    EXPECT_EQ(schriftfarbe(), QColor(48, 209, 88));
}

TEST_F(PilleTest, GroesseFolgtDemTextMitPolsterUndRundenEnden)
{
    pille->setzen("Probebetrieb", Farbe::warn(), Farbe::fest(Qt::red));
    const QSize text = pille->label()->sizeHint();
    // The padding adds 20 to the width and 8 to the height in total, so a text of 80 by 14 gives a
    // pill of 100 by 22.
    EXPECT_EQ(pille->sizeHint(), text + QSize(20, 8));
    // That is 8.25 points, a fraction that pointSize() could not return.
    EXPECT_DOUBLE_EQ(pille->label()->font().pointSizeF(), 11 * 0.75);
    EXPECT_EQ(pille->label()->font().weight(), QFont::DemiBold);

    pille->adjustSize();
    // A grab would paint the window background into the corners and hide that they are
    // transparent.
    const QImage bild = ohneHintergrund(pille);
    EXPECT_EQ(bild.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(bild.pixelColor(4, bild.height() / 2), QColor(Qt::red));
}

}  // namespace
