/*
 * Checks the verdict that the window shows after a sync: kind, title, detail, whether rekordbox
 * may be started, and any update offer. The first half hands ready answers to bewertenAntwort
 * through the two urteil helpers and needs no network. The second half calls bewerten with a
 * Zentrale that talks to servers on this machine, which adds the cases where no usable answer
 * arrives: no connection, an error status, or a body that is not a result. The last test runs
 * against the development Cloud and its sample library.
 */
#include "assessment/bewertung.h"

#include "core/konstanten.h"

#include "benannte_faelle.h"
#include "cloud/zentrale.h"
#include "core/format.h"
#include "core/konto.h"
#include "entwicklungscloud.h"
#include "jsontext.h"
#include "protokollzeilen.h"
#include "testserver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

// These two are macros because the tables join them to neighbouring string literals at compile
// time, as in KEIN_ERGEBNIS " " PROBESATZ; a constant could not be joined that way.
#define PROBESATZ "Probebetrieb: kistenweg prüft vorerst nur und überträgt noch nichts."
#define KEIN_ERGEBNIS                                                                                                  \
    "Die Cloud hat kein gültiges Ergebnis geschickt: Die Antwort war leer, unvollständig oder eine Webseite. "       \
    "Verlangt dieses Netzwerk eine Anmeldung im Browser, etwa im Hotel, melde dich dort an und gleiche danach "        \
    "erneut ab."

namespace {

using benannt::PrintTo;

// The verdict on an answer the Cloud sends as these bytes.
Bewertung urteil(const char* text)
{
    return bewertenAntwort(Abgleichsantwort::lesen(jsonBytes(text)));
}

// For answers built in code, such as those with texts of 5 MB, which no literal could reasonably
// hold.
Bewertung urteil(const QJsonObject& antwort)
{
    return bewertenAntwort(Abgleichsantwort::lesen(jsonBytes(antwort)));
}

// art is the word that wort() gives for the kind, so a failed row prints "gut" or "krit" instead
// of a bare enum value.
struct Fall {
    const char* name;
    const char* antwort;
    const char* art;
    const char* titel;
    const char* detail;
    bool startbar;
};

// The plain tests below use the same name without a clash, since this table's suite runs as
// Zustaende/Urteil.
class Urteil : public ::testing::TestWithParam<Fall> {};

TEST_P(Urteil, ZustandErgibtArtTitelDetailUndStart)
{
    const Fall& fall = GetParam();
    const Bewertung b = urteil(fall.antwort);
    EXPECT_EQ(wort(b.art), QString::fromUtf8(fall.art));
    EXPECT_EQ(b.titel, QString::fromUtf8(fall.titel));
    EXPECT_EQ(b.detail, QString::fromUtf8(fall.detail));
    EXPECT_EQ(b.startbar, fall.startbar);
    // An answer was read, so the verdict is not offline, however bad the state in it; that flag
    // belongs to a failed connection.
    EXPECT_FALSE(b.offline);
    // Only the Cloud's other sync marks the verdict busy; the catch-up keys on that.
    EXPECT_EQ(b.beschaeftigt, std::string(fall.name) == "laeuftSchonOhneHinweiseAufAndere");
}

// The trial sentence follows the detail in trial mode, but is left out when the detail already
// says "Probebetrieb" and for angehalten and fehler. The state schatten_unveraendert brings it
// even with betrieb "scharf". That state takes its counts from geraet.schatten_ergebnis: the row
// with 9 titles in ergebnis and 2 playlists there reports the 2 playlists. A null there means
// identical, a missing one just "Bibliothek geprüft". States match by case, so "Aktuell" is
// unknown and becomes the detail. Notes on other computers come last, and laeuft_schon and unknown
// states drop them.
const Fall faelle[] = {
    {"aktuell", R"({"betrieb":"scharf","ergebnis":{"zustand":"aktuell"}})", "gut", "Bibliothek ist abgeglichen",
     "Auf dem neuesten Stand – es gab nichts zu übertragen.", true},
    {"aktuellImProbebetrieb", R"({"betrieb":"schatten","ergebnis":{"zustand":"aktuell"}})", "gut",
     "Bibliothek ist abgeglichen", "Auf dem neuesten Stand – es gab nichts zu übertragen. " PROBESATZ, true},
    {"abgeglichenOhneSumme",
     R"({"ergebnis":{"zustand":"abgeglichen","aendert_geraet":{"djmdContent":0},"aendert_zentrale":{}}})", "gut",
     "Bibliothek ist abgeglichen", "Auf dem neuesten Stand – es gab nichts zu übertragen.", true},
    {"abgeglichenBeideRichtungen",
     R"({"ergebnis":{"zustand":"abgeglichen","aendert_geraet":{"djmdContent":3,"djmdCue":7},
        "aendert_zentrale":{"djmdPlaylist":1}}})",
     "gut", "Bibliothek ist abgeglichen", "Übernommen: Änderungen an 3 Titeln. Gesichert: Änderungen an 1 Playlist.",
     true},
    {"abgeglichenNurAndereTabellen",
     R"({"ergebnis":{"zustand":"abgeglichen","aendert_geraet":{"djmdCue":{"hot":2}},"aendert_zentrale":{"djmdHistory":1}}})",
     "gut", "Bibliothek ist abgeglichen", "Kleinere Änderungen (Cues, Verlauf, Analysen) übertragen.", true},
    {"schattenIdentisch",
     R"({"betrieb":"schatten","ergebnis":{"zustand":"schatten","aendert_geraet":{"djmdContent":0}}})", "gut",
     "Bibliothek ist abgeglichen", "Identisch mit der Cloud. " PROBESATZ, true},
    {"schattenMitUnterschieden",
     R"({"betrieb":"schatten","ergebnis":{"zustand":"schatten","aendert_geraet":{"djmdContent":5},
        "aendert_zentrale":{"djmdPlaylist":1}}})",
     "warn", "Unterschiede gefunden",
     "Diesem Computer fehlen Änderungen an 5 Titeln. Von hier kämen Änderungen an 1 Playlist. " PROBESATZ, true},
    {"unveraendertLiestGeraetStattErgebnis",
     R"({"betrieb":"schatten","ergebnis":{"zustand":"schatten_unveraendert","aendert_geraet":{"djmdContent":9}},
        "geraet":{"schatten_ergebnis":{"aendert_zentrale":{"djmdPlaylist":2}}}})",
     "warn", "Unterschiede gefunden", "Von hier kämen Änderungen an 2 Playlisten. " PROBESATZ, true},
    {"unveraendertOhneErgebnis", R"({"betrieb":"schatten","ergebnis":{"zustand":"schatten_unveraendert"}})", "gut",
     "Bibliothek geprüft", PROBESATZ, true},
    {"unveraendertMitNullErgebnis",
     R"({"betrieb":"scharf","ergebnis":{"zustand":"schatten_unveraendert"},"geraet":{"schatten_ergebnis":null}})",
     "gut", "Bibliothek ist abgeglichen", "Identisch mit der Cloud. " PROBESATZ, true},
    {"rekordboxOffenImProbebetrieb", R"({"betrieb":"schatten","ergebnis":{"zustand":"rekordbox_offen"}})", "aus",
     "rekordbox läuft", "Der Abgleich folgt, sobald rekordbox beendet ist. " PROBESATZ, false},
    {"verschobenMitHinweis", R"({"ergebnis":{"zustand":"verschoben","hinweis":"Wartung bis 14 Uhr"}})", "warn",
     "Abgleich verschoben", "Es wurde nichts verändert, der nächste Abgleich holt es nach. (Wartung bis 14 Uhr)", true},
    {"verschobenOhneHinweis", R"({"ergebnis":{"zustand":"verschoben"}})", "warn", "Abgleich verschoben",
     "Es wurde nichts verändert, der nächste Abgleich holt es nach.", true},
    {"hinweisNenntProbebetriebSchon",
     R"({"betrieb":"schatten","ergebnis":{"zustand":"verschoben","hinweis":"Probebetrieb ruht"}})", "warn",
     "Abgleich verschoben", "Es wurde nichts verändert, der nächste Abgleich holt es nach. (Probebetrieb ruht)", true},
    {"laeuftSchonOhneHinweiseAufAndere",
     R"({"ergebnis":{"zustand":"laeuft_schon"},"andere":[{"name":"Studio","laeuft":true}]})", "warn",
     "Cloud ist beschäftigt", "Ein anderer Abgleich läuft noch. kistenweg versucht es gleich wieder.", false},
    {"angehaltenImProbebetrieb", R"({"betrieb":"schatten","ergebnis":{"zustand":"angehalten"}})", "krit",
     "Abgleich angehalten",
     "Zur Sicherheit wurde nichts verändert: dieser Abgleich hätte ungewöhnlich viel gelöscht. Deine Bibliothek "
     "ist unverändert, der Betreiber der Cloud schaut es sich an.",
     false},
    {"fehlerImProbebetrieb", R"({"betrieb":"schatten","ergebnis":{"zustand":"fehler","fehler":"Platte voll"}})", "krit",
     "Abgleich gestört", "Es wurde nichts verändert. Platte voll", false},
    {"nichtErreichbar", R"({"ergebnis":{"zustand":"nicht_erreichbar"}})", "warn",
     "Die Cloud erreicht diesen Computer nicht",
     "Der Fernzugang (SSH) zu diesem Computer fehlt gerade. rekordbox startet mit dem Stand dieses Computers.", true},
    {"unbekannterZustandOhneHinweiseAufAndere",
     R"({"ergebnis":{"zustand":"Aktuell"},"andere":[{"name":"Studio","rekordbox_offen":true}]})", "warn",
     "Unbekannter Zustand", "Aktuell", false},
    {"leeresObjekt", "{}", "warn", "Unbekannter Zustand", KEIN_ERGEBNIS, false},
    {"leererZustandImProbebetrieb", R"({"betrieb":"schatten","ergebnis":{"zustand":""}})", "warn",
     "Unbekannter Zustand", KEIN_ERGEBNIS " " PROBESATZ, false},
    {"andereMacsNachDemProbesatz",
     R"({"betrieb":"schatten","ergebnis":{"zustand":"aktuell"},
        "andere":[{"name":"Studio","laeuft":true},{"name":"Club","rekordbox_offen":true}]})",
     "gut", "Bibliothek ist abgeglichen",
     "Auf dem neuesten Stand – es gab nichts zu übertragen. " PROBESATZ
     " „Studio“ überträgt gerade noch – dessen Änderungen fehlen hier noch."
     " Auf „Club“ ist rekordbox noch offen – Änderungen von dort fehlen hier noch.",
     true},
};

INSTANTIATE_TEST_SUITE_P(Zustaende, Urteil, ::testing::ValuesIn(faelle), benannt::nachName);

TEST(Urteil, BetriebWirdUebernommen)
{
    // The mode is read apart from the result: these answers hold no "ergebnis" and still pass
    // their mode on.
    EXPECT_EQ(urteil(R"({"betrieb":"schatten"})").betrieb, Betrieb::Schatten);
    EXPECT_EQ(urteil(R"({"betrieb":"scharf"})").betrieb, Betrieb::Scharf);
}

TEST(Urteil, UpdateAngebotAuchBeiGestoertemAbgleich)
{
    // The offer must survive a failed sync, since version and address come from "app" and not from
    // the result.
    const Bewertung b =
        urteil((R"({"ergebnis":{"zustand":"fehler"},"app":{"version":"1.5","url":"https://example.org/k.dmg"}})"));
    EXPECT_EQ(b.art, Art::Krit);
    EXPECT_EQ(b.neueVersion, QString("1.5"));
    EXPECT_EQ(b.updateAdresse, QString("https://example.org/k.dmg"));

    const Bewertung ohne = urteil(R"({"ergebnis":{"zustand":"aktuell"}})");
    // Without "app" both are absent rather than empty, so test them before use.
    EXPECT_FALSE(ohne.neueVersion);
    EXPECT_FALSE(ohne.updateAdresse);
}

// The Cloud's texts reach the window and the notification at any length; laid out
// whole, 5 MB keep the main thread busy for seconds.
TEST(Urteil, LangeTexteDerCloudWerdenBegrenzt)
{
    const QString lang(5'000'000, u'x');
    // Each row puts the long text into a different field of the answer; anfang is the fixed
    // wording that has to remain in front of it.
    const struct {
        const char* name;
        QJsonObject antwort;
        QString anfang;
    } faelle[] = {
        {"fehler", QJsonObject{{"ergebnis", QJsonObject{{"zustand", "fehler"}, {"fehler", lang}}}},
         QStringLiteral("Es wurde nichts verändert. xxx")},
        {"zustand", QJsonObject{{"ergebnis", QJsonObject{{"zustand", lang}}}}, QStringLiteral("xxx")},
        {"hinweis", QJsonObject{{"ergebnis", QJsonObject{{"zustand", "verschoben"}, {"hinweis", lang}}}},
         QStringLiteral("Es wurde nichts verändert, der nächste Abgleich holt es nach. (xxx")},
    };
    for (const auto& fall : faelle) {
        const Bewertung b = urteil(fall.antwort);
        // The limit covers the whole detail, including the fixed wording in front; the 2 more are
        // the space and the ellipsis. In the "hinweis" row the closing bracket falls to the cut as
        // well, which is why all three end in "x …".
        EXPECT_EQ(b.detail.size(), textGrenze + 2) << fall.name;
        EXPECT_TRUE(b.detail.startsWith(fall.anfang)) << fall.name;
        EXPECT_TRUE(b.detail.endsWith(QStringLiteral("x …"))) << fall.name;
    }
    // This answer has no result at all; the version of the offer is cut by the same measure as the
    // detail.
    const Bewertung angebot = urteil(QJsonObject{
        {"app", QJsonObject{{"version", QStringLiteral("9.") + lang}, {"url", "https://example.org/k.dmg"}}}});
    ASSERT_TRUE(angebot.neueVersion);
    EXPECT_EQ(angebot.neueVersion->size(), textGrenze + 2);
}

TEST(Urteil, AngehaltenSchreibtGeraetezustandInsProtokoll)
{
    // The verdict itself is thrown away here, as the log line is what counts. Emptying the log
    // first keeps lines of earlier calls out of the comparison.
    protokollLeeren();
    urteil((R"({"ergebnis":{"zustand":"angehalten"},"geraet":{"zustand":"gesperrt: 812 Löschungen"}})"));
    EXPECT_EQ(protokollzeilen(), QStringList{"angehalten: gesperrt: 812 Löschungen"});

    // Without emptying it again the line from above would still be there and the check for an
    // empty log would fail. A device state is logged for angehalten, not for fehler.
    protokollLeeren();
    urteil(R"({"ergebnis":{"zustand":"fehler"},"geraet":{"zustand":"gesperrt"}})");
    EXPECT_TRUE(protokollzeilen().isEmpty());
}

// bewerten itself, against real servers on 127.0.0.1.
Zentrale zentraleFuer(QStringList server)
{
    // "Mac Süd" is the name the request later carries as "geraet"; its umlaut also checks the
    // encoding on the way out. An empty list makes an account without any address.
    return Zentrale(Konto{"Testkonto", "Mac Süd", "", std::move(server)});
}

TEST(Bewerten, OhneVerbindungStartbarOhneAntwortUndAngebot)
{
    ToterPort tot;
    Zentrale zentrale = zentraleFuer({tot.adresse()});
    const Bewertung b = bewerten(zentrale, Anlass::Hand);
    EXPECT_EQ(b.art, Art::Warn);
    EXPECT_EQ(b.titel, "Nicht abgeglichen");
    EXPECT_TRUE(
        b.detail.startsWith("Keine Verbindung zur Cloud – rekordbox startet mit dem Stand dieses Computers. ("));
    EXPECT_TRUE(b.detail.endsWith(")"));
    // The reason in the brackets depends on the system, so its wording stays open. Being longer
    // than the sentence with "()" proves that some reason is there.
    EXPECT_GT(b.detail.size(),
              QString("Keine Verbindung zur Cloud – rekordbox startet mit dem Stand dieses Computers. ()").size());
    EXPECT_TRUE(b.offline);
    // A missing connection must not lock the user out: rekordbox may start with the local state.
    // The mode is unknown, as no answer named one.
    EXPECT_TRUE(b.startbar);
    EXPECT_EQ(b.betrieb, Betrieb::Unbekannt);
    EXPECT_FALSE(b.statistik);
    EXPECT_FALSE(b.neueVersion);
}

TEST(Bewerten, OhneAdresseNenntDieMeldungInKlammern)
{
    // No connection is tried here, so the reason is the program's own text and can be compared
    // whole.
    Zentrale zentrale = zentraleFuer({});
    EXPECT_EQ(bewerten(zentrale, Anlass::Hand).detail, "Keine Verbindung zur Cloud – rekordbox startet mit dem Stand "
                                                       "dieses Computers. (keine Cloud-Adresse eingetragen)");
}

TEST(Bewerten, FehlerstatusIstKritischUndNichtStartbar)
{
    Testserver server;
    server.antworte("GET", "/api/status", 200, "{}");
    // Besides the error the body claims a state of "aktuell" and offers an update. With status 403
    // both must be ignored; just the text in "fehler" finds its way into the detail.
    server.antworte("POST", "/api/abgleich", 403,
                    R"({"fehler":"Schlüssel ungültig","ergebnis":{"zustand":"aktuell"},
                        "app":{"version":"9.0","url":"https://example.org/k.dmg"}})");
    Zentrale zentrale = zentraleFuer({server.adresse()});
    const Bewertung b = bewerten(zentrale, Anlass::Nachher);
    EXPECT_EQ(b.art, Art::Krit);
    EXPECT_EQ(b.titel, "Abgleich nicht möglich");
    // The folder is asked from appOrdner() at run time, so the expected text holds wherever the
    // test's data folder lies.
    EXPECT_EQ(b.detail,
              QStringLiteral("Die Cloud antwortet mit 403: Schlüssel ungültig. Eine neue Datei konto.json mit "
                             "dem richtigen Schlüssel bekommst du von dem, der die Cloud betreut: ersetze "
                             "damit ")
                  + appOrdner() + QStringLiteral("konto.json und starte kistenweg neu."));
    // A flag of its own lets callers recognise the rejected key without searching the German text.
    EXPECT_TRUE(b.schluesselAbgewiesen);
    EXPECT_FALSE(b.startbar);
    EXPECT_FALSE(b.offline);
    EXPECT_FALSE(b.statistik);
    EXPECT_FALSE(b.neueVersion);
}

TEST(Bewerten, SendetGeraetAnlassUndVersion)
{
    Testserver server;
    // An empty object as status is enough: the sync request still goes out, as the check of the
    // recorded requests shows.
    server.antworte("GET", "/api/status", 200, "{}");
    server.antworte("POST", "/api/abgleich", 200, R"({"betrieb":"scharf","ergebnis":{"zustand":"aktuell"}})");
    Zentrale zentrale = zentraleFuer({server.adresse()});
    EXPECT_EQ(bewerten(zentrale, Anlass::Aufgewacht).titel, "Bibliothek ist abgeglichen");

    const auto anfragen = server.anfragen("/api/abgleich");
    // An ASSERT, because the next lines index the first element. Exactly one request also means
    // that a successful sync is not sent twice.
    ASSERT_EQ(anfragen.size(), 1u);
    EXPECT_EQ(anfragen[0].methode, "POST");
    const QJsonObject koerper = QJsonDocument::fromJson(QByteArray::fromStdString(anfragen[0].koerper)).object();
    // Whole objects are compared, so an additional field fails the test too, while the order of
    // the keys does not matter. The version has to match the one auskunftText reports.
    EXPECT_EQ(koerper, (QJsonObject{{"geraet", "Mac Süd"}, {"anlass", "aufgewacht"}, {"version", "1.4"}}));
}

// One reply that comes in place of the Cloud's result, under status 200.
struct Ersatzfall {
    const char* name;
    std::string typ;
    std::string roh;  // the body as it goes out
    bool gestueckelt;  // sent as "chunked", whatever the body holds
};

class BewertenOhneErgebnis : public ::testing::TestWithParam<Ersatzfall> {};

// A network's login page in place of the Cloud, or a transfer garbled on the way: the
// exchange itself looks fine, status 200, but no result arrived.
TEST_P(BewertenOhneErgebnis, NenntDenGrund)
{
    const auto& fall = GetParam();
    Testserver server;
    server.antworte("GET", "/api/status", 200, "{}");
    // The lambda keeps a reference to the row, which is fine because the test parameter outlives
    // the server declared in this test.
    server.bei("POST", "/api/abgleich", [&fall](const httplib::Request&, httplib::Response& antwort) {
        // The header announces chunks, but the body goes out as written in the row, so the client
        // takes its first line for a chunk size.
        if (fall.gestueckelt)
            antwort.set_header("Transfer-Encoding", "chunked");
        antwort.set_content(fall.roh, fall.typ);
    });
    Zentrale zentrale = zentraleFuer({server.adresse()});
    const Bewertung b = bewerten(zentrale, Anlass::Hand);
    EXPECT_EQ(b.art, Art::Warn);
    EXPECT_EQ(b.titel, "Unbekannter Zustand");
    // The same words as for the answer "{}": a garbled body counts as a missing result, not as a
    // missing connection, and so rekordbox may not be started from here.
    EXPECT_EQ(b.detail, KEIN_ERGEBNIS);
    EXPECT_FALSE(b.startbar);
    EXPECT_FALSE(b.offline);
}

// "zz" is no hexadecimal length, so the second row fails at its first chunk. The third announces 5
// bytes but sends 34: after {"erg the reader expects a line end and finds more text. The JSON in
// it says "aktuell", so a reader that let the wrong length pass would wrongly report a synced
// library.
INSTANTIATE_TEST_SUITE_P(
    Faelle, BewertenOhneErgebnis,
    ::testing::Values(
        Ersatzfall{"Anmeldeseite", "text/html",
                   "<!DOCTYPE html><html><body><form action=\"/login\">WLAN-Anmeldung</form></body></html>", false},
        Ersatzfall{"StueckeOhneLaenge", "application/json", "zz\r\n{\"ergebnis\":{}}\r\n0\r\n\r\n", true},
        Ersatzfall{"StueckZuKurz", "application/json", "5\r\n{\"ergebnis\":{\"zustand\":\"aktuell\"}}\r\n0\r\n\r\n",
                   true}),
    benannt::nachName);

TEST(Bewerten, BeispielbibliothekDerEntwicklungscloud)
{
    Entwicklungscloud cloud;
    // Nothing below makes sense without a running server, hence ASSERT; the address is asked once
    // it has started.
    ASSERT_TRUE(cloud.starten(0));
    Zentrale zentrale = zentraleFuer({cloud.adresse()});
    const Bewertung b = bewerten(zentrale, Anlass::Vorstart);
    EXPECT_EQ(b.art, Art::Gut);
    EXPECT_EQ(b.betrieb, Betrieb::Scharf);
    // The 3 titles and 1 playlist come from the sample library of the development Cloud; changing
    // that data means changing this sentence.
    EXPECT_EQ(b.detail, "Übernommen: Änderungen an 3 Titeln. Gesichert: Änderungen an 1 Playlist.");
    EXPECT_TRUE(b.startbar);
    // A full answer brings statistics along, which the verdicts on a failed connection and on
    // status 403 lack.
    EXPECT_TRUE(b.statistik);
}

}  // namespace
