/*
 * Runs startPruefen against a local test server and checks what it leaves behind: whether a sync
 * is needed, an optional hint and exactly one log line. The fixture answers /api/status for its
 * tests, and pruefen() sets the answer of /api/stand before it builds a Zentrale on the server's
 * address. The log outlives a single check, so it has to be emptied before each one whose lines
 * are compared. The last test does without the server and covers an account without an address and
 * one whose address gives no answer.
 */
#include "assessment/startpruefung.h"

#include "cloud/zentrale.h"
#include "core/konto.h"
#include "protokollzeilen.h"
#include "testserver.h"

#include <gtest/gtest.h>

namespace {

class Startpruefen : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.antworte("GET", "/api/status", 200, "{}");
        protokollLeeren();
    }

    Startpruefung pruefen(int status, const std::string& stand)
    {
        server.antworte("GET", "/api/stand", status, stand);
        Zentrale zentrale(Konto{"Testkonto", "Mac Süd", "", {server.adresse()}});
        return startPruefen(zentrale);
    }

    Testserver server;
};

struct Fall {
    const char* name;
    const char* stand;
    bool noetig;
    std::optional<QString> hinweis;
    const char* zeile;
};

TEST_F(Startpruefen, AntwortErgibtNoetigHinweisUndProtokollzeile)
{
    const QString laeuft = QStringLiteral("„Studio“ überträgt gerade noch – dessen Änderungen fehlen hier noch.");
    const QString offen = QStringLiteral("Auf „Club“ ist rekordbox noch offen – Änderungen von dort fehlen hier noch.");
    // Either side can make a sync necessary: ausstehend as true or 1, or another device with
    // laeuft true. An open rekordbox elsewhere only gives a hint. A missing member, an object in
    // place of the list and a body that is not JSON still count as an answer with nothing pending.
    const Fall faelle[] = {
        {"ausstehend", R"({"ausstehend":true})", true, std::nullopt, "Startprüfung: erst abgleichen"},
        {"ausstehendAlsZahl", R"({"ausstehend":1,"andere":[]})", true, std::nullopt, "Startprüfung: erst abgleichen"},
        {"andererUebertraegt", R"({"ausstehend":false,"andere":[{"name":"Studio","laeuft":true}]})", true, laeuft,
         "Startprüfung: erst abgleichen | „Studio“ überträgt gerade noch – dessen Änderungen fehlen hier noch."},
        {"andererHatRekordboxOffen",
         R"({"ausstehend":false,"andere":[{"name":"Club","rekordbox_offen":true,"laeuft":false}]})", false, offen,
         "Startprüfung: Stand passt | Auf „Club“ ist rekordbox noch offen – Änderungen von dort fehlen hier noch."},
        {"andereAlsObjekt", R"({"andere":{"name":"Studio","laeuft":true}})", false, std::nullopt,
         "Startprüfung: Stand passt"},
        {"leeresObjekt", "{}", false, std::nullopt, "Startprüfung: Stand passt"},
        {"keinJson", "<html>Wartung</html>", false, std::nullopt, "Startprüfung: Stand passt"},
    };
    for (const Fall& fall : faelle) {
        // The comparison takes the whole log, so a line left from the case before would fail this
        // one.
        protokollLeeren();
        const Startpruefung p = pruefen(200, fall.stand);
        EXPECT_EQ(p.noetig, fall.noetig) << fall.name;
        EXPECT_EQ(p.hinweis, fall.hinweis) << fall.name;
        EXPECT_EQ(protokollzeilen(), QStringList{QString::fromUtf8(fall.zeile)}) << fall.name;
    }
}

TEST_F(Startpruefen, FehlerstatusHeisstKeinAbgleichNoetig)
{
    // The body asks for a sync, so the false below shows that the status outweighs it.
    const Startpruefung p = pruefen(500, R"({"ausstehend":true})");
    EXPECT_FALSE(p.noetig);
    EXPECT_FALSE(p.hinweis);
    EXPECT_EQ(protokollzeilen(), QStringList{"Startprüfung ohne Antwort: Die Cloud antwortet mit 500."});
}

TEST_F(Startpruefen, GeraetReistProzentkodiert)
{
    pruefen(200, "{}");
    const auto anfragen = server.anfragen("/api/stand");
    ASSERT_EQ(anfragen.size(), 1u);
    // A blank travels as %20, and ü as its two UTF-8 bytes.
    EXPECT_EQ(anfragen[0].pfad, "/api/stand?geraet=Mac%20S%C3%BCd");
}

TEST(StartpruefenOhneCloud, OhneAdresseUndOhneVerbindung)
{
    protokollLeeren();
    Zentrale ohneAdresse(Konto{"Testkonto", "Mac", "", {}});
    const Startpruefung p = startPruefen(ohneAdresse);
    EXPECT_FALSE(p.noetig);
    EXPECT_FALSE(p.hinweis);
    EXPECT_EQ(protokollzeilen(), QStringList{"Startprüfung ohne Antwort: keine Cloud-Adresse eingetragen"});

    protokollLeeren();
    ToterPort tot;
    Zentrale ohneVerbindung(Konto{"Testkonto", "Mac", "", {tot.adresse()}});
    EXPECT_FALSE(startPruefen(ohneVerbindung).noetig);
    const QStringList zeilen = protokollzeilen();
    ASSERT_EQ(zeilen.size(), 1);
    EXPECT_TRUE(zeilen[0].startsWith("Startprüfung ohne Antwort: ")) << zeilen[0].toStdString();
    // The wording of a connection failure is left open; there only has to be one after the prefix.
    EXPECT_GT(zeilen[0].size(), QString("Startprüfung ohne Antwort: ").size());
}

}  // namespace
