#include "rekordbox/versionsordnung.h"

#include <gtest/gtest.h>

namespace {

struct Vergleich {
    const char* a;
    const char* b;
    int erwartet;  // sign of versionVergleich(a, b)
};

void PrintTo(const Vergleich& fall, std::ostream* os)
{
    const char zeichen = fall.erwartet < 0 ? '<' : fall.erwartet > 0 ? '>' : '=';
    *os << '"' << fall.a << "\" " << zeichen << " \"" << fall.b << '"';
}

int vorzeichen(int wert)
{
    return (wert > 0) - (wert < 0);
}

class Versionsordnung : public ::testing::TestWithParam<Vergleich> {};

TEST_P(Versionsordnung, VergleichtInBeideRichtungen)
{
    const Vergleich& fall = GetParam();
    const QString a = QString::fromUtf8(fall.a);
    const QString b = QString::fromUtf8(fall.b);
    EXPECT_EQ(vorzeichen(versionVergleich(a, b)), fall.erwartet) << fall.a << " gegen " << fall.b;
    EXPECT_EQ(vorzeichen(versionVergleich(b, a)), -fall.erwartet) << fall.b << " gegen " << fall.a;
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Versionsordnung,
    ::testing::Values(Vergleich{"7.10.0", "7.9.3", 1}, Vergleich{"7.0.1", "6.8.5", 1}, Vergleich{"1.10", "1.9", 1},
                      Vergleich{"1.4.1", "1.4", 1}, Vergleich{"1.4", "1.4", 0}, Vergleich{"1.5", "1.4", 1},
                      Vergleich{"", "", 0}, Vergleich{"", "0", -1}, Vergleich{"7.1.3", "0", 1},
                      // Letters by character code, case-sensitive: "B" (66) before "a" (97).
                      Vergleich{"1.4b", "1.4a", 1}, Vergleich{"1.4B", "1.4a", -1}, Vergleich{"1.4a", "1.4", 1},
                      Vergleich{"1.a", "1.1", 1}, Vergleich{"beta", "Beta", 1},
                      // Digit runs beyond any integer type still compare by value.
                      Vergleich{"1.123456789012345678901234567890", "1.99999999999999999999999999999", 1},
                      Vergleich{"99999999999999999999", "100000000000000000000", -1},
                      // Leading zeros: value first; only an otherwise equal text is decided by them.
                      Vergleich{"7.07", "7.7", -1}, Vergleich{"7.007", "7.07", -1}, Vergleich{"7.07.2", "7.7.1", 1},
                      Vergleich{"7.07.1", "7.7.1", -1}, Vergleich{"7.07", "7.7.0", -1}, Vergleich{"0", "00", 1},
                      Vergleich{"1.10", "1.010", 1}, Vergleich{"rekordbox 7.2", "rekordbox 7.10", -1}));

// Texts from outside may hold a surrogate without its partner; two different such texts
// must not compare equal, nor one of them equal U+FFFD, or the order is no longer total.
TEST(VersionsordnungUtf16, EinzelneSurrogateBleibenVerschieden)
{
    const QString niedrig1(QChar(char16_t(0xDF52)));
    const QString niedrig2(QChar(char16_t(0xDF9B)));
    const QString hoch(QChar(char16_t(0xD83D)));
    const QString ersatz(QChar(char16_t(0xFFFD)));
    const QString paar = QString::fromUtf8("\xF0\x9F\x98\x80");  // U+1F600
    const QString reihe[] = {niedrig1, niedrig2, ersatz, paar};  // ascending by code point
    for (std::size_t i = 0; i < std::size(reihe); ++i)
        for (std::size_t j = 0; j < std::size(reihe); ++j)
            EXPECT_EQ(vorzeichen(versionVergleich(reihe[i] + QStringLiteral("1"), reihe[j] + QStringLiteral("1"))),
                      (i > j) - (i < j))
                << i << " gegen " << j;
    EXPECT_LT(versionVergleich(hoch, niedrig1), 0);
    EXPECT_LT(versionVergleich(hoch + QStringLiteral("7"), hoch + QStringLiteral("10")), 0);
}

}  // namespace
