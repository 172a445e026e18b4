#include "benannte_faelle.h"
#include "controller/wachzustand.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using benannt::PrintTo;

// One look: seconds since the first, what runs, and what the step must ask for.
struct Blick {
    double t;
    bool offen;  // rekordbox among the running applications
    bool laeuft;  // "rekordbox" or "rekordboxAgent" runs
    const char* folgen;  // "gestartet", "zu", "beendet", joined by blanks; "" for none
    bool gefragt;  // whether the step asked for the processes
};

struct Wachfall {
    const char* name;
    bool anfangsOffen;
    std::vector<Blick> blicke;
};

QString alsText(const Wachzustand::Folgen& f)
{
    QStringList teile;
    if (f.gestartet)
        teile << QStringLiteral("gestartet");
    if (f.zu)
        teile << QStringLiteral("zu");
    if (f.beendet)
        teile << QStringLiteral("beendet");
    return teile.join(QLatin1Char(' '));
}

class Wachschritte : public ::testing::TestWithParam<Wachfall> {};

TEST_P(Wachschritte, FolgenJeBlick)
{
    const QDateTime anfang(QDate(2026, 3, 2), QTime(9, 5), Qt::UTC);
    Wachzustand z;
    z.rbLief = GetParam().anfangsOffen;
    z.rbEnde = anfang;
    for (const Blick& b : GetParam().blicke) {
        bool gefragt = false;
        const Wachzustand::Folgen f = z.schritt(b.offen, anfang.addMSecs(qint64(b.t * 1000)), [&] {
            gefragt = true;
            return b.laeuft;
        });
        EXPECT_EQ(alsText(f), QString::fromUtf8(b.folgen)) << "nach " << b.t << " s";
        EXPECT_EQ(gefragt, b.gefragt) << "nach " << b.t << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Wachschritte,
    ::testing::Values(
        Wachfall{"GeschlossenBleibt", false, {{3, false, true, "", false}, {6, false, false, "", false}}},
        Wachfall{"OffenBleibt", true, {{3, true, true, "", false}, {6, true, true, "", false}}},
        Wachfall{"Geoeffnet", false, {{3, true, true, "gestartet", false}, {6, true, true, "", false}}},
        // Both processes gone at the step that sees the quit: the sync at once.
        Wachfall{"ZuUndSchonGespeichert", true, {{3, false, false, "zu beendet", true}, {6, false, false, "", false}}},
        Wachfall{"SpeichernEndetMitDemAgenten",
                 true,
                 {{3, false, true, "zu", true}, {6, false, true, "", true}, {9, false, false, "beendet", true}}},
        // 90 s after the quit was seen is not yet more; past them the processes are not asked.
        Wachfall{"FristLaeuftAb",
                 true,
                 {{3, false, true, "zu", true},
                  {93, false, true, "", true},
                  {96, false, true, "beendet", false},
                  {99, false, true, "", false}}},
        // Open again while saving: no sync for the first quit, and the next quit waits anew.
        Wachfall{"WiederOffenBeimSpeichern",
                 true,
                 {{3, false, true, "zu", true},
                  {30, true, true, "gestartet", false},
                  {33, false, true, "zu", true},
                  {123, false, true, "", true},
                  {126, false, true, "beendet", false}}}),
    benannt::nachName);

}  // namespace
