/*
 * Feeds updateAngebot with decoded sync answers and checks when it yields a version with its
 * address, then checks which addresses updateOeffnen hands on. SystemAttrappe takes the place of
 * the system and records what was opened in geoeffnet. The last test chains the two, passing the
 * offered address on, so an offer that does not open would show up.
 */
#include "assessment/update.h"

#include "jsontext.h"
#include "system_attrappe.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

struct Fall {
    const char* antwort;
    std::optional<std::pair<QString, QString>> erwartet;
};

TEST(UpdateAngebot, NurNeuereVersionMitHttpsAdresse)
{
    const QString https = QStringLiteral("https://example.org/kistenweg.dmg");
    // The cases place the limit at 1.4: 1.4.1 is offered, 1.4 itself is not. 1.10 shows that the
    // parts are compared as numbers, since as text it would sort before 1.4. The refused cases
    // with 1.5 are new enough, so there the address alone decides, and its scheme has to be https
    // in lower case.
    const Fall faelle[] = {
        {R"({"app":{"version":"1.5","url":"https://example.org/kistenweg.dmg"}})", std::pair{QString("1.5"), https}},
        {R"({"app":{"version":"1.10","url":"https://example.org/kistenweg.dmg"}})", std::pair{QString("1.10"), https}},
        {R"({"app":{"version":"1.4.1","url":"https://example.org/kistenweg.dmg"}})",
         std::pair{QString("1.4.1"), https}},
        {R"({"app":{"version":"1.4","url":"https://example.org/kistenweg.dmg"}})", std::nullopt},
        {R"({"app":{"version":"1.3","url":"https://example.org/kistenweg.dmg"}})", std::nullopt},
        {R"({"app":{"version":"1.5","url":"http://example.org/kistenweg.dmg"}})", std::nullopt},
        {R"({"app":{"version":"1.5","url":"HTTPS://example.org/kistenweg.dmg"}})", std::nullopt},
        {R"({"app":{"version":"1.5","url":" https://example.org/kistenweg.dmg"}})", std::nullopt},
        {R"({"app":{"version":"1.5","url":""}})", std::nullopt},
        // Offered only what a click opens: no raw line break, tab or blank, a host.
        {R"({"app":{"version":"1.5","url":"https://example.org/kistenweg.dmg\n"}})", std::nullopt},
        {R"({"app":{"version":"1.5","url":"https://example.org/kisten\tweg.dmg"}})", std::nullopt},
        {R"({"app":{"version":"1.5","url":"https://example.org/kisten weg.dmg"}})", std::nullopt},
        {R"({"app":{"version":"1.5","url":"https:///kistenweg.dmg"}})", std::nullopt},
        {R"({"app":{"version":"1.5"}})", std::nullopt},
        {R"({"app":{"version":"","url":"https://example.org/kistenweg.dmg"}})", std::nullopt},
        {R"({"ergebnis":{"zustand":"aktuell"}})", std::nullopt},
    };
    for (const Fall& fall : faelle) {
        EXPECT_EQ(updateAngebot(Abgleichsantwort::lesen(jsonBytes(fall.antwort))), fall.erwartet) << fall.antwort;
    }
}

TEST(UpdateOeffnen, GibtNurGueltigeAdressenWeiter)
{
    SystemAttrappe system;
    updateOeffnen(system, "https://example.org/kistenweg-1.5.dmg");
    ASSERT_EQ(system.geoeffnet.size(), 1);
    EXPECT_EQ(system.geoeffnet[0], QUrl("https://example.org/kistenweg-1.5.dmg"));

    // The address opened above stays in the record, so a size still at 1 means that the invalid
    // one was dropped.
    for (const char* ungueltig :
         {"", "kein Link", "https://exa mple.org/x", "http://[::1", "https://example.org/a\nb"}) {
        updateOeffnen(system, ungueltig);
        EXPECT_EQ(system.geoeffnet.size(), 1) << ungueltig;
    }
}

// Whatever is offered opens: the same check decides both.
TEST(UpdateOeffnen, WasAngebotenWirdOeffnetSich)
{
    for (const char* adresse :
         {"https://example.org/kistenweg.dmg", "https://example.org/kistenweg.dmg\n", "https://example.org/a b",
          "https://example.org/ä", "https:///x", "https://example.org/a%20b"}) {
        // Fresh for each address, so the count below is 0 or 1 for this one alone.
        SystemAttrappe system;
        // Version 9.0 counts as newer, which leaves the decision to the address.
        const auto angebot = updateAngebot(Abgleichsantwort::lesen(
            jsonBytes(QJsonObject{{"app", QJsonObject{{"version", "9.0"}, {"url", QString::fromUtf8(adresse)}}}})));
        if (angebot)
            updateOeffnen(system, angebot->second);
        // The test does not fix which addresses are offered, only that an offered one is opened
        // exactly once.
        EXPECT_EQ(system.geoeffnet.size(), angebot ? 1 : 0) << adresse;
    }
}

}  // namespace
