#include "simulation.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <iostream>
#include <vector>

namespace {

// Every run of the suite: a fixed set of seeds. By hand, more and longer:
//   test_controller --gtest_filter='Simulation.*' --lang [N]   N seeds (200) of 56 days
//   test_controller --gtest_filter='Simulation.*' --saat S [--tage D]   replays one run
struct Laeufe {
    std::vector<quint64> saaten;
    int tage = 7;
};

Laeufe laeufe()
{
    Laeufe l;
    for (quint64 saat = 1; saat <= 6; ++saat)
        l.saaten.push_back(saat);
    const QStringList argumente = QCoreApplication::arguments();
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
        for (qint64 saat = 1; saat <= (*lang > 0 ? *lang : 200); ++saat)
            l.saaten.push_back(quint64(1000 + saat));
    }
    if (const auto saat = wert(QStringLiteral("--saat")))
        l.saaten = {quint64(*saat)};
    if (const auto tage = wert(QStringLiteral("--tage")); tage && *tage > 0)
        l.tage = int(*tage);
    return l;
}

TEST(Simulation, WochenImLebenDesAgentenNachDenRegeln)
{
    const Laeufe l = laeufe();
    Simulationsbericht summe;
    for (quint64 saat : l.saaten) {
        const Simulationsbericht b = simulieren(saat, l.tage);
        summe.tage += b.tage;
        summe.abgleiche += b.abgleiche;
        summe.ergebnisse += b.ergebnisse;
        summe.mitteilungen += b.mitteilungen;
        EXPECT_TRUE(b.verstoesse.isEmpty())
            << "Saat " << saat << ", " << l.tage << " Tage:\n  "
            << b.verstoesse.join(QStringLiteral("\n  ")).toStdString() << "\nzuletzt im Protokoll:\n  "
            << b.protokoll.join(QStringLiteral("\n  ")).toStdString()
            << "\nwiederholen: test_controller --gtest_filter='Simulation.*' --saat " << saat << " --tage " << l.tage;
    }
    std::cout << "Simulation: " << l.saaten.size() << " Saaten, " << summe.tage << " Tage, " << summe.abgleiche
              << " Abgleiche, " << summe.ergebnisse << " Ergebnisse nach den Melderegeln und " << summe.mitteilungen
              << " Mitteilungen geprüft\n";
}

}  // namespace
