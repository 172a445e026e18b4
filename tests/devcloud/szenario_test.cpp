/*
 * Gives JSON text to Szenario::lesen, and a missing file to Szenario::laden, and checks the
 * variant that comes back. Valid input yields a Szenario whose fuer returns the settings for one
 * path; anything else yields a QString that says where the mistake is.
 */
#include "szenario.h"

#include <gtest/gtest.h>

namespace {

TEST(Szenario, LiestJePfadStatusVerzoegerungUndAntwort)
{
    auto gelesen = Szenario::lesen(R"({"/api/abgleich": {"status": 503, "verzoegerung": 1.5, "antwort": [1]},
                                       "/api/stand": {}})");
    ASSERT_TRUE(std::holds_alternative<Szenario>(gelesen));
    const Szenario& s = std::get<Szenario>(gelesen);
    const auto abgleich = s.fuer("/api/abgleich");
    ASSERT_TRUE(abgleich);
    EXPECT_EQ(abgleich->status, 503);
    EXPECT_EQ(abgleich->verzoegerung, 1.5);
    // An answer may be a list as well as an object. The first half keeps an empty optional from
    // being dereferenced.
    EXPECT_TRUE(abgleich->antwort && abgleich->antwort->isArray());
    const auto stand = s.fuer("/api/stand");
    ASSERT_TRUE(stand);
    // A path named with an empty object is found but sets nothing, whereas a path not named at
    // all, as below, gives no entry.
    EXPECT_FALSE(stand->status);
    EXPECT_FALSE(stand->antwort);
    EXPECT_FALSE(s.fuer("/api/playlisten"));
}

TEST(Szenario, FehlerNennenDieStelle)
{
    struct Fall {
        const char* json;
        const char* enthaelt;
    };
    // The status cases share one message: "200" is a text, 200.5 has a fraction and 99 is too
    // small. The last case differs from the valid key only by its umlaut and must be reported, not
    // ignored.
    const Fall faelle[] = {
        {"{", "kein gültiges JSON"},
        {"[]", "erwartet ein Objekt"},
        {R"({"api/abgleich": {}})", "„api/abgleich“ ist kein Pfad"},
        {R"({"/api/abgleich": 200})", "„/api/abgleich“: erwartet ein Objekt"},
        {R"({"/api/abgleich": {"status": "200"}})", "„status“ muss eine ganze Zahl"},
        {R"({"/api/abgleich": {"status": 200.5}})", "„status“ muss eine ganze Zahl"},
        {R"({"/api/abgleich": {"status": 99}})", "„status“ muss eine ganze Zahl"},
        {R"({"/api/abgleich": {"verzoegerung": -1}})", "„verzoegerung“ muss"},
        {R"({"/api/abgleich": {"antwort": "ok"}})", "„antwort“ muss ein Objekt oder eine Liste"},
        {R"({"/api/abgleich": {"verzögerung": 2}})", "unbekannter Eintrag „verzögerung“"},
    };
    for (const Fall& fall : faelle) {
        auto gelesen = Szenario::lesen(fall.json);
        ASSERT_TRUE(std::holds_alternative<QString>(gelesen)) << fall.json;
        // Compares only a part, so the wording around it may change while the named spot must
        // stay.
        EXPECT_TRUE(std::get<QString>(gelesen).contains(QString::fromUtf8(fall.enthaelt)))
            << std::get<QString>(gelesen).toStdString();
    }
}

TEST(Szenario, FehlendeDateiNenntIhrenNamen)
{
    auto geladen = Szenario::laden("/gibt/es/nicht.json");
    ASSERT_TRUE(std::holds_alternative<QString>(geladen));
    EXPECT_TRUE(std::get<QString>(geladen).startsWith("/gibt/es/nicht.json: "));
}

}  // namespace
