// The shipped example scenarios load and lead kistenweg to the verdict they are for.
#include "assessment/bewertung.h"
#include "cloud/zentrale.h"
#include "core/konto.h"
#include "entwicklungscloud.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Ends in a slash because the tests append the bare file name.
const QString ordner = QStringLiteral(KISTENWEG_FIXTURES "/../../tools/devcloud/szenarien/");

TEST(MitgelieferteSzenarien, AlleLassenSichLesen)
{
    const QStringList dateien = QDir(ordner).entryList({"*.json"}, QDir::Files);
    // A wrong path also gives an empty list, and the loop below would then check nothing and pass.
    ASSERT_FALSE(dateien.isEmpty()) << ordner.toStdString();
    for (const QString& datei : dateien) {
        auto geladen = Szenario::laden(ordner + datei);
        // The message is only evaluated when the check fails, and then the variant does hold the
        // QString.
        EXPECT_TRUE(std::holds_alternative<Szenario>(geladen)) << std::get<QString>(geladen).toStdString();
    }
}

TEST(MitgelieferteSzenarien, FuehrenZumGemeintenUrteil)
{
    struct Fall {
        const char* datei;
        const char* art;
        const char* titel;
    };
    const Fall faelle[] = {
        {"probebetrieb.json", "warn", "Unterschiede gefunden"}, {"fehler.json", "krit", "Abgleich nicht möglich"},
        {"update.json", "gut", "Bibliothek ist abgeglichen"},   {"beschaeftigt.json", "warn", "Cloud ist beschäftigt"},
        {"angehalten.json", "krit", "Abgleich angehalten"},
    };
    for (const Fall& fall : faelle) {
        auto geladen = Szenario::laden(ordner + fall.datei);
        ASSERT_TRUE(std::holds_alternative<Szenario>(geladen)) << fall.datei;
        // Each case gets a cloud of its own, so nothing carries over from one scenario to the
        // next.
        Entwicklungscloud cloud(std::get<Szenario>(geladen));
        // Does nothing in place of waiting, whatever delay a scenario asks for.
        cloud.verzoegern([](double) {});
        ASSERT_TRUE(cloud.starten(0));
        // Built after the start, because with port 0 the address is settled only then.
        Zentrale zentrale(Konto{"Test", "Mac", "", {cloud.adresse()}});
        const Bewertung b = bewerten(zentrale, Anlass::Hand);
        EXPECT_EQ(wort(b.art), QString::fromUtf8(fall.art)) << fall.datei;
        EXPECT_EQ(b.titel, QString::fromUtf8(fall.titel)) << fall.datei;
        // Checks both directions: update.json must report a new version, and the other four must
        // not.
        EXPECT_EQ(b.neueVersion.has_value(), std::string(fall.datei) == "update.json") << fall.datei;
    }
}

}  // namespace
