/*
 * Checks how the program reads its command line and what it prints about itself. Two tables drive
 * the readers: one feeds argument lists to Startoptionen::lesen and compares image path and
 * background flag, the other feeds lists to auskunftLesen. Both readers have to agree on what
 * --bild consumes, so rows about it stand in both tables. Single tests then pin the printed texts
 * and the reading of raw argc and argv.
 */
#include "app/startoptionen.h"

#include "benannte_faelle.h"
#include "platform/ablage.h"

#include <gtest/gtest.h>

namespace {

using benannt::PrintTo;

// bild keeps a missing path apart from an empty one: a lone --bild expects nullopt, while --bild
// followed by "" expects an empty QString.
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

// The argument after --bild is its path, whatever it looks like, so {"--bild", "--bild"} yields
// the path "--bild". With nothing behind it the option is dropped and the others still count.
// Options match whole and by case: --Hintergrund, --hintergrund=1 and --bild=x.png change nothing.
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

// Row names must be unique within one table; "irgendwo" may stand in both, because the fixture's
// name is part of the full test name.
INSTANTIATE_TEST_SUITE_P(Startoptionen, StartoptionenTabelle, ::testing::ValuesIn(faelle), benannt::nachName);

struct AuskunftFall {
    const char* name;
    QStringList argumente;
    std::optional<Auskunft> auskunft;
};

class AuskunftTabelle : public ::testing::TestWithParam<AuskunftFall> {};

TEST_P(AuskunftTabelle, NurDieGenauenOptionenFragenNachAuskunft)
{
    EXPECT_EQ(auskunftLesen(GetParam().argumente), GetParam().auskunft);
}

using enum Auskunft;
// A path is skipped before options are looked for: in {"--bild", "--help"} the second word is the
// path, so nothing is asked. After "--bild a.png" a further --bild takes no value, so the
// --version behind it counts. Of two questions the first wins.
const AuskunftFall auskunftFaelle[] = {
    {"keine", {"--hintergrund", "--bild", "a.png"}, std::nullopt},
    {"hilfe", {"--help"}, Hilfe},
    {"version", {"--version"}, Version},
    {"irgendwo", {"--hintergrund", "--version"}, Version},
    {"ersteZaehlt", {"--version", "--help"}, Version},
    {"bildpfadIstKeineOption", {"--bild", "--help"}, std::nullopt},
    {"nachDemBildpfad", {"--bild", "a.png", "--help"}, Hilfe},
    {"zweitesBildNimmtNichts", {"--bild", "a.png", "--bild", "--version"}, Version},
    {"bildZuletzt", {"--help", "--bild"}, Hilfe},
    {"kurzformZaehltNicht", {"-h", "-v"}, std::nullopt},
    {"grossschreibungZaehltNicht", {"--Help", "--VERSION"}, std::nullopt},
    {"angehaengterWertZaehltNicht", {"--help=1", "--version2"}, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Startoptionen, AuskunftTabelle, ::testing::ValuesIn(auskunftFaelle), benannt::nachName);

TEST(Startoptionen, AuskunftTexte)
{
    EXPECT_EQ(auskunftText(Version), "kistenweg 1.4\n");
    const QString hilfe = auskunftText(Hilfe);
    // The usage line has to open the text; the parts checked with contains may move.
    EXPECT_TRUE(hilfe.startsWith("Aufruf: kistenweg [--hintergrund] [--bild PFAD]\n"));
    for (const char* option : {"--hintergrund", "--bild PFAD", "--help", "--version"})
        EXPECT_TRUE(hilfe.contains(option)) << option;
    // The machine by the noun every other text of the program gives it.
    EXPECT_TRUE(hilfe.contains("Hält die rekordbox-Bibliothek dieses Computers mit der Cloud abgeglichen.\n"))
        << hilfe.toStdString();
    // Where rekordbox is looked for, as the platform names it (the tests name one folder).
    EXPECT_TRUE(hilfe.contains("kistenweg sucht rekordbox in " + Ablage::programmOrdner().join(", ")
                               + ";\nKISTENWEG_PROGRAMME nennt stattdessen einen anderen Ordner.\n"))
        << hilfe.toStdString();
    // The test main points the data folder into a temporary home.
    EXPECT_TRUE(hilfe.contains("liegen in " + qEnvironmentVariable("XDG_DATA_HOME") + "/kistenweg.\n"));
    EXPECT_TRUE(hilfe.endsWith(u'\n'));
}

TEST(Startoptionen, UeberspringtDenProgrammnamen)
{
    // The program name is itself a valid option here, so hintergrund would turn true if argv[0]
    // were read. The array has no closing null pointer; the count 3 alone bounds the reading.
    char programm[] = "--hintergrund";
    char bild[] = "--bild";
    char pfad[] = "bild.png";
    char* argv[] = {programm, bild, pfad};
    const Startoptionen o = Startoptionen::lesen(3, argv);
    EXPECT_FALSE(o.hintergrund);
    EXPECT_EQ(o.bild, QString("bild.png"));
}

}  // namespace
