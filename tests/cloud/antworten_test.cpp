// The Cloud's answers decoded once: absent and null kept apart, the last of a key given
// twice standing, and bytes that are no whole JSON document read as an answer without
// members, however they fail.
#include "cloud/antworten.h"

#include "cloud/jsonlesen.h"
#include "cloud/zentrale.h"

#include <gtest/gtest.h>

namespace {

// "ergebnis" is there whatever its kind, null included; only a missing key leaves it out,
// and a trial run tells the two apart.
TEST(Abgleichsantwort, ErgebnisDaOderNichtDaAuchAlsNull)
{
    const std::pair<const char*, bool> faelle[] = {
        {R"({"ergebnis":null})", true},
        {R"({"ergebnis":5})", true},
        {R"({"ergebnis":{}})", true},
        {R"({"geraet":{"schatten_ergebnis":null}})", false},
        {"{}", false},
        {R"([{"ergebnis":{}}])", false},
    };
    for (const auto& [bytes, da] : faelle)
        EXPECT_EQ(Abgleichsantwort::lesen(bytes).ergebnis.has_value(), da) << bytes;

    const Abgleichsantwort schatten = Abgleichsantwort::lesen(R"({"geraet":{"schatten_ergebnis":null}})");
    ASSERT_TRUE(schatten.schattenErgebnis);
    EXPECT_EQ(schatten.schattenErgebnis->zentrale.summe, 0);
    EXPECT_FALSE(Abgleichsantwort::lesen(R"({"geraet":{}})").schattenErgebnis);
}

TEST(Abgleichsantwort, FelderNachIhrenRegeln)
{
    const Abgleichsantwort a = Abgleichsantwort::lesen(R"({
        "betrieb": "schatten",
        "ergebnis": {"zustand": "abgeglichen", "hinweis": 42, "fehler": true,
                     "aendert_geraet": {"djmdContent": "7", "djmdCue": 2, "tief": {"a": 1, "b": [5]}},
                     "aendert_zentrale": {"djmdPlaylist": 1.5, "djmdHistory": "9"}},
        "geraet": {"zustand": "bereit"},
        "statistik": {"titel": null, "stand": 3},
        "app": {"version": 1.5, "url": "https://example.org/k"},
        "andere": [{"name": "Studio", "laeuft": 2}, "kein Objekt", {"rekordbox_offen": true}]
    })");
    EXPECT_EQ(a.betrieb, Betrieb::Schatten);
    EXPECT_EQ(a.zustand, Zustand::Abgeglichen);
    ASSERT_TRUE(a.ergebnis);
    EXPECT_EQ(a.ergebnis->hinweis, "42");
    EXPECT_EQ(a.ergebnis->fehler, "1");
    // Text counts for the number of a table, never for the sum; arrays count nothing.
    EXPECT_EQ(a.ergebnis->aenderungen.geraet.titel, 7);
    EXPECT_EQ(a.ergebnis->aenderungen.geraet.summe, 3);
    EXPECT_EQ(a.ergebnis->aenderungen.zentrale.playlisten, 1.5);
    EXPECT_EQ(a.ergebnis->aenderungen.zentrale.summe, 1.5);
    EXPECT_EQ(a.geraetZustand, "bereit");
    // "titel" present, if null, switches the numbers on; each one absent stays absent.
    ASSERT_TRUE(a.statistik);
    EXPECT_FALSE(a.statistik->titel);
    EXPECT_FALSE(a.statistik->playlisten);
    EXPECT_EQ(a.statistik->stand, "3");
    EXPECT_EQ(a.appVersion, "1.5");
    ASSERT_EQ(a.andere.size(), 3);
    EXPECT_EQ(a.andere[0].name, "Studio");
    EXPECT_TRUE(a.andere[0].laeuft);
    EXPECT_TRUE(a.andere[1].name.isEmpty());
    EXPECT_TRUE(a.andere[2].rekordboxOffen);
}

// More digits than 64 bits hold are read to the nearest double, not to a value off by
// orders of magnitude.
TEST(Abgleichsantwort, LangeZahlenGenauGelesen)
{
    const Abgleichsantwort a = Abgleichsantwort::lesen(
        R"({"statistik":{"titel":0.33333333333333333333333,"playlisten":1000000000.000000001},
            "ergebnis":{"fehler":0.95000000000000000000,"aendert_geraet":{"djmdContent":2.50000000000000000000001}}})");
    ASSERT_TRUE(a.statistik);
    EXPECT_EQ(a.statistik->titel, 1.0 / 3.0);
    EXPECT_EQ(a.statistik->playlisten, 1e9);
    EXPECT_EQ(a.ergebnis->fehler, "0.95");
    EXPECT_EQ(a.ergebnis->aenderungen.geraet.titel, 2.5);
    EXPECT_EQ(a.ergebnis->aenderungen.geraet.summe, 2.5);
}

// The last of equal keys stands, and it replaces all the first one brought.
TEST(Abgleichsantwort, DoppelterSchluesselZaehltMitDemLetzten)
{
    const Abgleichsantwort a = Abgleichsantwort::lesen(R"({
        "ergebnis": {"zustand": "fehler", "fehler": "alt"},
        "ergebnis": {"zustand": "abgeglichen",
                     "aendert_geraet": {"djmdContent": 4, "djmdContent": 0, "x": 2, "x": 3}},
        "betrieb": "scharf", "betrieb": "schatten"
    })");
    EXPECT_EQ(a.zustand, Zustand::Abgeglichen);
    EXPECT_TRUE(a.ergebnis->fehler.isEmpty());
    EXPECT_EQ(a.ergebnis->aenderungen.geraet.titel, 0);
    EXPECT_EQ(a.ergebnis->aenderungen.geraet.summe, 3);
    EXPECT_EQ(a.betrieb, Betrieb::Schatten);
}

// A fault anywhere, in a member no one reads as well, makes the whole answer none: a
// page in its place, a transfer cut short, a second document, more than the depth bound.
TEST(Abgleichsantwort, KeinGanzesDokumentIstEineAntwortOhneMitglieder)
{
    const std::string tief = R"({"ergebnis":{"zustand":"aktuell"},"x":)" + std::string(Jsonlesen::tiefeGrenze, '[')
                             + std::string(Jsonlesen::tiefeGrenze, ']') + "}";
    const std::string flach = R"({"ergebnis":{"zustand":"aktuell"},"x":)" + std::string(Jsonlesen::tiefeGrenze - 1, '[')
                              + std::string(Jsonlesen::tiefeGrenze - 1, ']') + "}";
    EXPECT_EQ(Abgleichsantwort::lesen(QByteArray::fromStdString(flach)).zustand, Zustand::Aktuell);
    const std::string kaputt[] = {
        "",
        "<html>",
        R"({"ergebnis":{"zustand":"aktuell"})",
        R"({"ergebnis":{"zustand":"aktuell"},"x":tru})",
        R"({"ergebnis":{"zustand":"aktuell"},"x":1e400})",
        R"({"ergebnis":{"zustand":"aktuell"},"x":"\x"})",
        R"({"ergebnis":{"zustand":"aktuell"}} {})",
        R"({"ergebnis":{"zustand":"aktuell"}} x)",
        "{\"ergebnis\":{\"zustand\":\"aktuell\"},\"x\":\"\xff\"}",
        R"("aktuell")",
        tief,
    };
    for (const std::string& bytes : kaputt) {
        const Abgleichsantwort a = Abgleichsantwort::lesen(QByteArray::fromStdString(bytes));
        EXPECT_EQ(a.zustand, Zustand::Unbekannt) << bytes.substr(0, 80);
        EXPECT_FALSE(a.ergebnis) << bytes.substr(0, 80);
    }
    // Beyond what the request layer reads at all.
    QByteArray riesig = R"({"ergebnis":{"zustand":"aktuell"},"x":")";
    riesig += QByteArray(Zentrale::antwortGrenze, 'x') + R"("})";
    EXPECT_EQ(Abgleichsantwort::lesen(riesig).zustand, Zustand::Unbekannt);
}

// The start check takes "ausstehend" as a truth, the look when rekordbox opens as the
// text "1" or "true".
TEST(Standantwort, AusstehendInBeidenLesarten)
{
    const struct {
        const char* bytes;
        bool wahr;
        bool alsText;
    } faelle[] = {
        {R"({"ausstehend":true})", true, true},
        {R"({"ausstehend":1})", true, true},
        {R"({"ausstehend":2})", true, false},
        {R"({"ausstehend":"1"})", false, true},
        {R"({"ausstehend":"true"})", false, true},
        {R"({"ausstehend":false})", false, false},
        {R"({"ausstehend":null})", false, false},
        {R"({"ausstehend":[1]})", false, false},
        {"{}", false, false},
        {R"({"ausstehend":true)", false, false},
    };
    for (const auto& fall : faelle) {
        const Standantwort s = Standantwort::lesen(fall.bytes);
        EXPECT_EQ(s.ausstehend, fall.wahr) << fall.bytes;
        EXPECT_EQ(s.ausstehendAlsText, fall.alsText) << fall.bytes;
    }
}

TEST(Fehlertext, NurDerTextDerObersteEbene)
{
    EXPECT_EQ(fehlertextLesen(R"({"fehler":"Wartung"})"), "Wartung");
    EXPECT_EQ(fehlertextLesen(R"({"fehler":503})"), "503");
    EXPECT_EQ(fehlertextLesen(R"({"fehler":null})"), "");
    EXPECT_EQ(fehlertextLesen(R"({"ergebnis":{"fehler":"innen"}})"), "");
    EXPECT_EQ(fehlertextLesen(R"([{"fehler":"in einer Liste"}])"), "");
    EXPECT_EQ(fehlertextLesen("<html>Bad Gateway</html>"), "");
}

}  // namespace
