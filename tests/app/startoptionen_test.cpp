#include "app/startoptionen.h"

#include "benannte_faelle.h"

#include <gtest/gtest.h>

namespace {

using benannt::PrintTo;

struct Fall {
    const char* name;
    QStringList argumente;
    std::optional<QString> bild;
    bool hintergrund;
};

class StartoptionenTabelle : public ::testing::TestWithParam<Fall> {};

TEST_P(StartoptionenTabelle, WaehltBetriebUndBildpfad)
{
    const Fall& f = GetParam();
    const Startoptionen o = Startoptionen::lesen(f.argumente);
    EXPECT_EQ(o.bild, f.bild);
    EXPECT_EQ(o.hintergrund, f.hintergrund);
}

const Fall faelle[] = {
    {"leer", {}, std::nullopt, false},
    {"bild", {"--bild", "/tmp/a.png"}, QString("/tmp/a.png"), false},
    {"bildZuletztIgnoriert", {"--hintergrund", "--bild"}, std::nullopt, true},
    {"nurBild", {"--bild"}, std::nullopt, false},
    {"erstesBildZaehlt", {"--bild", "a.png", "--bild", "b.png"}, QString("a.png"), false},
    {"zweitesBildIstGewoehnlich", {"--bild", "--bild"}, QString("--bild"), false},
    {"bildMitHintergrund", {"--bild", "x", "--hintergrund"}, QString("x"), true},
    {"hintergrundVorBild", {"--hintergrund", "--bild", "x"}, QString("x"), true},
    {"grossschreibungZaehltNicht", {"--Hintergrund"}, std::nullopt, false},
    {"angehaengterWertZaehltNicht", {"--hintergrund=1"}, std::nullopt, false},
    {"bildMitGleichheitszeichen", {"--bild=x.png"}, std::nullopt, false},
    {"irgendwo", {"egal", "--hintergrund", "weiter"}, std::nullopt, true},
    {"leererPfad", {"--bild", ""}, QString(""), false},
};

INSTANTIATE_TEST_SUITE_P(Startoptionen, StartoptionenTabelle, ::testing::ValuesIn(faelle),
                         benannt::nachName);

TEST(Startoptionen, UeberspringtDenProgrammnamen)
{
    char programm[] = "--hintergrund";
    char bild[] = "--bild";
    char pfad[] = "bild.png";
    char* argv[] = {programm, bild, pfad};
    const Startoptionen o = Startoptionen::lesen(3, argv);
    EXPECT_FALSE(o.hintergrund);
    EXPECT_EQ(o.bild, QString("bild.png"));
}

}  // namespace
