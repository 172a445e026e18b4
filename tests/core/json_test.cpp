/*
 * Checks the helpers that read values out of parsed JSON. pfad follows a dotted path to a value;
 * text, zahl and wahr take the same kind of path and give the value as a string, an optional
 * number or a truth value; summe adds up the numbers in a tree. Most tests query the one document
 * in antwort(). The last one runs summe on a very deep tree in a thread with a small stack.
 */
#include "core/json.h"

#include "jsontext.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>
#include <pthread.h>

#include <optional>
#include <vector>

namespace {

// Undefined is Qt's value for something that is not there, as distinct from a JSON null; the tests
// keep the two apart.
const QJsonValue abwesend(QJsonValue::Undefined);

// One answer that holds every kind of value under a known key; parsed on first use,
// inside a test, so a slip in it fails that test.
const QJsonValue& antwort()
{
    // Shared by the tests below, whose tables name its keys. A missing key also gives "" or no
    // number, so a row that expects nothing would still pass after its key was renamed here;
    // change both together.
    static const QJsonValue wert = jsonObjekt(R"({
    "ergebnis": {"zustand": "abgeglichen", "leer": null, "tief": {"x": 5}},
    "liste": [1, 2], "nichts": null, "wort": "hallo", "leerwort": "",
    "drei": 3, "minus": -7, "halb": 1.5, "gross": 1e20, "klein": 1e-7, "null": 0, "minusnull": -0.0,
    "ja": true, "nein": false,
    "zwoelf": "12", "komma": "1,5", "blank": " 12", "blankhinten": "12 ", "punkt": "1.5",
    "exp": "-2.5e3", "plus": "+4", "vorpunkt": ".5", "nachpunkt": "5.", "tausend": "1.000.000",
    "inf": "inf", "nan": "nan", "hex": "0x10", "nurvorzeichen": "-", "nurexp": "1e",
    "arabisch": "١٢", "zutrue": "true", "riesig": "1e400"
})");
    return wert;
}

TEST(Pfad, LeererWegGibtEingabeUnveraendert)
{
    // "." and ".." consist of empty parts only, and empty parts are no steps. All three paths
    // therefore return the input itself, even if that is absent or null.
    for (const QString& weg : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
        EXPECT_EQ(pfad(antwort(), weg), antwort());
        EXPECT_TRUE(pfad(abwesend, weg).isUndefined());
        EXPECT_TRUE(pfad(QJsonValue(QJsonValue::Null), weg).isNull());
    }
}

TEST(Pfad, FolgtSchluesselnUndGibtSonstAbwesend)
{
    EXPECT_EQ(pfad(antwort(), "ergebnis.zustand"), QJsonValue("abgeglichen"));
    // Empty parts are skipped wherever they stand, so this path has the steps ergebnis, tief and
    // x.
    EXPECT_EQ(pfad(antwort(), ".ergebnis..tief.x."), QJsonValue(5));
    // A null at the end of the path is returned as null, whereas a step beyond a null, as in
    // nichts.x below, gives absent.
    EXPECT_TRUE(pfad(antwort(), "ergebnis.leer").isNull());
    EXPECT_TRUE(pfad(antwort(), "Ergebnis.zustand").isUndefined());
    EXPECT_TRUE(pfad(antwort(), "ergebnis.fehlt").isUndefined());
    // Lists cannot be indexed: 0 is taken as a key, and only objects have keys.
    EXPECT_TRUE(pfad(antwort(), "liste.0").isUndefined());
    EXPECT_TRUE(pfad(antwort(), "nichts.x").isUndefined());
    EXPECT_TRUE(pfad(antwort(), "wort.x").isUndefined());
    EXPECT_TRUE(pfad(antwort(), "drei.x").isUndefined());
    EXPECT_TRUE(pfad(abwesend, "ergebnis").isUndefined());
    EXPECT_TRUE(pfad(jsonObjekt(R"({"ergebnis": [{"zustand": "x"}]})"), "ergebnis.zustand").isUndefined());
    EXPECT_TRUE(pfad(jsonObjekt(R"({"ergebnis": null})"), "ergebnis.zustand").isUndefined());
}

struct TextFall {
    const char* weg;
    const char* erwartet;
};

void PrintTo(const TextFall& fall, std::ostream* os)
{
    *os << fall.weg << " -> \"" << fall.erwartet << '"';
}

class Text : public testing::TestWithParam<TextFall> {};

TEST_P(Text, GibtDieDarstellungDesWerts)
{
    EXPECT_EQ(text(antwort(), GetParam().weg), QString::fromUtf8(GetParam().erwartet));
}

// Null and absent both become empty text, and truth values become 1 and 0. Numbers are written
// without an exponent even at 1e20 and 1e-7, negative zero loses its sign, and lists and objects
// come out as compact JSON.
INSTANTIATE_TEST_SUITE_P(Faelle, Text,
                         testing::Values(TextFall{"fehlt", ""}, TextFall{"nichts", ""}, TextFall{"wort", "hallo"},
                                         TextFall{"drei", "3"}, TextFall{"minus", "-7"}, TextFall{"halb", "1.5"},
                                         TextFall{"gross", "100000000000000000000"}, TextFall{"klein", "0.0000001"},
                                         TextFall{"null", "0"}, TextFall{"minusnull", "0"}, TextFall{"ja", "1"},
                                         TextFall{"nein", "0"}, TextFall{"liste", "[1,2]"},
                                         TextFall{"ergebnis.tief", R"({"x":5})"}));

struct ZahlFall {
    const char* weg;
    std::optional<double> erwartet;
};

void PrintTo(const ZahlFall& fall, std::ostream* os)
{
    *os << fall.weg << " -> ";
    if (fall.erwartet)
        *os << *fall.erwartet;
    else
        *os << "keine Zahl";
}

class Zahl : public testing::TestWithParam<ZahlFall> {};

// Optionals are compared here, so the 0 from "nein" is not mistaken for "no number".
TEST_P(Zahl, LiestNurGanzeDezimalzahlen)
{
    EXPECT_EQ(zahl(antwort(), GetParam().weg), GetParam().erwartet) << GetParam().weg;
}

// A text counts only if all of it is a decimal number in ASCII digits: "+4", ".5", "5." and
// "-2.5e3" pass, while blanks, a comma, grouping dots, hex, inf and nan are refused. "1e400" has
// the right form but exceeds the range of a double, about 1.8e308, so it gives nothing either.
INSTANTIATE_TEST_SUITE_P(Faelle, Zahl,
                         testing::Values(ZahlFall{"drei", 3}, ZahlFall{"halb", 1.5}, ZahlFall{"ja", 1},
                                         ZahlFall{"nein", 0}, ZahlFall{"zwoelf", 12}, ZahlFall{"punkt", 1.5},
                                         ZahlFall{"exp", -2500}, ZahlFall{"plus", 4}, ZahlFall{"vorpunkt", 0.5},
                                         ZahlFall{"nachpunkt", 5}, ZahlFall{"komma", std::nullopt},
                                         ZahlFall{"blank", std::nullopt}, ZahlFall{"blankhinten", std::nullopt},
                                         ZahlFall{"leerwort", std::nullopt}, ZahlFall{"tausend", std::nullopt},
                                         ZahlFall{"inf", std::nullopt}, ZahlFall{"nan", std::nullopt},
                                         ZahlFall{"hex", std::nullopt}, ZahlFall{"nurvorzeichen", std::nullopt},
                                         ZahlFall{"nurexp", std::nullopt}, ZahlFall{"arabisch", std::nullopt},
                                         ZahlFall{"riesig", std::nullopt}, ZahlFall{"nichts", std::nullopt},
                                         ZahlFall{"fehlt", std::nullopt}, ZahlFall{"liste", std::nullopt},
                                         ZahlFall{"ergebnis", std::nullopt}));

TEST(Wahr, NurZahlenUndWahrheitswerteUngleichNull)
{
    EXPECT_TRUE(wahr(antwort(), "ja"));
    EXPECT_TRUE(wahr(antwort(), "drei"));
    EXPECT_TRUE(wahr(antwort(), "minus"));
    EXPECT_TRUE(wahr(antwort(), "halb"));
    EXPECT_FALSE(wahr(antwort(), "nein"));
    EXPECT_FALSE(wahr(antwort(), "null"));
    // Texts do not count as true whatever they say: "true" and "12" are both false, although zahl
    // reads 12 from the second.
    EXPECT_FALSE(wahr(antwort(), "zutrue"));
    EXPECT_FALSE(wahr(antwort(), "zwoelf"));
    EXPECT_FALSE(wahr(antwort(), "nichts"));
    EXPECT_FALSE(wahr(antwort(), "fehlt"));
    EXPECT_FALSE(wahr(antwort(), "ergebnis"));
}

TEST(Summe, ZaehltZahlenInObjektenAberNichtInListenUndTexten)
{
    // 1 from a, 2 from b.c and 1 for the true in g make 4; the text "5", the list and the null add
    // nothing.
    EXPECT_EQ(summe(jsonObjekt(R"({"a": 1, "b": {"c": 2, "d": "5"}, "e": [7], "f": null, "g": true})")), 4);
    EXPECT_EQ(summe(QJsonValue(2.5)), 2.5);
    EXPECT_EQ(summe(QJsonValue(true)), 1);
    EXPECT_EQ(summe(QJsonValue("5")), 0);
    EXPECT_EQ(summe(QJsonArray{1, 2}), 0);
    EXPECT_EQ(summe(abwesend), 0);
    EXPECT_EQ(summe(QJsonObject()), 0);
}

// A recursive sum needs at least one return address per level: 100 000 levels cannot
// fit into this thread's 1 MiB stack, an explicit work list can.
constexpr int tiefe = 100000;

// Has the signature pthread_create asks for. The result is static because the thread's stack is
// gone by the time the caller reads it; this holds for one such thread at a time.
void* summeAufKleinemStapel(void* baum)
{
    static double ergebnis;
    ergebnis = summe(*static_cast<const QJsonValue*>(baum));
    return &ergebnis;
}

TEST(SummeNebenlaeufig, TiefVerschachteltReichtEinKleinerStapel)
{
    // Every level stays referenced, so dropping them outermost first frees one level at
    // a time and the teardown itself never recurses.
    std::vector<QJsonObject> ebenen;
    ebenen.reserve(tiefe);
    ebenen.push_back(QJsonObject{{"x", 1}});
    // Each level wraps the previous one and adds an x of 1, so the sum must equal the number of
    // levels. The copies share their data, so building does not duplicate the tree each time.
    for (int i = 1; i < tiefe; ++i)
        ebenen.push_back(QJsonObject{{"innen", ebenen.back()}, {"x", 1}});
    QJsonValue baum = ebenen.back();

    pthread_attr_t eigenschaften;
    pthread_attr_init(&eigenschaften);
    // 1 << 20 bytes over 100 000 levels leave about 10 bytes per level, while common 64-bit
    // calling conventions align each stack frame to 16.
    pthread_attr_setstacksize(&eigenschaften, 1 << 20);
    pthread_t faden;
    ASSERT_EQ(pthread_create(&faden, &eigenschaften, summeAufKleinemStapel, &baum), 0);
    void* ergebnis = nullptr;
    // The join has to come before the result is read and before baum is changed, since the thread
    // works on both.
    pthread_join(faden, &ergebnis);
    pthread_attr_destroy(&eigenschaften);
    EXPECT_EQ(*static_cast<double*>(ergebnis), tiefe);

    // baum holds the outermost level too and must let go first. pop_back() then frees that level
    // while the vector still holds the next one in; the vector's own destructor promises no such
    // order.
    baum = QJsonValue();
    while (!ebenen.empty())
        ebenen.pop_back();
}

}  // namespace
