// The endpoints as the Cloud receives them: method, path, query and body.
#include "cloud/api.h"

#include "benannte_faelle.h"
#include "testserver.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace {

// The device name also fills the first member of the account, as the tests here vary only the
// device and the address.
Konto kontoFuer(const QString& geraet, const QString& adresse)
{
    return Konto{geraet, geraet, QStringLiteral("geheim"), {adresse}};
}

// The request after the reachability probe.
Testserver::Aufzeichnung einzige(const Testserver& server, const std::string& pfad)
{
    // A count other than one is reported but does not end the test, because ASSERT_EQ cannot be
    // used in a function that returns a value. With no request at all, the empty recording keeps
    // front() off an empty list and lets the caller's comparisons fail instead.
    auto treffer = server.anfragen(pfad);
    EXPECT_EQ(treffer.size(), 1u);
    return treffer.empty() ? Testserver::Aufzeichnung{} : treffer.front();
}

}  // namespace

using benannt::PrintTo;

struct Kodierfall {
    QString geraet;
    std::string kodiert;
};

// Found by googletest through argument-dependent lookup, so it has to stay in the namespace of
// Kodierfall. A failing case then prints as the name and its encoded form.
void PrintTo(const Kodierfall& fall, std::ostream* os)
{
    *os << '"' << fall.geraet.toStdString() << "\" -> " << fall.kodiert;
}

class ApiKodierung : public ::testing::TestWithParam<Kodierfall> {};

// Follows the name through three stations: the encoder's result, the path as it arrived and the
// value the server decodes from it. A name encoded twice or not at all would differ in the path.
TEST_P(ApiKodierung, GeraetKommtUnverfaelschtAn)
{
    const auto& fall = GetParam();
    EXPECT_EQ(Api::abfrageKodieren(fall.geraet).toStdString(), fall.kodiert);

    Testserver server;
    std::string gelesen;
    // A handler in place of a fixed answer, to keep the parameter as httplib decoded it. It writes
    // gelesen before the answer goes out, so the value is there once Api::stand has returned.
    server.bei("GET", "/api/stand", [&gelesen](const httplib::Request& a, httplib::Response& b) {
        gelesen = a.get_param_value("geraet");
        b.set_content(R"({"ausstehend":true})", "application/json");
    });
    Zentrale zentrale(kontoFuer(fall.geraet, server.adresse()));

    ASSERT_TRUE(Api::stand(zentrale).ok());
    EXPECT_EQ(einzige(server, "/api/stand").pfad, "/api/stand?geraet=" + fall.kodiert);
    EXPECT_EQ(gelesen, fall.geraet.toStdString());
}

// Escaped is what would change the query: a bare & would begin another parameter, and + can be
// read as a blank. Letters, digits and - _ . ~ stay as they are. Other characters go byte by byte
// in UTF-8, two for ü and four for the headphones.
INSTANTIATE_TEST_SUITE_P(Faelle, ApiKodierung,
                         ::testing::Values(Kodierfall{QStringLiteral("DJ&Studio"), "DJ%26Studio"},
                                           Kodierfall{QStringLiteral("a=b+c"), "a%3Db%2Bc"},
                                           Kodierfall{QStringLiteral("Mac Süd"), "Mac%20S%C3%BCd"},
                                           Kodierfall{QStringLiteral("A-z_0.9~"), "A-z_0.9~"},
                                           Kodierfall{QStringLiteral("/?#%'"), "%2F%3F%23%25%27"},
                                           Kodierfall{QStringLiteral("Bühne🎧"), "B%C3%BChne%F0%9F%8E%A7"}));

// The endpoints differ in arguments and answer type, so each case brings its call as a function.
// methode and pfad serve twice, to set up the server's answer and to check the request.
struct Endpunktfall {
    const char* name;
    std::function<bool(Zentrale&)> aufruf;  // whether the exchange succeeded
    std::string methode;
    std::string pfad;
    std::string koerper;
};

class ApiEndpunkt : public ::testing::TestWithParam<Endpunktfall> {};

TEST_P(ApiEndpunkt, SendetMethodePfadUndKoerper)
{
    const auto& fall = GetParam();
    Testserver server;
    server.antworte(fall.methode, fall.pfad, 200, R"({"da":1})");
    Zentrale zentrale(kontoFuer(QStringLiteral("Mac Süd"), server.adresse()));

    ASSERT_TRUE(fall.aufruf(zentrale));
    auto anfrage = einzige(server, fall.pfad);
    EXPECT_EQ(anfrage.methode, fall.methode);
    // Compared as text, so the order of the keys and the lack of blanks between them count too.
    EXPECT_EQ(anfrage.koerper, fall.koerper);
}

// The expected bodies are split after \xBC because a hex escape takes in every hex digit that
// follows, and the d of "Süd" is one.
INSTANTIATE_TEST_SUITE_P(
    Faelle, ApiEndpunkt,
    ::testing::Values(Endpunktfall{"Abgleich", [](Zentrale& z) { return Api::abgleich(z, Anlass::Nachher).ok(); },
                                   "POST", "/api/abgleich",
                                   "{\"anlass\":\"nachher\",\"geraet\":\"Mac S\xC3\xBC"
                                   "d\",\"version\":\"1.4\"}"},
                      Endpunktfall{"EinstellungenLeer", [](Zentrale& z) { return Api::einstellungen(z, {}).ok(); },
                                   "POST", "/api/einstellungen",
                                   "{\"geraet\":\"Mac S\xC3\xBC"
                                   "d\",\"lokal\":[]}"},
                      Endpunktfall{
                          "EinstellungenZwei",
                          [](Zentrale& z) {
                              // Handed over as u-2, u-1 but expected as u-1, u-2: the body lists
                              // them sorted, not in the order of the call.
                              return Api::einstellungen(z, {QStringLiteral("u-2"), QStringLiteral("u-1")}).ok();
                          },
                          "POST", "/api/einstellungen",
                          "{\"geraet\":\"Mac S\xC3\xBC"
                          "d\",\"lokal\":[\"u-1\",\"u-2\"]}"}),
    benannt::nachName);

// The playlist answer comes back read for the account's device; a refusal as its failure.
TEST(ApiPlaylisten, GelesenFuerDiesesGeraet)
{
    Testserver server;
    server.antworte("GET", "/api/playlisten", 200,
                    R"({"playlisten":[{"id":1,"eltern":0,"uuid":"u-1","name":"Set"}],)"
                    R"("lokal":{"Mac Nord":["u-2"],"Mac S\u00fcd":["u-1"]}})");
    Zentrale zentrale(kontoFuer(QStringLiteral("Mac Süd"), server.adresse()));
    const Antwort<Playlistantwort> abruf = Api::playlisten(zentrale);
    ASSERT_FALSE(abruf.fehler);
    ASSERT_EQ(abruf.wert.eintraege.size(), 1u);
    EXPECT_EQ(abruf.wert.eintraege[0].name, QStringLiteral("Set"));
    EXPECT_TRUE(abruf.wert.eintraege[0].gewaehlt);
    EXPECT_EQ(abruf.wert.vorher, QSet<QString>{QStringLiteral("u-1")});
    // Has to come before the second call: einzige expects one request on this path, and after that
    // call there would be two.
    EXPECT_EQ(einzige(server, "/api/playlisten").methode, "GET");

    // Replaces the answer above for the same Zentrale. The text under "fehler" ends up behind the
    // status in the message.
    server.antworte("GET", "/api/playlisten", 503, R"({"fehler":"Wartung"})");
    const Antwort<Playlistantwort> abgelehnt = Api::playlisten(zentrale);
    ASSERT_TRUE(abgelehnt.fehler);
    EXPECT_EQ(abgelehnt.fehler->meldung, QStringLiteral("Die Cloud antwortet mit 503: Wartung"));
    EXPECT_TRUE(abgelehnt.wert.eintraege.empty());
}

// The Cloud and the log read the occasion by its word.
TEST(Anlass, JederMitSeinemWort)
{
    // Written out by hand, so a new occasion is checked only once it has a row here.
    const std::pair<Anlass, const char*> faelle[] = {
        {Anlass::Vorstart, "vorstart"},   {Anlass::Hand, "hand"},           {Anlass::Nachher, "nachher"},
        {Anlass::Nachholen, "nachholen"}, {Anlass::Anmeldung, "anmeldung"}, {Anlass::Aufgewacht, "aufgewacht"},
    };
    for (const auto& [anlass, text] : faelle)
        EXPECT_EQ(wort(anlass), QString::fromLatin1(text));
}
