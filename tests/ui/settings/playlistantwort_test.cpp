// The playlist answer read in one pass against the same answer read through the JSON
// library, as the request layer parses it: the pass takes the usual answers, reads them
// to the same entries and choice, and leaves every other answer to the library.
#include "ui/settings/playlistantwort.h"

#include "benannte_faelle.h"
#include "cloud/zentrale.h"

#include <gtest/gtest.h>

namespace {

using benannt::PrintTo;

struct Lesefall {
    const char* name;
    QByteArray bytes;
    bool direkt;  // the one pass takes it
    std::size_t eintraege;  // as the library reads them
};

class Playlistlesen : public ::testing::TestWithParam<Lesefall> {};

TEST_P(Playlistlesen, WieDieJsonBibliothek)
{
    const auto& fall = GetParam();
    const QString geraet = QStringLiteral("Mac Süd");
    const Playlistantwort erwartet = Playlistantwort::aus(Zentrale::auswerten(200, fall.bytes).json, geraet);
    ASSERT_EQ(erwartet.eintraege.size(), fall.eintraege);

    const std::optional<Playlistantwort> direkt = Playlistantwort::direkt(fall.bytes, geraet);
    ASSERT_EQ(direkt.has_value(), fall.direkt);
    if (direkt) {
        EXPECT_TRUE(*direkt == erwartet);
    }
    EXPECT_TRUE(Playlistantwort::lesen(fall.bytes, geraet) == erwartet);
}

// One entry of every kind, the stored choice in the middle.
const QByteArray ueblich = R"({"playlisten":[
    {"eltern":0,"id":10,"name":"Sets","ordner":true,"seq":2,"titel":0,"uuid":"u-sets"},
    {"eltern":10,"id":11,"name":"Warm","ordner":false,"seq":-1,"titel":1234,"uuid":"u-warm"},
    {"eltern":"wurzel","id":"12","name":"Neu","uuid":"u-neu"}],
  "lokal":{"Mac Nord":["u-sets"],"Mac Süd":["u-warm","u-neu"]},"betrieb":"scharf"})";

QByteArray mitName(const QByteArray& name)
{
    return R"({"playlisten":[{"id":1,"eltern":0,"uuid":"u","name":")" + name + R"("}]})";
}

QByteArray mitMitglied(const QByteArray& mitglied)
{
    return R"({"playlisten":[{"id":1,"eltern":0,"uuid":"u",)" + mitglied + R"(}]})";
}

QByteArray tief(int stufen)
{
    return R"({"x":)" + QByteArray(stufen, '[') + QByteArray(stufen, ']') + R"(,"playlisten":[{"id":1}]})";
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Playlistlesen,
    ::testing::Values(
        Lesefall{"Ueblich", ueblich, true, 3},
        Lesefall{"Leerraum", QByteArray(ueblich).replace(",", " ,\r\n\t").replace(":", "\t: "), true, 3},
        Lesefall{"Escapes", mitName(R"(a\"b\\c\/d\be\ff\ng\rh\ti \u00e4\u00C4 \ud83c\udfb5)"), true, 1},
        Lesefall{"RohesUtf8",
                 mitName("Stra\xC3\x9F"
                         "e \xE2\x80\x93 \xF0\x9F\x8E\xB5 \xEF\xBF\xBE"),
                 true, 1},
        Lesefall{"SchluesselMitEscape",
                 R"({"playl\u0069sten":[{"n\u0061me":"x","id":1}],"lokal":{"Mac S\u00fcd":["x"]}})", true, 1},
        Lesefall{"TexteAlsIds",
                 R"({"playlisten":[{"id":"012","eltern":"-7"},{"id":"abc","eltern":""},{"id":-0,"eltern":"0"}]})", true,
                 3},
        Lesefall{"UnbekannteMitglieder",
                 R"({"a":{"b":[1,{"c":null}],"d":true},"playlisten":[{"x":[[],{}],"id":1,"y":false}],"z":"w"})", true,
                 1},
        Lesefall{"OrdnerNurAlsWahrheitswert",
                 R"({"playlisten":[{"ordner":1},{"ordner":"true"},{"ordner":null},{"ordner":[true]}]})", true, 4},
        Lesefall{"LeereEintraege", R"({"playlisten":[{},{}]})", true, 2},
        Lesefall{"WahlMitZahl", R"({"playlisten":[],"lokal":{"Mac Süd":["x",3]}})", true, 0},
        Lesefall{"WahlKeineListe", R"({"lokal":{"Mac Süd":"x"},"playlisten":[{}]})", true, 1},
        Lesefall{"LokalKeinObjekt", R"({"lokal":["Mac Süd"],"playlisten":[{}]})", true, 1},
        Lesefall{"PlaylistenKeineListe", R"({"playlisten":{"id":1}})", true, 0},
        Lesefall{"LeeresObjekt", "{}", true, 0}, Lesefall{"TiefUnterDerGrenze", tief(60), true, 1},
        // Given up: the library decides, and reads as it always did.
        Lesefall{"Bruch", mitMitglied(R"("titel":3.9)"), false, 1},
        Lesefall{"Exponent", mitMitglied(R"("seq":1e2)"), false, 1},
        Lesefall{"SechzehnStellen", mitMitglied(R"("titel":1234567890123456)"), false, 1},
        Lesefall{"PunktOhneZiffer", mitMitglied(R"("titel":1.)"), false, 1},
        // The library refuses a number out of range anywhere in the document.
        Lesefall{"ZahlAusserhalb", R"({"x":1e400,"playlisten":[{"id":1}]})", false, 0},
        Lesefall{"UuidAlsZahl", mitMitglied(R"("uuid":5)"), false, 1},
        Lesefall{"IdAlsWahrheitswert", mitMitglied(R"("id":true)"), false, 1},
        Lesefall{"DoppeltesMitglied", mitMitglied(R"("name":"a","name":"b")"), false, 1},
        Lesefall{"DoppeltesMitgliedMitEscape", mitMitglied(R"("name":"a","n\u0061me":"b")"), false, 1},
        Lesefall{"DoppelteListe", R"({"playlisten":[{}],"playlisten":[{},{}]})", false, 2},
        Lesefall{"DoppelteWahl", R"({"lokal":{"Mac Süd":["a"],"Mac Süd":["b"]},"playlisten":[]})", false, 0},
        Lesefall{"Steuerzeichen",
                 mitName("a\x01"
                         "b"),
                 false, 1},
        Lesefall{"NullImText", mitName(QByteArray("a\0b", 3)), false, 1},
        Lesefall{"EinzelnesSurrogat", mitName(R"(\ud800)"), false, 1},
        Lesefall{"SurrogatVerkehrt", mitName(R"(\udc00\ud800)"), false, 1},
        Lesefall{"UnbekanntesEscape", mitName(R"(\x)"), false, 1},
        Lesefall{"KeinUtf8",
                 mitName("a\xFF"
                         "b"),
                 false, 0},
        Lesefall{"Ueberlang", mitName("\xC0\xAF"), false, 0},
        Lesefall{"SurrogatInUtf8", mitName("\xED\xA0\x80"), false, 0},
        Lesefall{"JenseitsUnicode", mitName("\xF4\x90\x80\x80"), false, 0},
        Lesefall{"Bom", "\xEF\xBB\xBF" + ueblich, false, 3}, Lesefall{"DanachMehr", ueblich + " x", false, 0},
        Lesefall{"Abgeschnitten", ueblich.left(ueblich.size() / 2), false, 0},
        Lesefall{"ObenListe", R"([{"playlisten":[{}]}])", false, 0},
        Lesefall{"ElementKeinObjekt", R"({"playlisten":[{"id":1},5]})", false, 0},
        Lesefall{"ZuTief", tief(65), false, 1}, Lesefall{"Leer", "", false, 0}),
    benannt::nachName);

// The list at the limit, one entry more, and one more that only one of the two ways
// would read as an entry: past the limit the one pass still reads the rest as the
// library does, and both refuse the list whole.
struct Grenzfall {
    const char* name;
    std::size_t anzahl;  // entries "{}" before `letztes`
    QByteArray letztes;
    bool direkt;
    bool zuViele;
    std::size_t eintraege;
};

class Playlistgrenze : public ::testing::TestWithParam<Grenzfall> {};

TEST_P(Playlistgrenze, ZuVieleEintraegeVerwerfenDieListe)
{
    const auto& fall = GetParam();
    const QString geraet = QStringLiteral("Mac Süd");
    QByteArray bytes = R"({"lokal":{"Mac Süd":["u-1"]},"playlisten":[)";
    for (std::size_t i = 0; i < fall.anzahl; ++i)
        bytes += i ? ",{}" : "{}";
    if (!fall.letztes.isEmpty())
        bytes += "," + fall.letztes;
    bytes += "]}";

    const Playlistantwort erwartet = Playlistantwort::aus(Zentrale::auswerten(200, bytes).json, geraet);
    EXPECT_EQ(erwartet.zuViele, fall.zuViele);
    EXPECT_EQ(erwartet.eintraege.size(), fall.eintraege);
    EXPECT_EQ(erwartet.vorher, QSet<QString>{QStringLiteral("u-1")});
    const std::optional<Playlistantwort> direkt = Playlistantwort::direkt(bytes, geraet);
    ASSERT_EQ(direkt.has_value(), fall.direkt);
    if (direkt) {
        EXPECT_TRUE(*direkt == erwartet);
    }
    EXPECT_TRUE(Playlistantwort::lesen(bytes, geraet) == erwartet);
}

// Each entry is marked as in the stored choice exactly when its uuid is in it, whichever
// of the two members comes first and whichever way reads the answer: 300 entries, every
// third chosen, beside chosen uuids that name no entry and uuids that begin alike.
TEST(Playlistwahl, MarkiertGenauDieGespeicherteWahl)
{
    const QString geraet = QStringLiteral("Mac Süd");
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
        const Playlistantwort ueberJson = Playlistantwort::aus(Zentrale::auswerten(200, bytes).json, geraet);
        const std::optional<Playlistantwort> direkt = Playlistantwort::direkt(bytes, geraet);
        ASSERT_TRUE(direkt.has_value()) << bytes.left(20).toStdString();
        for (const Playlistantwort* antwort : {&ueberJson, &*direkt}) {
            ASSERT_EQ(antwort->eintraege.size(), 300u);
            for (std::size_t i = 0; i < 300; ++i)
                EXPECT_EQ(antwort->eintraege[i].gewaehlt, i % 3 == 0) << i << " " << bytes.left(20).toStdString();
        }
    }
}

constexpr std::size_t grenze = Playlistantwort::hoechstens;

INSTANTIATE_TEST_SUITE_P(
    Faelle, Playlistgrenze,
    ::testing::Values(Grenzfall{"AnDerGrenze", grenze, {}, true, false, grenze},
                      Grenzfall{"EinerMehr", grenze, "{}", true, true, 0},
                      // The one pass leaves a repeated member to the library, but not past the limit.
                      Grenzfall{"MehrMitDoppeltemMitglied", grenze, R"({"id":1,"id":2})", true, true, 0},
                      // Not a list of entries at all, however long.
                      Grenzfall{"MehrMitZahl", grenze, "5", false, false, 0}),
    benannt::nachName);

}  // namespace
