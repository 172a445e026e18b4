/*
 * Feeds argument lists to aufrufLesen and checks both alternatives of the variant it returns: an
 * Aufruf holding the parsed options, or a QString holding the message for the user. Each test
 * asserts the alternative before calling std::get, which throws on the wrong one.
 */
#include "aufruf.h"

#include <gtest/gtest.h>

namespace {

TEST(Aufruf, OptionenUndVorgaben)
{
    auto leer = aufrufLesen({});
    ASSERT_TRUE(std::holds_alternative<Aufruf>(leer));
    EXPECT_EQ(std::get<Aufruf>(leer).port, 8790);
    EXPECT_TRUE(std::get<Aufruf>(leer).szenario.isEmpty());
    EXPECT_FALSE(std::get<Aufruf>(leer).schluessel);
    EXPECT_FALSE(std::get<Aufruf>(leer).hilfe);

    auto alle = aufrufLesen({"--port", "0", "--szenario", "fehler.json", "--schluessel", "k"});
    ASSERT_TRUE(std::holds_alternative<Aufruf>(alle));
    const Aufruf& a = std::get<Aufruf>(alle);
    // Port 0 is a valid value and has to come through as given, not be taken for "unset" and
    // replaced by 8790.
    EXPECT_EQ(a.port, 0);
    EXPECT_EQ(a.szenario, "fehler.json");
    EXPECT_EQ(a.schluessel, QString("k"));

    auto hilfe = aufrufLesen({"--help"});
    ASSERT_TRUE(std::holds_alternative<Aufruf>(hilfe));
    EXPECT_TRUE(std::get<Aufruf>(hilfe).hilfe);
    EXPECT_TRUE(hilfeText().contains("nicht die echte Cloud"));
}

TEST(Aufruf, FehlerMitMeldung)
{
    struct Fall {
        QStringList argumente;
        const char* meldung;
    };
    // 70000 lies above the upper bound 65535 and "acht" is no number; both get the same message,
    // which repeats the argument as typed.
    const Fall faelle[] = {
        {{"--bla"}, "Unbekannte Option: --bla"},
        {{"--port"}, "--port braucht einen Wert"},
        {{"--port", "70000"}, "--port erwartet eine Zahl von 0 bis 65535, nicht 70000"},
        {{"--port", "acht"}, "--port erwartet eine Zahl von 0 bis 65535, nicht acht"},
        {{"--szenario"}, "--szenario braucht einen Wert"},
    };
    for (const Fall& fall : faelle) {
        auto gelesen = aufrufLesen(fall.argumente);
        ASSERT_TRUE(std::holds_alternative<QString>(gelesen)) << fall.meldung;
        EXPECT_EQ(std::get<QString>(gelesen), QString::fromUtf8(fall.meldung));
    }
}

}  // namespace
