// The playlist answer from its bytes: what each entry takes from the answer, the stored
// choice of this device, the limit, and that an answer that is not JSON throughout
// reads as an empty object.
#include "cloud/playlistantwort.h"

#include "benannte_faelle.h"

#include <gtest/gtest.h>

namespace {

using benannt::PrintTo;

const QString geraet = QStringLiteral("Mac Süd");

// One entry of every kind, the stored choice in the middle.
const QByteArray ueblich = R"({"playlisten":[
    {"eltern":0,"id":10,"name":"Sets","ordner":true,"seq":2,"titel":0,"uuid":"u-sets"},
    {"eltern":10,"id":11,"name":"Warm","ordner":false,"seq":-1,"titel":1234,"uuid":"u-warm"},
    {"eltern":"wurzel","id":"12","name":"Neu","uuid":"u-neu"}],
  "lokal":{"Mac Nord":["u-sets"],"Mac Süd":["u-warm","u-neu"]},"betrieb":"scharf"})";

TEST(Playlistantwort, LiestJedesFeld)
{
    const Playlistantwort a = Playlistantwort::lesen(ueblich, geraet);
    ASSERT_EQ(a.eintraege.size(), 3u);
    EXPECT_EQ(a.vorher, QSet<QString>({"u-warm", "u-neu"}));
    EXPECT_FALSE(a.zuViele);
    const Playlisteintrag& sets = a.eintraege[0];
    EXPECT_EQ(sets.id.alsText(), QStringLiteral("10"));
    EXPECT_EQ(sets.eltern.alsText(), QStringLiteral("0"));
    EXPECT_EQ(sets.uuid, QStringLiteral("u-sets"));
    EXPECT_EQ(sets.name, QStringLiteral("Sets"));
    EXPECT_TRUE(sets.ordner);
    EXPECT_EQ(sets.seq, 2);
    EXPECT_FALSE(sets.gewaehlt);
    const Playlisteintrag& warm = a.eintraege[1];
    EXPECT_EQ(warm.titel, 1234);
    EXPECT_EQ(warm.seq, -1);
    EXPECT_TRUE(warm.gewaehlt);
    const Playlisteintrag& neu = a.eintraege[2];
    // The text "12" and the number 12 are one key.
    EXPECT_EQ(neu.id.art, Schluessel::Art::Zahl);
    EXPECT_EQ(neu.id.zahl, 12);
    EXPECT_EQ(neu.eltern.alsText(), QStringLiteral("wurzel"));
    EXPECT_EQ(neu.titel, 0);
    EXPECT_FALSE(neu.ordner);
    EXPECT_TRUE(neu.gewaehlt);
}

// What each member takes from values of other kinds: counts and positions as the
// accessors read numbers, "ordner" only as true, texts from texts and numbers as written.
TEST(Playlistantwort, MitgliederAndererArt)
{
    const Playlistantwort a = Playlistantwort::lesen(R"({"playlisten":[
        {"titel":3.9,"seq":"2.5","ordner":1,"uuid":5,"name":1e2},
        {"titel":-3.9,"seq":true,"ordner":"true","uuid":null,"name":[1]},
        {"titel":1e300,"seq":"x","ordner":true,"uuid":{"a":1},"name":false},
        {"titel":"12","seq":null},
        {"titel":19.99999999999999999999,"seq":0.33333333333333333333333}]})",
                                                     geraet);
    ASSERT_EQ(a.eintraege.size(), 5u);
    const auto& e = a.eintraege;
    EXPECT_EQ(e[0].titel, 3);
    EXPECT_EQ(e[0].seq, 2.5);
    EXPECT_FALSE(e[0].ordner);
    EXPECT_EQ(e[0].uuid, QStringLiteral("5"));
    EXPECT_EQ(e[0].name, QStringLiteral("1e2"));
    EXPECT_EQ(e[1].titel, -3);
    EXPECT_EQ(e[1].seq, 1);
    EXPECT_FALSE(e[1].ordner);
    EXPECT_EQ(e[1].uuid, QString());
    EXPECT_EQ(e[1].name, QString());
    EXPECT_EQ(e[2].titel, INT64_MAX);
    EXPECT_EQ(e[2].seq, 0);
    EXPECT_TRUE(e[2].ordner);
    EXPECT_EQ(e[2].uuid, QString());
    EXPECT_EQ(e[3].titel, 12);
    // Numbers of more than 19 digits are read exactly rounded too.
    EXPECT_EQ(e[4].titel, 20);
    EXPECT_EQ(e[4].seq, 1.0 / 3);
    for (const Playlisteintrag& eintrag : e) {
        EXPECT_EQ(eintrag.id.art, Schluessel::Art::Keiner);
        EXPECT_EQ(eintrag.eltern.art, Schluessel::Art::Keiner);
    }
}

// Ids are the texts the answer wrote: a number by its token, a text by its content, and
// nothing else is a key. Numbers past 2^53 stay apart, and a truth value is no parent.
TEST(Playlistantwort, IdsWieGeschrieben)
{
    struct Fall {
        const char* wert;
        Schluessel::Art art;
        const char* text;
    };
    const Fall faelle[] = {
        {"12", Schluessel::Art::Zahl, "12"},
        {R"("12")", Schluessel::Art::Zahl, "12"},
        {"-7", Schluessel::Art::Zahl, "-7"},
        {"9007199254740993", Schluessel::Art::Zahl, "9007199254740993"},
        {"999999999999999999", Schluessel::Art::Zahl, "999999999999999999"},
        {"18446744073709551617", Schluessel::Art::Text, "18446744073709551617"},
        {"12.0", Schluessel::Art::Text, "12.0"},
        {"1e20", Schluessel::Art::Text, "1e20"},
        {"-0", Schluessel::Art::Text, "-0"},
        {R"("012")", Schluessel::Art::Text, "012"},
        {R"("\u0031\u0032")", Schluessel::Art::Zahl, "12"},
        {R"("a b")", Schluessel::Art::Text, "a b"},
        {"true", Schluessel::Art::Keiner, ""},
        {"false", Schluessel::Art::Keiner, ""},
        {"null", Schluessel::Art::Keiner, ""},
        {"[1]", Schluessel::Art::Keiner, ""},
        {R"({"id":1})", Schluessel::Art::Keiner, ""},
    };
    for (const Fall& fall : faelle) {
        const QByteArray bytes =
            QByteArray(R"({"playlisten":[{"id": )") + fall.wert + R"( , "eltern":)" + fall.wert + "}]}";
        const Playlistantwort a = Playlistantwort::lesen(bytes, geraet);
        ASSERT_EQ(a.eintraege.size(), 1u) << fall.wert;
        for (const Schluessel& s : {a.eintraege[0].id, a.eintraege[0].eltern}) {
            EXPECT_EQ(s.art, fall.art) << fall.wert;
            EXPECT_EQ(s.alsText(), QString::fromUtf8(fall.text)) << fall.wert;
        }
    }
    const Playlistantwort zwei =
        Playlistantwort::lesen(R"({"playlisten":[{"id":9007199254740992},{"id":9007199254740993}]})", geraet);
    ASSERT_EQ(zwei.eintraege.size(), 2u);
    EXPECT_FALSE(zwei.eintraege[0].id == zwei.eintraege[1].id);
}

struct Lesefall {
    const char* name;
    QByteArray bytes;
    std::size_t eintraege;  // 0 also for an answer that is no JSON object
    bool mitWahl;  // "lokal" gives this device's choice {"x"}
};

class Playlistlesen : public ::testing::TestWithParam<Lesefall> {};

TEST_P(Playlistlesen, NurGanzesJson)
{
    const auto& fall = GetParam();
    const Playlistantwort a = Playlistantwort::lesen(fall.bytes, geraet);
    EXPECT_EQ(a.eintraege.size(), fall.eintraege);
    EXPECT_EQ(a.vorher, fall.mitWahl ? QSet<QString>{QStringLiteral("x")} : QSet<QString>{});
    EXPECT_FALSE(a.zuViele);
}

QByteArray mitWahl(const QByteArray& anderswo)
{
    return R"({"lokal":{"Mac Süd":["x"]},"playlisten":[{"id":1}],"z":)" + anderswo + "}";
}

QByteArray tief(int stufen)
{
    return mitWahl(QByteArray(stufen, '[') + QByteArray(stufen, ']'));
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Playlistlesen,
    ::testing::Values(
        Lesefall{"Leerraum", mitWahl(R"({"a":[1,2]})").replace(",", " ,\r\n\t").replace(":", "\t: "), 1, true},
        Lesefall{"Bom", "\xEF\xBB\xBF" + mitWahl("1"), 1, true},
        Lesefall{"SchluesselMitEscape",
                 R"({"playl\u0069sten":[{"n\u0061me":"x","id":1}],"lokal":{"Mac S\u00fcd":["x"]}})", 1, true},
        Lesefall{"UnbekannteMitglieder", mitWahl(R"({"a":{"b":[1,{"c":null}],"d":true},"e":[[],{}],"f":-1.5e-3})"), 1,
                 true},
        Lesefall{"LeereEintraege", R"({"playlisten":[{},{}]})", 2, false},
        Lesefall{"LetztesMitgliedZaehlt",
                 R"({"playlisten":[{}],"lokal":{"Mac Süd":["a"]},"playlisten":[{},{}],)"
                 R"("lokal":{"Mac Süd":["b"],"Mac Süd":["x"]}})",
                 2, true},
        Lesefall{"WahlMitZahl", R"({"playlisten":[],"lokal":{"Mac Süd":["x",3]}})", 0, false},
        Lesefall{"WahlKeineListe", R"({"lokal":{"Mac Süd":"x"},"playlisten":[{}]})", 1, false},
        Lesefall{"LokalKeinObjekt", R"({"lokal":["Mac Süd"],"playlisten":[{}]})", 1, false},
        Lesefall{"PlaylistenKeineListe", R"({"playlisten":{"id":1}})", 0, false},
        Lesefall{"ElementKeinObjekt", R"({"playlisten":[{"id":1},5],"lokal":{"Mac Süd":["x"]}})", 0, true},
        Lesefall{"TiefAnDerGrenze", tief(1023), 1, true},
        // Not JSON somewhere, also where nothing is read: no entries and no choice.
        Lesefall{"ZuTief", tief(1024), 0, false}, Lesefall{"FehlendesKomma", mitWahl("[1 2]"), 0, false},
        Lesefall{"KommaZuviel", mitWahl(R"({"a":1,})"), 0, false},
        Lesefall{"KlammerFalsch", mitWahl("[1,2}"), 0, false}, Lesefall{"ZahlAusserhalb", mitWahl("1e400"), 0, false},
        Lesefall{"FuehrendeNull", mitWahl("01"), 0, false}, Lesefall{"PunktOhneZiffer", mitWahl("1."), 0, false},
        Lesefall{"FalschesWort", mitWahl("nul"), 0, false},
        Lesefall{"Steuerzeichen",
                 mitWahl("\"a\x01"
                         "b\""),
                 0, false},
        Lesefall{"EinzelnesSurrogat", mitWahl(R"("\ud800")"), 0, false},
        Lesefall{"UnbekanntesEscape", mitWahl(R"("\x")"), 0, false},
        Lesefall{"KeinUtf8",
                 mitWahl("\"a\xFF"
                         "b\""),
                 0, false},
        // Also in a text that is read, and in a name.
        Lesefall{"SteuerzeichenImGelesenenText",
                 "{\"lokal\":{\"Mac S\xC3\xBC"
                 "d\":[\"x\"]},\"playlisten\":[{\"name\":\"a\tb\"}]}",
                 0, false},
        Lesefall{"KeinUtf8ImNamen",
                 "{\"lokal\":{\"Mac S\xC3\xBC"
                 "d\":[\"x\"]},\"playlisten\":[{\"a\xFF\":1}]}",
                 0, false},
        Lesefall{"DanachMehr", mitWahl("1") + " x", 0, false},
        Lesefall{"Abgeschnitten", ueblich.left(ueblich.size() / 2), 0, false},
        Lesefall{"ObenListe", R"([{"playlisten":[{}]}])", 0, false}, Lesefall{"Leer", "", 0, false}),
    benannt::nachName);

// The list at the limit, one entry more, and one more that is no entry at all: past the
// limit the list is refused whole, the stored choice stays.
struct Grenzfall {
    const char* name;
    QByteArray letztes;
    bool zuViele;
    std::size_t eintraege;
};

class Playlistgrenze : public ::testing::TestWithParam<Grenzfall> {};

TEST_P(Playlistgrenze, ZuVieleEintraegeVerwerfenDieListe)
{
    const auto& fall = GetParam();
    QByteArray bytes = R"({"lokal":{"Mac Süd":["u-1"]},"playlisten":[)";
    for (std::size_t i = 0; i < Playlistantwort::hoechstens; ++i)
        bytes += i ? ",{}" : "{}";
    if (!fall.letztes.isEmpty())
        bytes += "," + fall.letztes;
    bytes += "]}";
    const Playlistantwort a = Playlistantwort::lesen(bytes, geraet);
    EXPECT_EQ(a.zuViele, fall.zuViele);
    EXPECT_EQ(a.eintraege.size(), fall.eintraege);
    EXPECT_EQ(a.vorher, QSet<QString>{QStringLiteral("u-1")});
}

INSTANTIATE_TEST_SUITE_P(Faelle, Playlistgrenze,
                         ::testing::Values(Grenzfall{"AnDerGrenze", {}, false, Playlistantwort::hoechstens},
                                           Grenzfall{"EinerMehr", "{}", true, 0},
                                           Grenzfall{"MehrMitZahl", "5", false, 0}),
                         benannt::nachName);

// Each entry is marked as in the stored choice exactly when its uuid is in it, whichever
// of the two members comes first: 300 entries, every third chosen, beside chosen uuids
// that name no entry and uuids that begin alike.
TEST(Playlistwahl, MarkiertGenauDieGespeicherteWahl)
{
    QByteArray playlisten = R"("playlisten":[)";
    QByteArray wahl = R"("lokal":{"Mac Nord":["u-1"],"Mac Süd":["fehlt","u-)";
    for (int i = 0; i < 300; ++i) {
        const QByteArray uuid = "u-" + QByteArray::number(i);
        playlisten +=
            (i ? ",{" : "{") + QByteArray(R"("id":)") + QByteArray::number(i) + R"(,"uuid":")" + uuid + R"("})";
        if (i % 3 == 0)
            wahl += R"(",")" + uuid;
    }
    playlisten += "]";
    wahl += R"("]})";
    for (const QByteArray& bytes : {"{" + wahl + "," + playlisten + "}", "{" + playlisten + "," + wahl + "}"}) {
        const Playlistantwort a = Playlistantwort::lesen(bytes, geraet);
        ASSERT_EQ(a.eintraege.size(), 300u);
        for (std::size_t i = 0; i < 300; ++i)
            EXPECT_EQ(a.eintraege[i].gewaehlt, i % 3 == 0) << i << " " << bytes.left(20).toStdString();
    }
}

}  // namespace
