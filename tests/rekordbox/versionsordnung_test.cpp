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
    ::testing::Values(
        Vergleich{"7.10.0", "7.9.3", 1}, Vergleich{"7.0.1", "6.8.5", 1}, Vergleich{"1.10", "1.9", 1},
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

}  // namespace
