/*
 * Starts an Entwicklungscloud on loopback for each test and talks to it over HTTP, checking its
 * default answers, the stored selections, the log lines, the key and the effect of a scenario. The
 * fixture's starten installs both callbacks, starts the server and then builds the client for its
 * port, so a test calls it before sending anything. The callbacks fill lists shared with the test
 * thread, and the mutex sperre guards them. Tests read the log through zeilenAbwarten, which waits
 * for lines that trail their answer.
 */
#include "entwicklungscloud.h"
#include "testfrist.h"

#include <httplib.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// Dereferences the result, so the request must have been answered. A body that is not a JSON
// object gives an empty object, which the later comparisons then report.
QJsonObject objekt(const httplib::Result& r)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object();
}

QString jsonText(const QJsonObject& o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

class Devcloud : public ::testing::Test {
protected:
    // By default the scenario is empty and no key is required. Returns void because ASSERT_TRUE
    // needs that; if the start fails, client stays null.
    void starten(Szenario szenario = {}, std::optional<QString> schluessel = std::nullopt)
    {
        cloud = std::make_unique<Entwicklungscloud>(std::move(szenario), std::move(schluessel));
        // Both callbacks are in place before the server starts, so the first request is already
        // recorded and no worker meets a callback being set.
        cloud->mitschreiben([this](const QString& zeile) {
            {
                std::lock_guard lock(sperre);
                zeilen << zeile;
            }
            // Notified after the lock is released, so the woken waiter can take the mutex at once.
            neueZeile.notify_all();
        });
        // Only notes the seconds and does not sleep, so a test can check a delay by its value
        // instead of by the clock.
        cloud->verzoegern([this](double sekunden) {
            std::lock_guard lock(sperre);
            verzoegerungen << sekunden;
        });
        // Port 0 lets the system pick a free port, so test runs side by side do not collide. The
        // number is known only after the start, hence the client is built afterwards.
        ASSERT_TRUE(cloud->starten(0));
        client = std::make_unique<httplib::Client>("127.0.0.1", cloud->port());
    }

    httplib::Result senden(const std::string& pfad, const QJsonObject& koerper)
    {
        return client->Post(pfad.c_str(), jsonText(koerper).toStdString(), "application/json");
    }

    // A worker writes its line after the answer has gone out, so the client may already
    // hold the answer while the line is still to come.
    QStringList zeilenAbwarten(qsizetype anzahl)
    {
        std::unique_lock lock(sperre);
        // The predicate is tested before the first wait, so lines that arrived earlier are not
        // missed. When the time runs out, the lines so far are returned and the caller's
        // comparison shows what is absent.
        neueZeile.wait_for(lock, std::chrono::duration<double>(testfrist(10)), [&] { return zeilen.size() >= anzahl; });
        return zeilen;
    }

    // The server's workers write into these until the cloud is gone, so they are
    // declared first and destroyed last.
    std::mutex sperre;
    std::condition_variable neueZeile;
    QStringList zeilen;
    QList<double> verzoegerungen;
    std::unique_ptr<Entwicklungscloud> cloud;
    // Declared after cloud and therefore destroyed before it, so the connection is closed while
    // the server still exists.
    std::unique_ptr<httplib::Client> client;
};

TEST_F(Devcloud, AbgleichAusDerBeispielbibliothek)
{
    starten();
    const auto r = senden("/api/abgleich", {{"geraet", "Mac"}, {"anlass", "hand"}, {"version", "1.4"}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->get_header_value("Content-Type"), "application/json");
    const QJsonObject a = objekt(r);
    EXPECT_EQ(a["betrieb"], "scharf");
    const QJsonObject ergebnis = a["ergebnis"].toObject();
    EXPECT_EQ(ergebnis["zustand"], "abgeglichen");
    EXPECT_EQ(ergebnis["aendert_geraet"].toObject()["djmdContent"], 3);
    EXPECT_EQ(ergebnis["aendert_zentrale"].toObject()["djmdPlaylist"], 1);
    EXPECT_TRUE(a["geraet"].toObject()["zustand"].isString());
    EXPECT_FALSE(a.contains("app"));

    const QJsonObject statistik = a["statistik"].toObject();
    for (const char* zahl : {"titel", "playlisten", "hot_cues", "dateigroesse", "analysiert", "analysegroesse"})
        EXPECT_TRUE(statistik[zahl].isDouble()) << zahl;
    // The text carries no time zone and is read as local time, the same as currentDateTime. The
    // minute of tolerance covers the request and the rounding to whole seconds.
    const QDateTime stand = QDateTime::fromString(statistik["stand"].toString(), "yyyy-MM-dd HH:mm:ss");
    ASSERT_TRUE(stand.isValid());
    EXPECT_LT(std::abs(stand.secsTo(QDateTime::currentDateTime())), 60);
}

TEST_F(Devcloud, StatusUndStand)
{
    starten();
    const auto status = client->Get("/api/status");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->status, 200);

    // The query is percent-encoded UTF-8 for "Mac Süd", so a space and an umlaut pass through the
    // URL.
    const auto r = client->Get("/api/stand?geraet=Mac%20S%C3%BCd");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    const QJsonObject s = objekt(r);
    EXPECT_EQ(s["ausstehend"], false);
    const QJsonArray andere = s["andere"].toArray();
    // Without this an empty list would skip the loop and the test would pass unchecked.
    ASSERT_FALSE(andere.isEmpty());
    for (const QJsonValue& mac : andere) {
        EXPECT_TRUE(mac["name"].isString());
        EXPECT_TRUE(mac["laeuft"].isBool());
        EXPECT_TRUE(mac["rekordbox_offen"].isBool());
    }
}

TEST_F(Devcloud, PlaylistenBildenEinenBaum)
{
    starten();
    const auto r = client->Get("/api/playlisten");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    const QJsonObject p = objekt(r);
    EXPECT_TRUE(p["lokal"].isObject());
    const QJsonArray eintraege = p["playlisten"].toArray();
    ASSERT_FALSE(eintraege.isEmpty());

    // The first pass collects all ids and folders, since a child may stand before its parent in
    // the list; only the second pass can judge the parents.
    QSet<int> ordner;
    QSet<int> ids;
    QSet<QString> uuids;
    for (const QJsonValue& e : eintraege) {
        for (const char* feld : {"id", "eltern", "uuid", "name", "ordner", "titel", "seq"})
            EXPECT_TRUE(e.toObject().contains(feld)) << feld;
        ids << e["id"].toInt();
        uuids << e["uuid"].toString();
        if (e["ordner"].toBool())
            ordner << e["id"].toInt();
    }
    // A set drops duplicates, so equal sizes prove that no id or uuid occurs twice.
    EXPECT_EQ(ids.size(), eintraege.size());
    EXPECT_EQ(uuids.size(), eintraege.size());
    int oben = 0;
    for (const QJsonValue& e : eintraege) {
        const int eltern = e["eltern"].toInt();
        // An entry counts as top level when its parent is not in the list, so the test depends on
        // no particular root number.
        if (!ids.contains(eltern))
            ++oben;
        else
            EXPECT_TRUE(ordner.contains(eltern)) << "Eltern " << eltern << " ist kein Ordner";
    }
    // If every entry had a parent in the list, following the parents would never end: a finite
    // list would have to contain a cycle.
    EXPECT_GT(oben, 0);
}

// Qt offers "br" and "gzip"; the answers go out as written, so a large playlist
// answer costs what its bytes cost on loopback and nothing more.
TEST_F(Devcloud, AntwortetUnkomprimiertAuchWennDerClientKompressionAnbietet)
{
    starten();
    // The client must not unpack anything, so that body holds the bytes as sent and its size can
    // be compared with Content-Length.
    client->set_decompress(false);
    const httplib::Headers angebot{{"Accept-Encoding", "gzip, deflate, br"}};
    const std::string abgleich = R"({"geraet":"Mac","anlass":"hand"})";
    const httplib::Result antworten[] = {
        client->Get("/api/status", angebot),
        client->Get("/api/playlisten", angebot),
        client->Post("/api/abgleich", angebot, abgleich, "application/json"),
    };
    for (const httplib::Result& r : antworten) {
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        EXPECT_FALSE(r->has_header("Content-Encoding")) << r->get_header_value("Content-Encoding");
        EXPECT_EQ(r->get_header_value("Content-Length"), std::to_string(r->body.size()));
        EXPECT_FALSE(objekt(r).isEmpty());
    }
}

TEST_F(Devcloud, GespeicherteAuswahlKommtJeGeraetZurueck)
{
    starten();
    // The cloud may already hold selections, so the expected state is built on this one instead of
    // on an empty object.
    const QJsonObject vorher = objekt(client->Get("/api/playlisten"))["lokal"].toObject();

    auto r = senden("/api/einstellungen", {{"geraet", "Mac Süd"}, {"lokal", QJsonArray{"u1", "u2"}}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    // Saving again for the same device replaces its list: after u1, u2 and then u3, only u3 is
    // left.
    r = senden("/api/einstellungen", {{"geraet", "Mac Süd"}, {"lokal", QJsonArray{"u3"}}});
    EXPECT_EQ(r->status, 200);
    // An empty selection is still a selection: the device must come back with an empty list, not
    // vanish.
    r = senden("/api/einstellungen", {{"geraet", "Bühne"}, {"lokal", QJsonArray{}}});
    EXPECT_EQ(r->status, 200);

    QJsonObject erwartet = vorher;
    erwartet["Mac Süd"] = QJsonArray{"u3"};
    erwartet["Bühne"] = QJsonArray{};
    EXPECT_EQ(objekt(client->Get("/api/playlisten"))["lokal"].toObject(), erwartet);
}

TEST_F(Devcloud, UnbrauchbareAnfragenWerdenAbgelehnt)
{
    starten();
    const QJsonObject vorher = objekt(client->Get("/api/playlisten"))["lokal"].toObject();
    // In turn: a list with a number in it, a text in place of the list, and no device.
    const QJsonObject schlecht[] = {
        {{"geraet", "Mac"}, {"lokal", QJsonArray{"u1", 2}}},
        {{"geraet", "Mac"}, {"lokal", "u1"}},
        {{"lokal", QJsonArray{"u1"}}},
    };
    for (const QJsonObject& koerper : schlecht) {
        const auto r = senden("/api/einstellungen", koerper);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 400) << jsonText(koerper).toStdString();
        EXPECT_TRUE(objekt(r)["fehler"].isString());
    }
    // A rejected request stores nothing, not even the valid "u1" that stands before the 2 in the
    // first body.
    EXPECT_EQ(objekt(client->Get("/api/playlisten"))["lokal"].toObject(), vorher);

    EXPECT_EQ(client->Post("/api/abgleich", "kein json", "application/json")->status, 400);
    EXPECT_EQ(client->Get("/api/gibtsnicht")->status, 404);
}

TEST_F(Devcloud, EineZeileJeAnfrage)
{
    starten();
    // Kept as functions so that each request goes out only when its turn comes; the loop waits for
    // its line before sending the next, which fixes the order of the log.
    const std::function<void()> anfragen[] = {
        [&] { client->Get("/api/status"); },
        [&] {
            senden("/api/abgleich", {{"geraet", "Mac"}, {"anlass", "hand"}});
        },
        // The occasion is the client's text; it stays on its line.
        [&] {
            senden("/api/abgleich", {{"geraet", "Mac"}, {"anlass", "nach\nher"}});
        },
        [&] {
            senden("/api/abgleich", {{"geraet", "Mac"}});
        },
        [&] { client->Get("/api/stand?geraet=Mac"); },
        [&] { client->Get("/api/gibtsnicht"); },
    };
    // The query is left out of the path, the line break in the occasion has become a space, and
    // the request without an occasion gets 400 and no brackets.
    const QStringList erwartet{"GET /api/status 200",
                               "POST /api/abgleich 200 (hand)",
                               "POST /api/abgleich 200 (nach her)",
                               "POST /api/abgleich 400",
                               "GET /api/stand 200",
                               "GET /api/gibtsnicht 404"};
    for (qsizetype i = 0; i < erwartet.size(); ++i) {
        anfragen[i]();
        // Compares the whole log so far, not just the newest line, so a line written twice shows
        // up too.
        EXPECT_EQ(zeilenAbwarten(i + 1), erwartet.first(i + 1));
    }
}

TEST_F(Devcloud, SchluesselNurWennVerlangt)
{
    starten({}, QStringLiteral("geheim"));
    // The key is required even for the plain status request.
    const auto ohne = client->Get("/api/status");
    ASSERT_TRUE(ohne);
    EXPECT_EQ(ohne->status, 403);
    EXPECT_TRUE(objekt(ohne)["fehler"].isString());
    EXPECT_EQ(client->Get("/api/stand", {{"X-Schluessel", "falsch"}})->status, 403);
    EXPECT_EQ(client->Get("/api/stand", {{"X-Schluessel", "geheim"}})->status, 200);
}

TEST_F(Devcloud, SzenarioGibtStatusAntwortUndVerzoegerungVor)
{
    auto gelesen = Szenario::lesen(R"({
        "/api/abgleich": {"status": 200, "verzoegerung": 2.5,
                          "antwort": {"betrieb": "schatten", "ergebnis": {"zustand": "laeuft_schon"}}},
        "/api/stand": {"status": 403, "antwort": {"fehler": "gesperrt"}},
        "/api/einstellungen": {"status": 500}
    })");
    ASSERT_TRUE(std::holds_alternative<Szenario>(gelesen)) << std::get<QString>(gelesen).toStdString();
    starten(std::get<Szenario>(gelesen));
    // The scenario does not name this path, so it answers as usual and can show the stored state.
    const QJsonObject vorher = objekt(client->Get("/api/playlisten"))["lokal"].toObject();

    const auto abgleich = senden("/api/abgleich", {{"geraet", "Mac"}, {"anlass", "hand"}});
    ASSERT_TRUE(abgleich);
    EXPECT_EQ(abgleich->status, 200);
    // The scenario's answer replaces the usual one entirely; nothing such as statistik is merged
    // in.
    EXPECT_EQ(objekt(abgleich),
              (QJsonObject{{"betrieb", "schatten"}, {"ergebnis", QJsonObject{{"zustand", "laeuft_schon"}}}}));

    const auto stand = client->Get("/api/stand?geraet=Mac");
    EXPECT_EQ(stand->status, 403);
    EXPECT_EQ(objekt(stand), (QJsonObject{{"fehler", "gesperrt"}}));

    const auto speichern = senden("/api/einstellungen", {{"geraet", "Mac"}, {"lokal", QJsonArray{"u1"}}});
    EXPECT_EQ(speichern->status, 500);
    // The save answered with 500 must not have changed the stored selection.
    EXPECT_EQ(objekt(client->Get("/api/playlisten"))["lokal"].toObject(), vorher);

    std::lock_guard lock(sperre);
    // Five requests went out but one delay was recorded: paths without a delay do not call the
    // callback, not even with 0.
    EXPECT_EQ(verzoegerungen, QList<double>{2.5});
}

}  // namespace
