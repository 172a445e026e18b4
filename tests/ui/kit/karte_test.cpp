/*
 * Grabs a window with a card in it and reads single pixels to check the card's fill, rounded
 * corners, shadow and reaction to a palette change. The fixture puts one card at a known place
 * over a light background, and each grab paints afresh, so a test can change fill or palette and
 * read again. The other tests build their own widgets, for a palette change of the whole
 * application and for the margins around inserted content.
 */
#include "benannte_faelle.h"
#include "paletten.h"
#include "ui/kit/grund.h"
#include "ui/kit/karte.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

using benannt::PrintTo;

// A window background with one card in it, in a known light palette.
class KarteImFenster : public ::testing::Test {
protected:
    void SetUp() override
    {
        grund.setPalette(hellePalette());
        grund.resize(240, 140);
        karte = new Karte(&grund);
        karte->setGeometry(20, 20, 200, 100);
        grund.show();
    }

    // The card covers x 20 to 219 and y 20 to 119, so (120, 70) is its middle and (21, 21) lies
    // one pixel inside its top left corner.
    QColor mitte() { return farbeBei(grund.grab().toImage(), 120, 70); }
    QColor ecke() { return farbeBei(grund.grab().toImage(), 21, 21); }

    Grund grund;
    // Owned by grund as its Qt parent, so nothing here deletes it.
    Karte* karte = nullptr;
};

struct Fuellfall {
    const char* name;
    Farbe fuellung;
};

// The fixture is already a ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class KarteFuellung : public KarteImFenster, public ::testing::WithParamInterface<Fuellfall> {};

TEST_P(KarteFuellung, FolgtDemWechselNachDunkelOhneAufrufDesBesitzers)
{
    karte->setzeFuellung(GetParam().fuellung);
    const auto erwartet = [&](const QPalette& p) {
        return ueber(GetParam().fuellung.aufloesen(p), p.color(QPalette::Window));
    };
    // The faint shadow shows through a translucent fill, hence the tolerance.
    EXPECT_TRUE(nahe(mitte(), erwartet(hellePalette()), 4)) << mitte().name().toStdString();

    // Only the parent's palette changes. The card has to resolve its stored fill against the
    // palette it inherits, without a second setzeFuellung.
    grund.setPalette(dunklePalette());

    EXPECT_TRUE(nahe(mitte(), erwartet(dunklePalette()), 4)) << mitte().name().toStdString();
    // Guards the test itself: if both looks gave nearly the same colour, a card that kept its old
    // one would pass too.
    EXPECT_FALSE(nahe(erwartet(hellePalette()), erwartet(dunklePalette()), 12));
}

INSTANTIATE_TEST_SUITE_P(Farben, KarteFuellung,
                         ::testing::Values(Fuellfall{"gut", Farbe::gut()}, Fuellfall{"gutWeich", Farbe::gutWeich()},
                                           Fuellfall{"kritWeich", Farbe::kritWeich()},
                                           Fuellfall{"steuerhintergrund",
                                                     Farbe::system(Systemfarbe::Steuerhintergrund)}),
                         benannt::nachName);

TEST_F(KarteImFenster, NeueKarteIstImSteuerhintergrundGefuellt)
{
    // Compares the stored colour as well as the pixel: a fixed white would look the same here but
    // would not follow a dark palette.
    EXPECT_EQ(karte->fuellung(), Farbe::system(Systemfarbe::Steuerhintergrund));
    EXPECT_TRUE(nahe(mitte(), QColor(255, 255, 255)));
}

TEST_F(KarteImFenster, EckenSindGerundet)
{
    karte->setzeFuellung(Farbe::fest(Qt::red));
    // One pixel inside the corner lies outside a 14 px radius: the window shows through there.
    EXPECT_FALSE(nahe(ecke(), QColor(Qt::red), 40));
    // At x = 34, 14 px from the left edge, the curve has ended, so the same pixel row is already
    // filled.
    EXPECT_TRUE(nahe(farbeBei(grund.grab().toImage(), 20 + 14, 21), QColor(Qt::red)));
}

TEST_F(KarteImFenster, SchattenFaelltSchwachNachUnten)
{
    // Row 120 is the first below the card and row 18 lies just above it. With a window value of
    // 236, the lower pixel must be under 231 but at least 217 - 1 = 216, which caps the darkening
    // at about 8 percent; the upper one must stay lighter.
    const QImage bild = grund.grab().toImage();
    const QColor fenster(236, 236, 236);
    const QColor unten = farbeBei(bild, 120, 120);
    const QColor oben = farbeBei(bild, 120, 18);
    EXPECT_LT(unten.red(), fenster.red() - 5);
    EXPECT_GE(unten.red(), qRound(fenster.red() * (1 - 0.08)) - 1);
    EXPECT_GT(oben.red(), unten.red());
}

TEST_F(KarteImFenster, GrundFolgtDemFensterhintergrund)
{
    EXPECT_EQ(farbeBei(grund.grab().toImage(), 5, 5), QColor(236, 236, 236));
    grund.setPalette(dunklePalette());
    EXPECT_EQ(farbeBei(grund.grab().toImage(), 5, 5), QColor(40, 40, 40));
}

TEST(KarteWechsel, AnwendungsweiterWechselFaerbtKarteUm)
{
    // The palette belongs to the whole application, so it is kept here and put back at the end;
    // later tests in this process would otherwise start dark. The inner block destroys the widgets
    // before that.
    const QPalette vorher = QApplication::palette();
    QApplication::setPalette(hellePalette());
    {
        Grund grund;
        grund.resize(100, 100);
        auto* karte = new Karte(&grund);
        karte->setzeFuellung(Farbe::krit());
        karte->setGeometry(10, 10, 80, 80);
        grund.show();
        EXPECT_TRUE(nahe(farbeBei(grund.grab().toImage(), 50, 50), QColor(215, 0, 21)));
        // The application hands a new palette to its widgets through the event loop.
        QApplication::setPalette(dunklePalette());
        QApplication::processEvents();
        EXPECT_TRUE(nahe(farbeBei(grund.grab().toImage(), 50, 50), QColor(255, 69, 58)));
    }
    QApplication::setPalette(vorher);
}

struct Randfall {
    const char* name;
    // Without a value the test calls einsetzen with the content alone, which checks its default
    // margins.
    std::optional<std::pair<int, int>> raender;
    int rand;
    int oben;
};

class KarteEinsetzen : public ::testing::TestWithParam<Randfall> {};

TEST_P(KarteEinsetzen, InhaltSitztMitDenRaendernInDerKarte)
{
    const Randfall& f = GetParam();
    Karte karte;
    auto* inhalt = new QLabel("Inhalt");
    inhalt->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    if (f.raender)
        karte.einsetzen(inhalt, f.raender->first, f.raender->second);
    else
        karte.einsetzen(inhalt);
    karte.resize(300, 120);
    karte.show();

    EXPECT_EQ(inhalt->parentWidget(), &karte);
    // Each margin counts on both sides: 18 and 16 leave a content of 300 - 36 = 264 by 120 - 32 =
    // 88 at (18, 16).
    EXPECT_EQ(inhalt->geometry(), QRect(f.rand, f.oben, 300 - 2 * f.rand, 120 - 2 * f.oben));
}

INSTANTIATE_TEST_SUITE_P(Raender, KarteEinsetzen,
                         ::testing::Values(Randfall{"vorgabe", std::nullopt, 18, 16},
                                           Randfall{"eigene", std::pair{10, 4}, 10, 4},
                                           Randfall{"ohne", std::pair{0, 0}, 0, 0}),
                         benannt::nachName);

TEST(KarteEinsetzen, KarteWaechstMitDemInhalt)
{
    Karte karte;
    auto* inhalt = new QWidget;
    inhalt->setMinimumSize(100, 40);
    karte.einsetzen(inhalt);
    // The default margins again, twice each: 2 * 18 = 36 and 2 * 16 = 32, so the hint is 136 by
    // 72.
    EXPECT_EQ(karte.minimumSizeHint(), QSize(100 + 36, 40 + 32));
}

}  // namespace
