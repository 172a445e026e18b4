/*
 * Checks the functions that turn numbers, byte counts, points in time and long texts into German
 * display text. fZahl and fGB run over tables of Fall values. fZeit is mostly given a fixed
 * reference time as its second argument, so that the results do not depend on the clock; one test
 * leaves it out and compares with the real time. begrenzt is tried at, just above and far above
 * textGrenze.
 */
#include "core/format.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A number (a count, bytes) and the text a formatter makes of it.
struct Fall {
    // Without a value the formatters show a dash, which is different from 0.
    std::optional<double> wert;
    const char* erwartet;
};

// GoogleTest finds this through the type's namespace, so it has to stay beside Fall. With 15
// significant digits, 123456789012 appears in full in a failure message; the usual six would give
// 1.23457e+11.
void PrintTo(const Fall& fall, std::ostream* os)
{
    if (fall.wert)
        *os << QString::number(*fall.wert, 'g', 15).toStdString();
    else
        *os << "nichts";
    *os << " -> \"" << fall.erwartet << '"';
}

class FZahl : public testing::TestWithParam<Fall> {};

TEST_P(FZahl, RundetHalbGeradeUndGruppiertMitPunkt)
{
    EXPECT_EQ(fZahl(GetParam().wert), QString::fromUtf8(GetParam().erwartet));
}

// A tie goes to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 0.5 gives 0. Rounding has to come
// before grouping, since 999.5 becomes 1000 and only then needs a dot. 1e21 lies beyond a 64-bit
// integer, so a conversion through one would break that case.
INSTANTIATE_TEST_SUITE_P(Faelle, FZahl,
                         testing::Values(Fall{std::nullopt, "–"}, Fall{0, "0"}, Fall{1234567, "1.234.567"},
                                         Fall{999.5, "1.000"}, Fall{2.5, "2"}, Fall{3.5, "4"}, Fall{0.5, "0"},
                                         Fall{1.49, "1"}, Fall{-1234.4, "-1.234"}, Fall{1234, "1.234"},
                                         Fall{999, "999"}, Fall{99999.5, "100.000"},
                                         Fall{1e21, "1.000.000.000.000.000.000.000"}));

// The unrounded value decides on the decimals: one below 100 GB, none from there on. 99960000000
// bytes are 99.96 GB and so give "100,0 GB", while 100000000000 bytes give "100 GB".
class FGB : public testing::TestWithParam<Fall> {};

TEST_P(FGB, DezimaleGigabyteMitStellenVorDemRunden)
{
    EXPECT_EQ(fGB(GetParam().wert), QString::fromUtf8(GetParam().erwartet));
}

// 0.35 and 0.25 are ties only in their shortest decimal form (the doubles lie just
// below); the formatter rounds that form half-even.
INSTANTIATE_TEST_SUITE_P(Faelle, FGB,
                         testing::Values(Fall{std::nullopt, "–"}, Fall{0, "0,0 GB"}, Fall{1234567890, "1,2 GB"},
                                         Fall{99940000000, "99,9 GB"}, Fall{99960000000, "100,0 GB"},
                                         Fall{99950000000, "100,0 GB"}, Fall{100000000000, "100 GB"},
                                         Fall{123456789012, "123 GB"}, Fall{2500000000000, "2.500 GB"},
                                         Fall{350000000, "0,4 GB"}, Fall{250000000, "0,2 GB"},
                                         Fall{450000000, "0,4 GB"}, Fall{1050000000, "1,0 GB"},
                                         Fall{100500000000, "100 GB"}, Fall{101500000000, "102 GB"},
                                         Fall{9950000000, "10,0 GB"}, Fall{-1234567890, "-1,2 GB"}));

class FZeit : public testing::Test {
protected:
    // Midday keeps "five minutes ago" on the same day whatever the zone.
    const QDateTime jetzt{QDate(2026, 3, 11), QTime(12, 0, 0)};
};

TEST_F(FZeit, HeuteGesternSonstTagUndMonat)
{
    struct Fall {
        QDateTime zeitpunkt;
        const char* erwartet;
    };
    // The calendar date decides, not the time elapsed: 23:59 on 11 March lies after jetzt and is
    // still "heute", and 00:01 on the 10th is almost 36 hours back yet "gestern". Tomorrow is
    // written as a date just like older days, and 3 November 2025 appears without its year.
    const Fall faelle[] = {
        {jetzt.addSecs(-300), "heute 11:55"},
        {QDateTime(QDate(2026, 3, 11), QTime(0, 0)), "heute 00:00"},
        {QDateTime(QDate(2026, 3, 11), QTime(23, 59)), "heute 23:59"},
        {QDateTime(QDate(2026, 3, 10), QTime(23, 59)), "gestern 23:59"},
        {QDateTime(QDate(2026, 3, 10), QTime(0, 1)), "gestern 00:01"},
        {QDateTime(QDate(2026, 3, 9), QTime(23, 59)), "09.03. 23:59"},
        {QDateTime(QDate(2025, 11, 3), QTime(14, 5)), "03.11. 14:05"},
        {QDateTime(QDate(2026, 3, 12), QTime(8, 0)), "12.03. 08:00"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(fZeit(f.zeitpunkt, jetzt), QString::fromUtf8(f.erwartet)) << f.erwartet;
}

TEST_F(FZeit, ZeitpunktInAndererZoneZaehltNachOrtszeit)
{
    // toUTC() keeps the instant and changes only its representation. In a zone one hour ahead the
    // value reads 08:30 UTC and must still be shown as 09:30.
    const QDateTime ort(QDate(2026, 3, 10), QTime(9, 30));
    EXPECT_EQ(fZeit(ort.toUTC(), jetzt), QStringLiteral("gestern 09:30"));
}

TEST_F(FZeit, ZeitstempelTextAlsOrtszeit)
{
    struct Fall {
        const char* text;
        const char* erwartet;
    };
    // Only the exact form with seconds and a real date is converted, and seconds are cut off:
    // 07:05:59 gives 07:05. Other text comes back unchanged, be it for missing seconds, a
    // one-digit month, a T in the middle or 30 February; empty text gives the dash.
    const Fall faelle[] = {
        {"2026-03-11 11:55:00", "heute 11:55"},
        {"2026-03-10 07:05:59", "gestern 07:05"},
        {"2025-11-03 14:05:00", "03.11. 14:05"},
        {"", "–"},
        {"gestern", "gestern"},
        {"2026-03-11 11:55", "2026-03-11 11:55"},
        {"2026-3-11 11:55:00", "2026-3-11 11:55:00"},
        {"2026-03-11T11:55:00", "2026-03-11T11:55:00"},
        {"2026-02-30 10:00:00", "2026-02-30 10:00:00"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(fZeit(QString::fromUtf8(f.text), jetzt), QString::fromUtf8(f.erwartet)) << f.text;
}

TEST_F(FZeit, OhneBezugGiltDieUhrDesRechners)
{
    // Read just before the formatter reads the clock itself; only a midnight in between
    // could tell them apart.
    const QDateTime eben = QDateTime::currentDateTime();
    const QString uhrzeit = eben.toString(QStringLiteral("HH:mm"));
    EXPECT_EQ(fZeit(eben), QStringLiteral("heute ") + uhrzeit);
    // addDays moves by a calendar day and not by 24 hours, so uhrzeit still fits if the clocks
    // changed in between.
    EXPECT_EQ(fZeit(eben.addDays(-1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
              QStringLiteral("gestern ") + uhrzeit);
    EXPECT_EQ(fZeit(QDateTime(QDate(2020, 1, 2), QTime(3, 4))), QStringLiteral("02.01. 03:04"));
}

TEST(Begrenzt, SchneidetNachZweitausendZeichenMitAuslassung)
{
    // Lengths count UTF-16 units, as QString does. A text of exactly textGrenze units passes
    // unchanged; one unit more is cut back to the limit and gets a blank and an ellipsis, so the
    // result is longer than the limit by two.
    const QString genau(textGrenze, u'a');
    EXPECT_EQ(begrenzt(genau), genau);
    EXPECT_EQ(begrenzt(QString()), QString());
    EXPECT_EQ(begrenzt(genau + u'b'), genau + QStringLiteral(" …"));
    EXPECT_EQ(begrenzt(QString(5'000'000, u'x')), QString(textGrenze, u'x') + QStringLiteral(" …"));
    // A character outside the BMP across the cut goes whole.
    const QString paar = QString(textGrenze - 1, u'a') + QString::fromUcs4(U"\U0001F3B5") + u'z';
    // The note takes two units, and the limit falls between them. Keeping textGrenze units would
    // leave half a surrogate pair at the end, so one unit fewer is kept.
    EXPECT_EQ(begrenzt(paar), QString(textGrenze - 1, u'a') + QStringLiteral(" …"));
}

}  // namespace
