// The request layer against real servers on 127.0.0.1: failures, statuses,
// time-outs, failover with the remembered address, headers and redirects.
#include "cloud/zentrale.h"

#include "benannte_faelle.h"
#include "core/format.h"
#include "core/json.h"
#include "core/konstanten.h"
#include "platform/pools.h"
#include "testfrist.h"
#include "testproxy.h"
#include "testserver.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSemaphore>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

namespace {

Konto kontoMit(QStringList server, QString schluessel = QStringLiteral("geheim"))
{
    return Konto{QStringLiteral("Mac"), QStringLiteral("Mac"), std::move(schluessel), std::move(server)};
}

std::string kopf(const Testserver::Aufzeichnung& a, const std::string& name)
{
    auto it = a.koepfe.find(name);
    return it == a.koepfe.end() ? std::string("<fehlt>") : it->second;
}

// Announces 100 bytes, sends 2 and drops the connection: the answer is cut short.
void brichAb(const httplib::Request&, httplib::Response& antwort)
{
    antwort.set_content_provider(100, "application/json", [](size_t, size_t, httplib::DataSink& senke) {
        senke.write("{}", 2);
        return false;
    });
}

// Answers 200 only after `sekunden`, or not at all once the server stops.
Testserver::Behandler langsam(Testserver& server, double sekunden)
{
    return [&server, sekunden](const httplib::Request&, httplib::Response& antwort) {
        server.warte(sekunden);
        antwort.set_content("{}", "application/json");
    };
}

// The answer's bytes as an object, for reading what the server sent back.
QJsonObject koerper(const Rohantwort& antwort)
{
    return QJsonDocument::fromJson(antwort.daten).object();
}

double sekundenSeit(std::chrono::steady_clock::time_point beginn)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - beginn).count();
}

}  // namespace

using benannt::PrintTo;

TEST(Zentrale, OhneAdresseOffline)
{
    Zentrale zentrale(kontoMit({}));
    auto antwort = zentrale.anfrage(QStringLiteral("/api/x"));
    ASSERT_FALSE(antwort.ok());
    EXPECT_TRUE(antwort.fehler->offline);
    EXPECT_FALSE(antwort.fehler->zeitUeberschritten);
    EXPECT_EQ(antwort.fehler->meldung, QStringLiteral("keine Cloud-Adresse eingetragen"));
}

struct Transportfall {
    const char* name;
    QString adresse;  // "tot": a refusing port
    QString meldung;
};

class ZentraleTransport : public ::testing::TestWithParam<Transportfall> {};

TEST_P(ZentraleTransport, FehlerOhneAntwortIstOffline)
{
    ToterPort tot;
    const QString adresse = GetParam().adresse == QStringLiteral("tot") ? tot.adresse() : GetParam().adresse;
    Zentrale zentrale(kontoMit({adresse}));

    auto antwort = zentrale.anfrage(QStringLiteral("/api/x"));
    ASSERT_FALSE(antwort.ok());
    EXPECT_TRUE(antwort.fehler->offline);
    EXPECT_FALSE(antwort.fehler->zeitUeberschritten);
    EXPECT_EQ(antwort.fehler->meldung, GetParam().meldung);
    EXPECT_FALSE(zentrale.basis());

    auto roh = zentrale.roh(adresse + QStringLiteral("/api/x"), QStringLiteral("GET"), std::nullopt, 5);
    ASSERT_TRUE(roh.fehler);
    EXPECT_EQ(roh.status, 0);
    EXPECT_EQ(roh.fehler->meldung, GetParam().meldung);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, ZentraleTransport,
    ::testing::Values(
        Transportfall{"ToterPort", QStringLiteral("tot"), QStringLiteral("Verbindung abgelehnt")},
        Transportfall{"UnbekannterName", QStringLiteral("http://kistenweg-test.invalid"),
                      QStringLiteral("Server nicht gefunden")},
        Transportfall{"Leerzeichen", QStringLiteral("http://127.0.0.1:1/a b"), QStringLiteral("ungültige Adresse")},
        Transportfall{"Leer", QString(), QStringLiteral("ungültige Adresse")},
        Transportfall{"OhneSchema", QStringLiteral("cloud.example"), QStringLiteral("ungültige Adresse")}),
    benannt::nachName);

struct Statusfall {
    const char* name;
    int status;
    std::string koerper;
    bool ok;
    QString meldung;  // failures
};

class ZentraleStatus : public ::testing::TestWithParam<Statusfall> {};

TEST_P(ZentraleStatus, StatusUndKoerperWerdenGedeutet)
{
    const auto& fall = GetParam();
    Testserver server;
    server.antworte("GET", "/api/x", fall.status, fall.koerper);
    Zentrale zentrale(kontoMit({server.adresse()}));

    auto antwort = zentrale.anfrage(QStringLiteral("/api/x"));
    ASSERT_EQ(antwort.ok(), fall.ok);
    if (fall.ok) {
        // The bytes as they came: reading them is the decoders' part.
        EXPECT_EQ(antwort.daten.toStdString(), fall.koerper);
        EXPECT_EQ(zentrale.basis(), server.adresse());
    } else {
        EXPECT_FALSE(antwort.fehler->offline);
        EXPECT_FALSE(antwort.fehler->zeitUeberschritten);
        EXPECT_EQ(antwort.fehler->meldung, fall.meldung);
        EXPECT_FALSE(zentrale.basis());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, ZentraleStatus,
    ::testing::Values(
        Statusfall{"Objekt", 200, R"({"a":{"b":1}})", true, {}}, Statusfall{"Liste", 200, R"([1,2])", true, {}},
        Statusfall{"KeinJson", 200, "<html>", true, {}}, Statusfall{"Leer", 200, "", true, {}},
        Statusfall{"FehlerMitText", 409, R"({"fehler":"Gerät unbekannt"})", false,
                   QStringLiteral("Die Cloud antwortet mit 409: Gerät unbekannt")},
        Statusfall{"FehlerOhneText", 500, "", false, QStringLiteral("Die Cloud antwortet mit 500.")},
        Statusfall{"FehlerKeinJson", 500, "kaputt", false, QStringLiteral("Die Cloud antwortet mit 500.")},
        Statusfall{"Erstellt", 201, "{}", false, QStringLiteral("Die Cloud antwortet mit 201.")},
        // Qt reports each of these as an error of its own; every one is still the
        // Cloud's answer with that status.
        Statusfall{"UngueltigeAnfrage", 400, R"({"fehler":"Gerät fehlt"})", false,
                   QStringLiteral("Die Cloud antwortet mit 400: Gerät fehlt")},
        Statusfall{"NichtAngemeldet", 401, "", false, QStringLiteral("Die Cloud antwortet mit 401.")},
        Statusfall{"NichtGefunden", 404, "", false, QStringLiteral("Die Cloud antwortet mit 404.")},
        Statusfall{"MethodeFalsch", 405, "", false, QStringLiteral("Die Cloud antwortet mit 405.")},
        Statusfall{"ProxyAnmeldungOhneProxy", 407, R"({"fehler":"von der Cloud"})", false,
                   QStringLiteral("Die Cloud antwortet mit 407: von der Cloud")},
        Statusfall{"Konflikt", 409, "", false, QStringLiteral("Die Cloud antwortet mit 409.")},
        Statusfall{"Weg", 410, "", false, QStringLiteral("Die Cloud antwortet mit 410.")},
        Statusfall{"Teekanne", 418, "", false, QStringLiteral("Die Cloud antwortet mit 418.")},
        Statusfall{"NichtVerarbeitbar", 422, "", false, QStringLiteral("Die Cloud antwortet mit 422.")},
        Statusfall{"ZuViele", 429, "", false, QStringLiteral("Die Cloud antwortet mit 429.")},
        Statusfall{"NichtUmgesetzt", 501, "", false, QStringLiteral("Die Cloud antwortet mit 501.")},
        Statusfall{"Tor", 502, "", false, QStringLiteral("Die Cloud antwortet mit 502.")},
        Statusfall{"Wartung", 503, "", false, QStringLiteral("Die Cloud antwortet mit 503.")},
        Statusfall{"Unbekannt", 599, "", false, QStringLiteral("Die Cloud antwortet mit 599.")},
        // The Cloud's text goes into the window and the log; 5 MB of it would hold the
        // main thread for seconds.
        Statusfall{"LangerFehlertext", 500, R"({"fehler":")" + std::string(5'000'000, 'x') + R"("})", false,
                   QStringLiteral("Die Cloud antwortet mit 500: ")
                       + QString(textGrenze - QStringLiteral("Die Cloud antwortet mit 500: ").size(), u'x')
                       + QStringLiteral(" …")}),
    benannt::nachName);

// A turned-down key is mended only by a new account file and a new start: the message
// says where the file lies and who has a new one, and stays whole however much the
// Cloud wrote before it.
TEST(Zentrale, AbgewiesenerSchluesselNenntKontodateiUndWerSieHat)
{
    const QString schritt =
        QStringLiteral(" Eine neue Datei konto.json mit dem richtigen Schlüssel bekommst du von dem, der die "
                       "Cloud betreut: ersetze damit ")
        + appOrdner() + QStringLiteral("konto.json und starte kistenweg neu.");
    Testserver server;
    server.antworte("GET", "/api/mit", 403, R"({"fehler":"Schlüssel fehlt oder stimmt nicht"})");
    server.antworte("GET", "/api/ohne", 403, "");
    server.antworte("GET", "/api/lang", 403, R"({"fehler":")" + std::string(5'000'000, 'x') + R"("})");
    server.antworte("GET", "/api/anders", 401, "");
    Zentrale zentrale(kontoMit({server.adresse()}));

    const Rohantwort mit = zentrale.anfrage(QStringLiteral("/api/mit"));
    ASSERT_FALSE(mit.ok());
    EXPECT_FALSE(mit.fehler->offline);
    EXPECT_TRUE(mit.fehler->schluesselAbgewiesen);
    EXPECT_EQ(mit.fehler->meldung,
              QStringLiteral("Die Cloud antwortet mit 403: Schlüssel fehlt oder stimmt nicht.") + schritt);
    EXPECT_EQ(zentrale.anfrage(QStringLiteral("/api/ohne")).fehler->meldung,
              QStringLiteral("Die Cloud antwortet mit 403.") + schritt);
    const QString lang = zentrale.anfrage(QStringLiteral("/api/lang")).fehler->meldung;
    EXPECT_TRUE(lang.endsWith(QStringLiteral("x …") + schritt)) << lang.right(300).toStdString();
    EXPECT_LE(lang.size(), textGrenze + 2);
    EXPECT_FALSE(zentrale.anfrage(QStringLiteral("/api/anders")).fehler->schluesselAbgewiesen);
}

TEST(Zentrale, FehlerstatusBehaeltBasisUndFragtKeineWeitereAdresse)
{
    Testserver erste;
    Testserver zweite;
    erste.antworte("GET", "/api/gut", 200, "{}");
    erste.antworte("GET", "/api/boese", 503, R"({"fehler":"Wartung"})");
    zweite.antworte("GET", "/api/boese", 200, "{}");
    Zentrale zentrale(kontoMit({erste.adresse(), zweite.adresse()}));

    ASSERT_TRUE(zentrale.anfrage(QStringLiteral("/api/gut")).ok());
    auto antwort = zentrale.anfrage(QStringLiteral("/api/boese"));
    ASSERT_FALSE(antwort.ok());
    EXPECT_EQ(antwort.fehler->meldung, QStringLiteral("Die Cloud antwortet mit 503: Wartung"));
    EXPECT_EQ(zentrale.basis(), erste.adresse());
    EXPECT_TRUE(zweite.anfragen().empty());
}

TEST(Zentrale, AbgebrocheneAntwortIstKeinErfolg)
{
    Testserver server;
    server.bei("GET", "/api/x", brichAb);
    Zentrale zentrale(kontoMit({server.adresse()}));

    auto antwort = zentrale.anfrage(QStringLiteral("/api/x"));
    ASSERT_FALSE(antwort.ok());
    EXPECT_TRUE(antwort.fehler->offline);
    EXPECT_FALSE(antwort.fehler->zeitUeberschritten);
    EXPECT_FALSE(zentrale.basis());
}

// Sends blanks for as long as the client reads, until the server stops.
Testserver::Behandler endlos(Testserver& server)
{
    return [&server](const httplib::Request&, httplib::Response& antwort) {
        antwort.set_chunked_content_provider("application/json", [&server](size_t, httplib::DataSink& senke) {
            static const std::string block(64 * 1024, ' ');
            return server.warte(0) && senke.write(block.data(), block.size());
        });
    };
}

// A JSON object of exactly `bytes` bytes.
std::string koerperMit(qint64 bytes)
{
    std::string koerper = R"({"a":1})";
    koerper.insert(1, static_cast<size_t>(bytes) - koerper.size(), ' ');
    return koerper;
}

struct Grenzfall {
    const char* name;
    std::string weg;  // the path that answers with `bytes`
    qint64 bytes;  // -1: without end
    QString meldung;  // empty: the answer is taken
};

class ZentraleGrenze : public ::testing::TestWithParam<Grenzfall> {};

TEST_P(ZentraleGrenze, ZuGrosseAntwortWirdImStromAbgebrochen)
{
    const auto& fall = GetParam();
    Testserver server;
    Testserver zweite;
    server.antworte("GET", "/api/status", 200, "{}");
    server.antworte("GET", "/api/x", 200, R"({"a":1})");
    if (fall.bytes < 0)
        server.bei("GET", fall.weg, endlos(server));
    else
        server.antworte("GET", fall.weg, 200, koerperMit(fall.bytes));
    zweite.antworte("GET", "/api/x", 200, R"({"a":2})");
    Zentrale zentrale(kontoMit({server.adresse(), zweite.adresse()}));

    auto antwort = zentrale.anfrage(QStringLiteral("/api/x"));
    if (fall.meldung.isEmpty()) {
        ASSERT_TRUE(antwort.ok()) << antwort.fehler->meldung.toStdString();
        EXPECT_EQ(zahl(koerper(antwort), QStringLiteral("a")), 1);
        return;
    }
    ASSERT_FALSE(antwort.ok());
    EXPECT_FALSE(antwort.fehler->offline);
    EXPECT_FALSE(antwort.fehler->zeitUeberschritten);
    EXPECT_EQ(antwort.fehler->meldung, fall.meldung);
    EXPECT_TRUE(zweite.anfragen().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, ZentraleGrenze,
    ::testing::Values(Grenzfall{"AntwortGenauAnDerGrenze", "/api/x", Zentrale::antwortGrenze, {}},
                      Grenzfall{"AntwortEinByteZuviel", "/api/x", Zentrale::antwortGrenze + 1,
                                QStringLiteral("Die Antwort der Cloud ist zu groß: mehr als 32 MiB.")},
                      Grenzfall{"AntwortOhneEnde", "/api/x", -1,
                                QStringLiteral("Die Antwort der Cloud ist zu groß: mehr als 32 MiB.")},
                      Grenzfall{"ProbeGenauAnDerGrenze", "/api/status", Zentrale::probeGrenze, {}},
                      Grenzfall{"ProbeEinByteZuviel", "/api/status", Zentrale::probeGrenze + 1,
                                QStringLiteral("Die Antwort der Cloud ist zu groß: mehr als 64 KiB.")},
                      Grenzfall{"ProbeOhneEnde", "/api/status", -1,
                                QStringLiteral("Die Antwort der Cloud ist zu groß: mehr als 64 KiB.")}),
    benannt::nachName);

TEST(ZentraleGrenze, ZuGrossBeiGemerkterAdresseBehaeltSie)
{
    Testserver server;
    server.antworte("GET", "/api/gut", 200, "{}");
    server.bei("GET", "/api/x", endlos(server));
    Zentrale zentrale(kontoMit({server.adresse()}));
    ASSERT_TRUE(zentrale.anfrage(QStringLiteral("/api/gut")).ok());

    auto antwort = zentrale.anfrage(QStringLiteral("/api/x"));
    ASSERT_FALSE(antwort.ok());
    EXPECT_FALSE(antwort.fehler->offline);
    EXPECT_EQ(zentrale.basis(), server.adresse());
}

class ZentraleProbe : public ::testing::TestWithParam<int> {};

TEST_P(ZentraleProbe, JedeHttpAntwortZaehltAlsErreichbar)
{
    Testserver server;
    server.antworte("GET", "/api/status", GetParam(), "kein json");
    server.antworte("GET", "/api/x", 200, R"({"ja":true})");
    Zentrale zentrale(kontoMit({server.adresse()}));

    auto antwort = zentrale.anfrage(QStringLiteral("/api/x"));
    ASSERT_TRUE(antwort.ok());
    EXPECT_TRUE(wahr(koerper(antwort), QStringLiteral("ja")));
}

INSTANTIATE_TEST_SUITE_P(Faelle, ZentraleProbe, ::testing::Values(400, 401, 404, 407, 418, 500, 503));

TEST(ZentraleZeit, ProbeZeitUeberschreitungFuehrtZurNaechstenAdresse)
{
    Testserver traege;
    Testserver flink;
    traege.bei("GET", "/api/status", langsam(traege, 5));
    flink.antworte("GET", "/api/x", 200, R"({"von":"flink"})");
    Zentrale zentrale(kontoMit({traege.adresse(), flink.adresse()}));
    zentrale.probeZeit = 0.3;

    auto antwort = zentrale.anfrage(QStringLiteral("/api/x"), QStringLiteral("GET"), std::nullopt, 0.5);
    ASSERT_TRUE(antwort.ok());
    EXPECT_EQ(text(koerper(antwort), QStringLiteral("von")), QStringLiteral("flink"));
    EXPECT_TRUE(traege.anfragen("/api/x").empty());
    EXPECT_EQ(zentrale.basis(), flink.adresse());
}

TEST(ZentraleZeit, ProbeZeitUeberschreitungUeberallIstNurOffline)
{
    Testserver traege;
    traege.bei("GET", "/api/status", langsam(traege, 5));
    Zentrale zentrale(kontoMit({traege.adresse()}));
    zentrale.probeZeit = 0.3;

    auto antwort = zentrale.anfrage(QStringLiteral("/api/x"), QStringLiteral("GET"), std::nullopt, 0.5);
    ASSERT_FALSE(antwort.ok());
    EXPECT_TRUE(antwort.fehler->offline);
    EXPECT_FALSE(antwort.fehler->zeitUeberschritten);
    EXPECT_EQ(antwort.fehler->meldung, QStringLiteral("Die Cloud hat nicht rechtzeitig geantwortet."));
}

TEST(ZentraleZeit, AnfrageZeitUeberschreitungEndetSofort)
{
    Testserver traege;
    Testserver flink;
    traege.antworte("GET", "/api/gut", 200, "{}");
    traege.bei("POST", "/api/x", langsam(traege, 5));
    flink.antworte("POST", "/api/x", 200, "{}");
    Zentrale zentrale(kontoMit({traege.adresse(), flink.adresse()}));
    ASSERT_TRUE(zentrale.anfrage(QStringLiteral("/api/gut")).ok());
    ASSERT_EQ(zentrale.basis(), traege.adresse());

    const auto beginn = std::chrono::steady_clock::now();
    auto antwort = zentrale.anfrage(QStringLiteral("/api/x"), QStringLiteral("POST"), QJsonObject{}, 0.5);
    ASSERT_FALSE(antwort.ok());
    EXPECT_TRUE(antwort.fehler->offline);
    EXPECT_TRUE(antwort.fehler->zeitUeberschritten);
    EXPECT_EQ(antwort.fehler->meldung, QStringLiteral("Die Cloud hat nicht rechtzeitig geantwortet."));
    EXPECT_LT(sekundenSeit(beginn), 3.0);
    EXPECT_TRUE(flink.anfragen().empty());
    EXPECT_FALSE(zentrale.basis());
}

TEST(ZentraleZeit, FristEndetNieVorIhrerZeit)
{
    // A coarse timer wakes at a nearby round fraction of a second up to 5 % before its
    // time: for 4 s up to 200 ms. Started just after a whole second, it would round
    // down to that second.
    Testserver traege;
    traege.bei("GET", "/api/x", langsam(traege, 60));
    Zentrale zentrale(kontoMit({traege.adresse()}));
    constexpr double zeit = 4.0;
    const auto bruchteil = [] {
        const auto seit = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration<double>(seit % std::chrono::seconds(1)).count();
    };
    while (bruchteil() < 0.1 || bruchteil() > 0.12)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const auto beginn = std::chrono::steady_clock::now();
    auto roh = zentrale.roh(traege.adresse() + QStringLiteral("/api/x"), QStringLiteral("GET"), std::nullopt, zeit);
    const double gedauert = sekundenSeit(beginn);
    ASSERT_TRUE(roh.fehler);
    EXPECT_TRUE(roh.fehler->zeitUeberschritten);
    EXPECT_GE(gedauert, zeit);
}

TEST(ZentraleZeit, TroepfelnderServerUeberschreitetDieFrist)
{
    // One byte every 0.1 s never looks idle, but the whole answer would take 5 s.
    Testserver server;
    server.bei("GET", "/api/x", [&server](const httplib::Request&, httplib::Response& antwort) {
        antwort.set_chunked_content_provider("application/json", [&server](size_t versatz, httplib::DataSink& senke) {
            if (versatz >= 50) {
                senke.done();
                return true;
            }
            return server.warte(0.1) && senke.write(" ", 1);
        });
    });
    Zentrale zentrale(kontoMit({server.adresse()}));

    const auto beginn = std::chrono::steady_clock::now();
    auto antwort = zentrale.anfrage(QStringLiteral("/api/x"), QStringLiteral("GET"), std::nullopt, 0.6);
    ASSERT_FALSE(antwort.ok());
    EXPECT_TRUE(antwort.fehler->zeitUeberschritten);
    EXPECT_LT(sekundenSeit(beginn), 3.0);
}

// Records which server saw which path, in one order across servers.
class ZentraleAblauf : public ::testing::Test {
protected:
    void melde(Testserver& server, const std::string& name, const std::string& pfad, Testserver::Behandler behandler)
    {
        server.bei("GET", pfad, [this, name, pfad, behandler](const httplib::Request& a, httplib::Response& b) {
            {
                std::lock_guard lock(sperre);
                ablauf.push_back(name + pfad);
            }
            behandler(a, b);
        });
    }
    static Testserver::Behandler ok()
    {
        return [](const httplib::Request&, httplib::Response& b) { b.set_content("{}", "application/json"); };
    }
    std::vector<std::string> gesehen()
    {
        std::lock_guard lock(sperre);
        return std::exchange(ablauf, {});
    }

    std::mutex sperre;
    std::vector<std::string> ablauf;
};

TEST_F(ZentraleAblauf, DoppelteAdresseWirdEinmalGeprueftUndGefragt)
{
    Testserver server;
    melde(server, "A", "/api/status", ok());
    melde(server, "A", "/api/x", brichAb);
    Zentrale zentrale(kontoMit({server.adresse(), server.adresse()}));

    auto antwort = zentrale.anfrage(QStringLiteral("/api/x"));
    ASSERT_FALSE(antwort.ok());
    EXPECT_EQ(gesehen(), (std::vector<std::string>{"A/api/status", "A/api/x"}));
}

TEST_F(ZentraleAblauf, GemerkteAdresseZuerstUndOhneProbe)
{
    Testserver a;
    Testserver b;
    melde(a, "A", "/api/status", langsam(a, 5));
    melde(b, "B", "/api/status", ok());
    melde(b, "B", "/api/x", ok());
    Zentrale zentrale(kontoMit({a.adresse(), b.adresse()}));
    zentrale.probeZeit = 0.3;

    ASSERT_TRUE(zentrale.anfrage(QStringLiteral("/api/x")).ok());
    EXPECT_EQ(gesehen(), (std::vector<std::string>{"A/api/status", "B/api/status", "B/api/x"}));
    ASSERT_EQ(zentrale.basis(), b.adresse());

    ASSERT_TRUE(zentrale.anfrage(QStringLiteral("/api/x")).ok());
    EXPECT_EQ(gesehen(), (std::vector<std::string>{"B/api/x"}));

    melde(a, "A", "/api/status", ok());
    melde(a, "A", "/api/x", brichAb);
    melde(b, "B", "/api/x", brichAb);
    auto antwort = zentrale.anfrage(QStringLiteral("/api/x"));
    ASSERT_FALSE(antwort.ok());
    EXPECT_TRUE(antwort.fehler->offline);
    EXPECT_FALSE(antwort.fehler->zeitUeberschritten);
    EXPECT_EQ(gesehen(), (std::vector<std::string>{"B/api/x", "A/api/status", "A/api/x"}));
    EXPECT_FALSE(zentrale.basis());
}

TEST_F(ZentraleAblauf, NachAusfallDerGemerktenAntwortetDieErste)
{
    Testserver a;
    Testserver b;
    melde(b, "B", "/api/x", ok());
    Zentrale zentrale(kontoMit({a.adresse(), b.adresse()}));
    melde(a, "A", "/api/x", brichAb);
    ASSERT_TRUE(zentrale.anfrage(QStringLiteral("/api/x")).ok());
    ASSERT_EQ(zentrale.basis(), b.adresse());
    gesehen();

    melde(a, "A", "/api/x", ok());
    melde(b, "B", "/api/x", brichAb);
    ASSERT_TRUE(zentrale.anfrage(QStringLiteral("/api/x")).ok());
    EXPECT_EQ(gesehen(), (std::vector<std::string>{"B/api/x", "A/api/x"}));
    EXPECT_EQ(zentrale.basis(), a.adresse());
}

TEST(ZentraleKoepfe, PostMitKoerperUndSchluessel)
{
    Testserver server;
    server.antworte("POST", "/api/x", 200, "{}");
    Zentrale zentrale(kontoMit({server.adresse()}, QStringLiteral("s3cr3t")));

    ASSERT_TRUE(
        zentrale.anfrage(QStringLiteral("/api/x"), QStringLiteral("POST"), QJsonObject{{"b", "ü"}, {"a", QJsonArray{}}})
            .ok());
    auto alle = server.anfragen();
    ASSERT_EQ(alle.size(), 2u);
    for (const auto& a : alle) {
        EXPECT_EQ(kopf(a, "User-Agent"), "kistenweg/1.4");
        EXPECT_EQ(kopf(a, "X-Schluessel"), "s3cr3t");
    }
    const auto& probe = alle[0];
    EXPECT_EQ(probe.methode, "GET");
    EXPECT_EQ(probe.pfad, "/api/status");
    EXPECT_EQ(kopf(probe, "Content-Type"), "<fehlt>");
    const auto& post = alle[1];
    EXPECT_EQ(post.methode, "POST");
    EXPECT_EQ(kopf(post, "Content-Type"), "application/json");
    EXPECT_EQ(post.koerper, "{\"a\":[],\"b\":\"\xC3\xBC\"}");
}

TEST(ZentraleKoepfe, GetOhneKoerperUndLeererSchluesselOhneKopf)
{
    Testserver server;
    server.antworte("GET", "/api/x", 200, "{}");
    Zentrale zentrale(kontoMit({server.adresse()}, QString()));

    ASSERT_TRUE(zentrale.anfrage(QStringLiteral("/api/x")).ok());
    auto alle = server.anfragen();
    ASSERT_EQ(alle.size(), 2u);
    for (const auto& a : alle) {
        EXPECT_EQ(a.methode, "GET");
        EXPECT_EQ(kopf(a, "User-Agent"), "kistenweg/1.4");
        EXPECT_EQ(kopf(a, "X-Schluessel"), "<fehlt>");
        EXPECT_EQ(kopf(a, "Content-Type"), "<fehlt>");
        EXPECT_TRUE(a.koerper.empty());
        EXPECT_EQ(kopf(a, "Content-Length"), "<fehlt>");
    }
}

TEST(ZentraleUmleitung, ZuAndererAdresseNichtGefolgt)
{
    Testserver server;
    Testserver fremd;
    fremd.antworte("GET", "/api/x", 200, "{}");
    server.bei("GET", "/api/x", [&fremd](const httplib::Request&, httplib::Response& antwort) {
        antwort.set_redirect(fremd.adresse().toStdString() + "/api/x");
    });
    Zentrale zentrale(kontoMit({server.adresse()}));

    // The redirect is the Cloud's answer: reached, but not with 200.
    auto antwort = zentrale.anfrage(QStringLiteral("/api/x"));
    ASSERT_FALSE(antwort.ok());
    EXPECT_FALSE(antwort.fehler->offline);
    EXPECT_EQ(antwort.fehler->meldung, QStringLiteral("Die Cloud antwortet mit 302."));
    EXPECT_TRUE(fremd.anfragen().empty());
}

TEST(ZentraleUmleitung, ProbeMitUmleitungGiltAlsErreichbar)
{
    Testserver server;
    Testserver fremd;
    server.bei("GET", "/api/status", [&fremd](const httplib::Request&, httplib::Response& antwort) {
        antwort.set_redirect(fremd.adresse().toStdString() + "/api/status");
    });
    server.antworte("GET", "/api/x", 200, R"({"da":1})");
    Zentrale zentrale(kontoMit({server.adresse()}));

    auto antwort = zentrale.anfrage(QStringLiteral("/api/x"));
    ASSERT_TRUE(antwort.ok());
    EXPECT_TRUE(wahr(koerper(antwort), QStringLiteral("da")));
    EXPECT_TRUE(fremd.anfragen().empty());
}

TEST(ZentraleUmleitung, InnerhalbDerAdresseGefolgt)
{
    Testserver server;
    server.bei("GET", "/api/alt",
               [](const httplib::Request&, httplib::Response& antwort) { antwort.set_redirect("/api/neu"); });
    server.antworte("GET", "/api/neu", 200, R"({"neu":true})");
    Zentrale zentrale(kontoMit({server.adresse()}));

    auto antwort = zentrale.anfrage(QStringLiteral("/api/alt"));
    ASSERT_TRUE(antwort.ok());
    EXPECT_TRUE(wahr(koerper(antwort), QStringLiteral("neu")));
    ASSERT_EQ(server.anfragen("/api/neu").size(), 1u);
    EXPECT_EQ(kopf(server.anfragen("/api/neu")[0], "X-Schluessel"), "geheim");
}

// On the network pool, as in production. Qt's network stack is not instrumented,
// so ThreadSanitizer cannot judge this; the address lock is checked by the result.
TEST(ZentraleParallel, VieleAnfragenAufEinerZentrale)
{
    // The first address refuses, so every call that finds no remembered address
    // walks the failover while others set and clear it.
    ToterPort tot;
    Testserver server;
    server.bei("GET", "/api/echo", [&server](const httplib::Request& a, httplib::Response& b) {
        server.warte(0.02);
        b.set_content(R"({"n":")" + a.get_param_value("n") + R"("})", "application/json");
    });
    server.bei("GET", "/api/kaputt", brichAb);
    Zentrale zentrale(kontoMit({tot.adresse(), server.adresse()}));

    constexpr int anzahl = 24;
    std::vector<Rohantwort> antworten(anzahl);
    std::vector<std::optional<QString>> basen(anzahl);
    QSemaphore fertig;
    for (int i = 0; i < anzahl; ++i) {
        netzpool().start([&, i] {
            const QString weg = i % 4 == 3 ? QStringLiteral("/api/kaputt") : QStringLiteral("/api/echo?n=%1").arg(i);
            antworten[i] = zentrale.anfrage(weg);
            basen[i] = zentrale.basis();
            fertig.release();
        });
    }
    ASSERT_TRUE(fertig.tryAcquire(anzahl, testfristMs(60)));

    for (int i = 0; i < anzahl; ++i) {
        EXPECT_TRUE(!basen[i] || *basen[i] == server.adresse()) << i;
        if (i % 4 == 3) {
            ASSERT_FALSE(antworten[i].ok()) << i;
            EXPECT_TRUE(antworten[i].fehler->offline);
        } else {
            ASSERT_TRUE(antworten[i].ok()) << i;
            EXPECT_EQ(text(koerper(antworten[i]), QStringLiteral("n")), QString::number(i));
        }
    }
    ASSERT_TRUE(zentrale.anfrage(QStringLiteral("/api/echo?n=x")).ok());
    EXPECT_EQ(zentrale.basis(), server.adresse());
}

struct Proxyfall {
    const char* name;
    QString nutzer;  // the login the proxy setting offers
    QString passwort;
    Testproxy::Abweisung abweisung;
    std::vector<std::string> anmeldungen;  // what the proxy saw
    QString meldung;  // empty: the Cloud answers
};

class ZentraleProxy : public ::testing::TestWithParam<Proxyfall> {};

// Only a proxy in between makes a 407 the proxy's own: then no Cloud was reached, and
// the message says where the login failed.
TEST_P(ZentraleProxy, AnmeldungAmProxy)
{
    const auto& fall = GetParam();
    Testserver cloud;
    cloud.antworte("GET", "/api/x", 200, R"({"da":true})");
    Testproxy proxy(cloud.adresse(), "name", "richtig", fall.abweisung);
    const AnwendungsProxy inGebrauch(proxy.alsProxy(fall.nutzer, fall.passwort));
    // The account's own login for the Cloud never shows in a message.
    Zentrale zentrale(kontoMit({QStringLiteral("http://konto:kontopasswort@cloud.kistenweg-test.invalid")}));

    auto antwort = zentrale.anfrage(QStringLiteral("/api/x"));
    if (fall.meldung.isEmpty()) {
        ASSERT_TRUE(antwort.ok()) << antwort.fehler->meldung.toStdString();
        EXPECT_TRUE(wahr(koerper(antwort), QStringLiteral("da")));
        ASSERT_EQ(cloud.anfragen().size(), 2u);
        EXPECT_EQ(kopf(cloud.anfragen()[1], "X-Schluessel"), "geheim");
        return;
    }
    ASSERT_FALSE(antwort.ok());
    EXPECT_TRUE(antwort.fehler->offline);
    EXPECT_FALSE(antwort.fehler->zeitUeberschritten);
    EXPECT_EQ(antwort.fehler->meldung, fall.meldung);
    EXPECT_EQ(proxy.anmeldungen(), fall.anmeldungen);
    EXPECT_TRUE(cloud.anfragen().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, ZentraleProxy,
    ::testing::Values(
        Proxyfall{"OhneAnmeldung",
                  {},
                  {},
                  Testproxy::Abweisung::Mit407,
                  {""},
                  QStringLiteral("Der Proxy hat die Anmeldung abgelehnt: für ihn sind kein Name und Passwort "
                                 "eingetragen")},
        Proxyfall{"FalschesPasswort",
                  QStringLiteral("name"),
                  QStringLiteral("falsch"),
                  Testproxy::Abweisung::Mit407,
                  {"", "Basic bmFtZTpmYWxzY2g="},
                  QStringLiteral("Der Proxy hat die Anmeldung abgelehnt: Name oder Passwort stimmen nicht")},
        Proxyfall{"FalschesPasswortMit401",
                  QStringLiteral("name"),
                  QStringLiteral("falsch"),
                  Testproxy::Abweisung::Mit401,
                  {"", "Basic bmFtZTpmYWxzY2g="},
                  QStringLiteral("Der Proxy hat die Anmeldung abgelehnt: Name oder Passwort stimmen nicht")},
        Proxyfall{"FalschesPasswortMit401UndBasic",
                  QStringLiteral("name"),
                  QStringLiteral("falsch"),
                  Testproxy::Abweisung::Mit401Basic,
                  // The challenge is answered with the account's own login too, then refused.
                  {"", "Basic bmFtZTpmYWxzY2g=", "Basic bmFtZTpmYWxzY2g=", "Basic bmFtZTpmYWxzY2g="},
                  QStringLiteral("Der Proxy hat die Anmeldung abgelehnt: Name oder Passwort stimmen nicht")},
        Proxyfall{"RichtigeAnmeldung",
                  QStringLiteral("name"),
                  QStringLiteral("richtig"),
                  Testproxy::Abweisung::Mit401,
                  {},
                  {}}),
    benannt::nachName);

// Through a proxy that took the login, a 401 is the Cloud's own when it says so: it names
// its reason, or its address carries a login of its own that its server asks for.
TEST(ZentraleProxy, AnmeldungDerCloudBleibtIhre)
{
    Testserver cloud;
    cloud.antworte("GET", "/api/status", 200, "{}");
    cloud.antworte("GET", "/api/text", 401, R"({"fehler":"Schlüssel falsch"})");
    cloud.bei("GET", "/api/frage", [](const httplib::Request&, httplib::Response& antwort) {
        antwort.status = 401;
        antwort.set_header("WWW-Authenticate", "Basic realm=\"cloud\"");
    });
    Testproxy proxy(cloud.adresse(), "name", "richtig", Testproxy::Abweisung::Mit401);
    const AnwendungsProxy inGebrauch(proxy.alsProxy(QStringLiteral("name"), QStringLiteral("richtig")));
    Zentrale zentrale(kontoMit({QStringLiteral("http://cloud.kistenweg-test.invalid")}));
    Zentrale mitLogin(kontoMit({QStringLiteral("http://konto:falsch@cloud.kistenweg-test.invalid")}));

    for (const auto& [z, weg, meldung] :
         {std::tuple{&zentrale, QStringLiteral("/api/text"),
                     QStringLiteral("Die Cloud antwortet mit 401: Schlüssel falsch")},
          std::tuple{&mitLogin, QStringLiteral("/api/frage"), QStringLiteral("Die Cloud antwortet mit 401.")}}) {
        const Rohantwort antwort = z->anfrage(weg);
        ASSERT_FALSE(antwort.ok()) << weg.toStdString();
        EXPECT_FALSE(antwort.fehler->offline) << weg.toStdString();
        EXPECT_EQ(antwort.fehler->meldung, meldung);
    }
}

// "http://name:passwort@127.0.0.1:…"
QString mitZugang(const QString& adresse)
{
    return QString(adresse).replace(QStringLiteral("://"), QStringLiteral("://name:passwort@"));
}

// Qt writes the whole address into some of its error texts; they reach the window
// and the log.
TEST(ZentraleZugang, NameUndPasswortStehenInKeinerMeldung)
{
    Testserver server;
    server.antworte("GET", "/api/status", 200, "{}");
    server.antworte("GET", "/api/abgelehnt", 400, "");
    server.bei("GET", "/api/abgebrochen", brichAb);
    Testserver tls(Testserver::Art::Tls);
    ToterPort tot;
    Zentrale zentrale(kontoMit({}));

    for (const QString& adresse :
         {mitZugang(server.adresse()) + QStringLiteral("/api/abgelehnt"),
          mitZugang(server.adresse()) + QStringLiteral("/api/abgebrochen"),
          mitZugang(tls.adresse()) + QStringLiteral("/api/x"), mitZugang(tot.adresse()) + QStringLiteral("/api/x")}) {
        const Rohantwort roh = zentrale.roh(adresse, QStringLiteral("GET"), std::nullopt, 5);
        const QString meldung = roh.fehler ? roh.fehler->meldung : QString();
        EXPECT_FALSE(meldung.contains(QStringLiteral("passwort"))) << meldung.toStdString();
        EXPECT_FALSE(meldung.contains(QStringLiteral("name"))) << meldung.toStdString();
    }
    Zentrale ueberAnfrage(kontoMit({mitZugang(server.adresse())}));
    const Rohantwort antwort = ueberAnfrage.anfrage(QStringLiteral("/api/abgelehnt"));
    ASSERT_FALSE(antwort.ok());
    EXPECT_EQ(antwort.fehler->meldung, QStringLiteral("Die Cloud antwortet mit 400."));
}

TEST(ZentraleZugang, NameUndPasswortMeldenSichAufVerlangen)
{
    Testserver server;
    for (const std::string weg : {"/api/status", "/api/x"})
        server.bei("GET", weg, [](const httplib::Request& a, httplib::Response& b) {
            if (a.get_header_value("Authorization") != "Basic bmFtZTpwYXNzd29ydA==") {
                b.status = 401;
                b.set_header("WWW-Authenticate", "Basic realm=\"cloud\"");
                return;
            }
            b.set_content(R"({"drin":true})", "application/json");
        });
    Zentrale zentrale(kontoMit({mitZugang(server.adresse())}));

    const Rohantwort antwort = zentrale.anfrage(QStringLiteral("/api/x"));
    ASSERT_TRUE(antwort.ok()) << antwort.fehler->meldung.toStdString();
    EXPECT_TRUE(wahr(koerper(antwort), QStringLiteral("drin")));

    Zentrale falsch(
        kontoMit({QString(server.adresse()).replace(QStringLiteral("://"), QStringLiteral("://name:falsch@"))}));
    const Rohantwort abgewiesen = falsch.anfrage(QStringLiteral("/api/x"));
    ASSERT_FALSE(abgewiesen.ok());
    EXPECT_EQ(abgewiesen.fehler->meldung, QStringLiteral("Die Cloud antwortet mit 401."));
}

TEST(ZentraleTls, UnbekanntesZertifikatWirdAbgelehnt)
{
    Testserver server(Testserver::Art::Tls);
    server.antworte("GET", "/api/status", 200, "{}");
    server.antworte("GET", "/api/x", 200, "{}");
    Zentrale zentrale(kontoMit({server.adresse()}));

    auto antwort = zentrale.anfrage(QStringLiteral("/api/x"));
    ASSERT_FALSE(antwort.ok());
    EXPECT_TRUE(antwort.fehler->offline);
    EXPECT_TRUE(antwort.fehler->meldung.startsWith(QStringLiteral("Keine sichere Verbindung möglich: ")))
        << antwort.fehler->meldung.toStdString();
    EXPECT_TRUE(server.anfragen().empty());
}

// The same contention from plain threads joined by the test, so ThreadSanitizer sees
// every hand-over and judges the lock around the remembered address.
TEST(ZentraleNebenlaeufig, GemerkteAdresseUnterVielenFaeden)
{
    ToterPort tot;
    Testserver server;
    server.antworte("GET", "/api/echo", 200, R"({"ok":1})");
    server.bei("GET", "/api/kaputt", brichAb);
    Zentrale zentrale(kontoMit({tot.adresse(), server.adresse()}));

    constexpr int anzahl = 12;
    std::vector<int> erfolg(anzahl);
    std::vector<int> basisPasst(anzahl);
    std::vector<std::thread> faeden;
    for (int i = 0; i < anzahl; ++i) {
        faeden.emplace_back([&, i] {
            const bool kaputt = i % 3 == 2;
            const Rohantwort antwort =
                zentrale.anfrage(kaputt ? QStringLiteral("/api/kaputt") : QStringLiteral("/api/echo"));
            erfolg[i] = antwort.ok() != kaputt;
            const std::optional<QString> basis = zentrale.basis();
            basisPasst[i] = !basis || *basis == server.adresse();
        });
    }
    for (auto& faden : faeden)
        faden.join();

    for (int i = 0; i < anzahl; ++i) {
        EXPECT_TRUE(erfolg[i]) << i;
        EXPECT_TRUE(basisPasst[i]) << i;
    }
}
