// The real executable beside a running agent (the stand-in that takes the place as
// kistenweg does): a start without options re-opens the agent and ends, the login
// start ends and changes nothing, image mode runs on its own.
#include "core/konstanten.h"
#include "dateien.h"
#include "mitschrift.h"
#include "testserver.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Einzelstart, NebenEinemLaufendenAgenten)
{
    // The test's runtime folder is private to it (see the test main), and inherited.
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    ASSERT_TRUE(umgebung.contains(QStringLiteral("XDG_RUNTIME_DIR")));
    umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    Mitschrift agent(QStringLiteral(EINZELPROBE), umgebung, {});
    ASSERT_TRUE(agent.warteAuf("agent"));

    Mitschrift anmeldestart(QStringLiteral(KISTENWEG_PROGRAMM), umgebung, {QStringLiteral("--hintergrund")});
    EXPECT_TRUE(anmeldestart.endetMit(0));
    Mitschrift start(QStringLiteral(KISTENWEG_PROGRAMM), umgebung, {});
    EXPECT_TRUE(start.endetMit(0));
    // The plain start's re-open is the only one: the login start handed over nothing.
    ASSERT_TRUE(agent.warteAuf("reopen"));
    EXPECT_EQ(agent.zeilen("reopen"), 1);

    // Image mode runs by itself: it syncs and writes its picture.
    Testserver cloud;
    cloud.antworte("GET", "/api/status", 200, R"({"ok": true})");
    cloud.antworte("POST", "/api/abgleich", 200, R"({"ergebnis": {"zustand": "abgeglichen"}})");
    const QJsonObject konto{{"geraet", "Studio-Mac"}, {"schluessel", "geheim"}, {"server", QJsonArray{cloud.adresse()}}};
    dateiSchreiben(appOrdner() + QStringLiteral("konto.json"), QJsonDocument(konto).toJson());
    QTemporaryDir ablage;
    const QString png = ablage.filePath(QStringLiteral("bild.png"));
    Mitschrift bild(QStringLiteral(KISTENWEG_PROGRAMM), umgebung, {QStringLiteral("--bild"), png});
    EXPECT_TRUE(bild.endetMit(0));
    EXPECT_TRUE(QFileInfo::exists(png));
    EXPECT_EQ(agent.zeilen("reopen"), 1);
    EXPECT_TRUE(agent.laeuft());
}

}  // namespace
