/*
 * Checks that the wheel's timer runs only while the wheel is both started and visible. dreht()
 * tells whether it was started and tickt() whether the timer is running, so the two may differ
 * while it is hidden.
 */
#include "ui/kit/rad.h"

#include <gtest/gtest.h>

namespace {

class RadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rad = new Rad(&fenster);
        fenster.resize(100, 100);
    }

    QWidget fenster;
    Rad* rad = nullptr;
};

TEST_F(RadTest, TaktLaeuftNurGestartetUndSichtbar)
{
    EXPECT_FALSE(rad->dreht());
    rad->starten();
    EXPECT_TRUE(rad->dreht());
    EXPECT_FALSE(rad->tickt()) << "the window is not shown yet";

    fenster.show();
    EXPECT_TRUE(rad->tickt());

    rad->hide();
    EXPECT_FALSE(rad->tickt());
    EXPECT_TRUE(rad->dreht());

    rad->show();
    EXPECT_TRUE(rad->tickt());
}

TEST_F(RadTest, VerstecktesFensterHaeltDenTaktAn)
{
    fenster.show();
    rad->starten();
    ASSERT_TRUE(rad->tickt());
    // The wheel itself is not hidden by name here; it has to notice that its window went away.
    fenster.hide();
    EXPECT_FALSE(rad->tickt());
    fenster.show();
    EXPECT_TRUE(rad->tickt());
}

TEST_F(RadTest, AnhaltenBleibtBeimWiederzeigen)
{
    fenster.show();
    rad->starten();
    rad->anhalten();
    EXPECT_FALSE(rad->dreht());
    EXPECT_FALSE(rad->tickt());
    // Showing again resumes a started wheel, but must not revive a stopped one.
    rad->hide();
    rad->show();
    EXPECT_FALSE(rad->tickt());
}

}  // namespace
