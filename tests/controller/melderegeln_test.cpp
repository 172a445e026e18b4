/*
 * Checks the pure decisions of Melderegeln without a controller, a window or a clock. One table
 * asks whether a result deserves a notification, given its cause, the result before and the
 * window. The other takes a result alone and checks its urgency, tray status, status text and
 * whether it calls for another try. Two single tests cover the missing first result and the key
 * for update notices.
 */
#include "benannte_faelle.h"
#include "controller/melderegeln.h"

#include <gtest/gtest.h>

namespace {

using benannt::PrintTo;

// The title is always the same, so the tables can spell out the expected status text literally.
Bewertung ergebnis(Art art, bool offline = false, bool beschaeftigt = false)
{
    Bewertung b;
    b.art = art;
    b.titel = QStringLiteral("Titel");
    b.offline = offline;
    b.beschaeftigt = beschaeftigt;
    return b;
}

// One question to mitteilenswert() and its expected answer. The anonymous namespace keeps this
// type apart from the one of the same name in the controller's tests.
struct Meldefall {
    const char* name;
    Bewertung b;
    Anlass anlass;
    std::optional<Art> vorher;  // the kind of the result before; none before the first
    bool fensterSichtbar;
    bool mitteilen;
};

class Mitteilenswert : public ::testing::TestWithParam<Meldefall> {};

TEST_P(Mitteilenswert, NachherImmerKritischNurZuBeginnEinerReihe)
{
    const Meldefall& f = GetParam();
    // Only the kind of the previous result varies; it is built as neither offline nor busy. An
    // empty vorher stays empty and stands for the very first result.
    const std::optional<Bewertung> vorher = f.vorher ? std::optional(ergebnis(*f.vorher)) : std::nullopt;
    EXPECT_EQ(Melderegeln::mitteilenswert(f.b, f.anlass, vorher, f.fensterSichtbar), f.mitteilen);
}

// A critical result after Gut is posted, after another critical one it isn't, and with no result
// before it starts a series and is posted. A visible window or an offline result silences both
// rules, even for a critical result.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Mitteilenswert,
    ::testing::Values(Meldefall{"NachherGut", ergebnis(Art::Gut), Anlass::Nachher, Art::Gut, false, true},
                      Meldefall{"NachherAus", ergebnis(Art::Aus), Anlass::Nachher, std::nullopt, false, true},
                      Meldefall{"NachherFensterSichtbar", ergebnis(Art::Gut), Anlass::Nachher, Art::Gut, true, false},
                      Meldefall{"NachherOffline", ergebnis(Art::Warn, true), Anlass::Nachher, Art::Gut, false, false},
                      Meldefall{"HandGut", ergebnis(Art::Gut), Anlass::Hand, std::nullopt, false, false},
                      Meldefall{"HandWarn", ergebnis(Art::Warn), Anlass::Hand, Art::Gut, false, false},
                      Meldefall{"ErstesKritisch", ergebnis(Art::Krit), Anlass::Nachholen, std::nullopt, false, true},
                      Meldefall{"KritischNachGut", ergebnis(Art::Krit), Anlass::Aufgewacht, Art::Gut, false, true},
                      Meldefall{"KritischNachKritisch", ergebnis(Art::Krit), Anlass::Hand, Art::Krit, false, false},
                      Meldefall{"KritischFensterSichtbar", ergebnis(Art::Krit), Anlass::Hand, Art::Gut, true, false},
                      Meldefall{"KritischOffline", ergebnis(Art::Krit, true), Anlass::Hand, Art::Gut, false, false}),
    benannt::nachName);

struct Ergebnisfall {
    const char* name;
    Bewertung b;
    Dringlichkeit dringlichkeit;
    Status status;
    const char* text;
    bool nachholen;
};

class NachEinemErgebnis : public ::testing::TestWithParam<Ergebnisfall> {};

TEST_P(NachEinemErgebnis, DringlichkeitSymbolZeileUndNachholen)
{
    const Ergebnisfall& f = GetParam();
    EXPECT_EQ(Melderegeln::dringlichkeit(f.b), f.dringlichkeit);
    EXPECT_EQ(Melderegeln::statusArt(f.b), f.status);
    EXPECT_EQ(Melderegeln::statusText(f.b), QString::fromUtf8(f.text));
    EXPECT_EQ(Melderegeln::nachholen(f.b), f.nachholen);
}

// The expected status comes from statusFuer() except for the offline case, where grey replaces the
// symbol of Warn. Offline and busy results are the two that are to be tried again.
INSTANTIATE_TEST_SUITE_P(Faelle, NachEinemErgebnis,
                         ::testing::Values(Ergebnisfall{"Gut", ergebnis(Art::Gut), Dringlichkeit::Normal,
                                                        statusFuer(Art::Gut), "Titel", false},
                                           Ergebnisfall{"Kritisch", ergebnis(Art::Krit), Dringlichkeit::Kritisch,
                                                        statusFuer(Art::Krit), "Titel", false},
                                           Ergebnisfall{"Offline", ergebnis(Art::Warn, true), Dringlichkeit::Normal,
                                                        Status::Grau, "Titel (offline)", true},
                                           Ergebnisfall{"Beschaeftigt", ergebnis(Art::Warn, false, true),
                                                        Dringlichkeit::Normal, statusFuer(Art::Warn), "Titel", true}),
                         benannt::nachName);

// Without a result there is no failure to make up for.
TEST(Melderegeln, VorDemErstenErgebnisWirdNichtsNachgeholt)
{
    EXPECT_FALSE(Melderegeln::nachholen(std::nullopt));
}

// Month and day are padded to two digits, so 3 March gives 03-03.
TEST(Melderegeln, UpdateSchluesselIstVersionUndTag)
{
    EXPECT_EQ(Melderegeln::updateSchluessel(QStringLiteral("1.4.2"), QDate(2025, 3, 3)),
              QStringLiteral("1.4.2|2025-03-03"));
}

}  // namespace
