/*
 * Runs the simulation once per seed, each as a parameterised test that fails when its report holds
 * a breach. Seeds and days come from defaults or the command line, and this one set of values
 * feeds the registration, the length of each run and the closing summary. Each test adds its
 * counts to a total shared by the suite, printed at the end if more than one seed was registered.
 */
#include "simulation.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Every run of the suite: a fixed set of seeds, each a test of its own. By hand, more
// and longer:
//   test_controller --gtest_filter='*Simulation.*' --lang [N]   N seeds (200) of 56 days
//   test_controller --gtest_filter='*Simulation.*' --saat S [--tage D]   replays one run
struct Laeufe {
    std::vector<quint64> saaten;
    int tage = 7;
};

// Read once, when the tests are registered: the application exists by then.
const Laeufe& laeufe()
{
    static const Laeufe l = [] {
        Laeufe l;
        for (quint64 saat = 1; saat <= 6; ++saat)
            l.saaten.push_back(saat);
        const QStringList argumente = QCoreApplication::arguments();
        // Empty when the option is absent, 0 when no readable number follows it. That tells a bare
        // `--lang`, which then means 200 seeds, from no `--lang` at all.
        const auto wert = [&](const QString& option) -> std::optional<qint64> {
            const qsizetype i = argumente.indexOf(option);
            if (i < 0)
                return std::nullopt;
            bool zahl = false;
            const qint64 n = argumente.value(i + 1).toLongLong(&zahl);
            return zahl ? n : 0;
        };
        if (const auto lang = wert(QStringLiteral("--lang"))) {
            l.tage = 56;
            l.saaten.clear();
            // Seeds start at 1001, apart from the default 1 to 6: `--lang 3` runs 1001, 1002 and
            // 1003.
            for (qint64 saat = 1; saat <= (*lang > 0 ? *lang : 200); ++saat)
                l.saaten.push_back(quint64(1000 + saat));
        }
        // Read after `--lang`, so these two override it: `--lang --saat 1005` runs that one seed
        // over 56 days, without `--lang` over 7.
        if (const auto saat = wert(QStringLiteral("--saat")))
            l.saaten = {quint64(*saat)};
        if (const auto tage = wert(QStringLiteral("--tage")); tage && *tage > 0)
            l.tage = int(*tage);
        return l;
    }();
    return l;
}

std::ostream& operator<<(std::ostream& aus, const Simulationsbericht& b)
{
    return aus << b.tage << " Tage, " << b.abgleiche << " Abgleiche, " << b.ergebnisse
               << " Ergebnisse nach den Melderegeln, " << b.mitteilungen << " Mitteilungen, " << b.nachher
               << " Abgleiche (nachher), davon " << b.folgeabgleiche << " im Anschluss an einen laufenden ("
               << b.folgenUngesehen << " mit ungesehenem rekordbox), " << b.weitergereicht
               << " ans nächste Beenden weitergereicht, " << b.blicke
               << " kurze rekordbox-Läufe am Ende eines Abgleichs";
}

class Simulation : public ::testing::TestWithParam<quint64> {
protected:
    // With many seeds in one run, the sum of them all.
    static void TearDownTestSuite()
    {
        if (laeufe().saaten.size() > 1)
            std::cout << "Simulation, " << laeufe().saaten.size() << " Saaten: " << summe_ << "\n";
    }
    // Static because googletest makes a new fixture object for each seed. Only the counts are
    // summed; seed and breaches stay unset.
    static inline Simulationsbericht summe_;
};

TEST_P(Simulation, WochenImLebenDesAgentenNachDenRegeln)
{
    const quint64 saat = GetParam();
    const int tage = laeufe().tage;
    const Simulationsbericht b = simulieren(saat, tage);
    summe_.tage += b.tage;
    summe_.abgleiche += b.abgleiche;
    summe_.ergebnisse += b.ergebnisse;
    summe_.mitteilungen += b.mitteilungen;
    summe_.nachher += b.nachher;
    summe_.folgeabgleiche += b.folgeabgleiche;
    summe_.folgenUngesehen += b.folgenUngesehen;
    summe_.weitergereicht += b.weitergereicht;
    summe_.blicke += b.blicke;
    // Non-fatal, so the counts below are printed for a failing seed too. The days belong in the
    // replay command, as the default may differ.
    EXPECT_TRUE(b.verstoesse.isEmpty()) << "Saat " << saat << ", " << tage << " Tage:\n  "
                                        << b.verstoesse.join(QStringLiteral("\n  ")).toStdString()
                                        << "\nzuletzt im Protokoll:\n  "
                                        << b.protokoll.join(QStringLiteral("\n  ")).toStdString()
                                        << "\nwiederholen: test_controller --gtest_filter='*Simulation.*' --saat "
                                        << saat << " --tage " << tage;
    std::cout << "Simulation, Saat " << saat << ": " << b << "\n";
}

INSTANTIATE_TEST_SUITE_P(Saaten, Simulation, ::testing::ValuesIn(laeufe().saaten),
                         [](const ::testing::TestParamInfo<quint64>& info) {
                             // Test names must be unique within the suite; seed 3 becomes Saat3.
                             return "Saat" + std::to_string(info.param);
                         });

}  // namespace
