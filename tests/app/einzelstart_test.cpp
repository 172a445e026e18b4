// The real executable as the user's one agent: beside a running agent a start without
// options re-opens it and ends, the login start ends and changes nothing, image mode
// runs on its own; the end signals end the agent as its quit command does, also while
// a sync still waits for the Cloud.
#include "benannte_faelle.h"
#include "core/konstanten.h"
#include "dateien.h"
#include "echte_prozesse.h"
#include "mitschrift.h"
#include "protokollzeilen.h"
#include "signalfaelle.h"
#include "stummer_bus.h"
#include "test_uhr.h"
#include "testfrist.h"
#include "testserver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using benannt::PrintTo;

class Einzelstart : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's runtime and data folders are private to it (see the test main),
        // and the programs started here inherit them.
        ASSERT_TRUE(umgebung.contains(QStringLiteral("XDG_RUNTIME_DIR")));
        ASSERT_EQ(fremdeRekordbox(), QString());
        umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        cloud.antworte("GET", "/api/status", 200, R"({"ok": true})");
        cloud.antworte("POST", "/api/abgleich", 200, R"({"ergebnis": {"zustand": "abgeglichen"}})");
        const QJsonObject konto{
            {"geraet", "Studio-Mac"}, {"schluessel", "geheim"}, {"server", QJsonArray{cloud.adresse()}}};
        dateiSchreiben(appOrdner() + QStringLiteral("konto.json"), QJsonDocument(konto).toJson());
        protokollLeeren();
    }

    Mitschrift& kistenweg(const QStringList& argumente)
    {
        laeufe.push_back(std::make_unique<Mitschrift>(QStringLiteral(KISTENWEG_PROGRAMM), umgebung, argumente));
        return *laeufe.back();
    }

    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    Testserver cloud;
    std::vector<std::unique_ptr<Mitschrift>> laeufe;
};

TEST_F(Einzelstart, NebenEinemLaufendenAgenten)
{
    Mitschrift agent(QStringLiteral(EINZELPROBE), umgebung, {});
    ASSERT_TRUE(agent.warteAuf("agent"));

    EXPECT_TRUE(kistenweg({QStringLiteral("--hintergrund")}).endetMit(0));
    EXPECT_TRUE(kistenweg({}).endetMit(0));
    // The plain start's re-open is the only one: the login start handed over nothing.
    ASSERT_TRUE(agent.warteAuf("reopen"));
    EXPECT_EQ(agent.zeilen("reopen"), 1);

    // Image mode runs by itself: it syncs and writes its picture.
    QTemporaryDir ablage;
    const QString png = ablage.filePath(QStringLiteral("bild.png"));
    EXPECT_TRUE(kistenweg({QStringLiteral("--bild"), png}).endetMit(0));
    EXPECT_TRUE(QFileInfo::exists(png));
    EXPECT_EQ(agent.zeilen("reopen"), 1);
    EXPECT_TRUE(agent.laeuft());
}

// Where no socket can be had (our own folder is a file, and there is no runtime
// folder), a window start beside the agent tells the user that kistenweg runs already;
// the login start ends without a word.
TEST_F(Einzelstart, OhneSocketSagtDerFensterstartDassKistenwegLaeuft)
{
    umgebung.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    const QString eigener = appOrdner() + QStringLiteral("laufzeit");
    dateiSchreiben(eigener, {});
    Mitschrift& agent = kistenweg({});
    EXPECT_TRUE(warteBis([this] { return !cloud.anfragen("/api/abgleich").empty(); }, 30));

    Mitschrift& fenster = kistenweg({});
    EXPECT_TRUE(fenster.endetMit(0));
    EXPECT_EQ(QString::fromLocal8Bit(fenster.fehlerausgabe()).split(u'\n').filter(QStringLiteral("kistenweg: ")),
              (QStringList{"kistenweg: kistenweg läuft schon.",
                           "kistenweg: Von hier aus lässt sich sein Fenster nicht öffnen: ein Klick auf sein Symbol in "
                           "der Leiste öffnet es."}))
        << fenster.fehlerausgabe().toStdString();
    Mitschrift& anmeldung = kistenweg({QStringLiteral("--hintergrund")});
    EXPECT_TRUE(anmeldung.endetMit(0));
    EXPECT_FALSE(anmeldung.fehlerausgabe().contains("läuft schon"));
    EXPECT_EQ(cloud.anfragen("/api/abgleich").size(), 1u);
    EXPECT_TRUE(agent.laeuft());
    QFile::remove(eigener);
}

// A FIFO in the log's place, with nobody reading it: the agent syncs, is opened again
// by a second start and ends at SIGTERM, all without a log.
TEST_F(Einzelstart, FifoAlsProtokollHaeltDenAgentenNichtAuf)
{
    const QByteArray protokoll = QFile::encodeName(appOrdner() + QStringLiteral("kistenweg.log"));
    ASSERT_EQ(::mkfifo(protokoll.constData(), 0600), 0);

    Mitschrift& agent = kistenweg({});
    EXPECT_TRUE(warteBis([this] { return cloud.anfragen("/api/abgleich").size() == 1; }, 30));
    EXPECT_TRUE(kistenweg({}).endetMit(0));
    EXPECT_TRUE(warteBis([this] { return cloud.anfragen("/api/abgleich").size() == 2; }, 30));

    agent.signal(SIGTERM);
    EXPECT_TRUE(agent.endetMit(0));
    struct stat info {};
    ASSERT_EQ(::stat(protokoll.constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    ::unlink(protokoll.constData());
}

// Session and system bus accept and never answer: the window opens and syncs all the
// same, and the end signal still ends the agent.
TEST_F(Einzelstart, StummeBusseHaltenDasFensterNichtAuf)
{
    StummerBus sitzung;
    StummerBus system;
    ASSERT_FALSE(sitzung.adresse().isEmpty());
    umgebung.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sitzung.adresse());
    umgebung.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), system.adresse());
    Mitschrift& agent = kistenweg({});
    EXPECT_TRUE(warteBis([this] { return !cloud.anfragen("/api/abgleich").empty(); }, 30));
    EXPECT_GT(sitzung.angenommen(), 0);
    agent.signal(SIGTERM);
    EXPECT_TRUE(agent.endetMit(0));
}

// A session bus that answers the first line of the handshake and then hangs: Qt's
// connection waits inside Qt when the agent is told to end, and the end comes all the
// same, without tearing Qt down under that wait.
TEST_F(Einzelstart, EinBusDerMittenImGrussHaengtHaeltDasEndeNichtAuf)
{
    StummerBus sitzung;
    ASSERT_FALSE(sitzung.adresse().isEmpty());
    sitzung.gruessen(StummerBus::Gruss::NurFuerFragen);
    umgebung.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sitzung.adresse());
    umgebung.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/system_bus"));
    Mitschrift& agent = kistenweg({});
    ASSERT_TRUE(warteBis([&] { return sitzung.imGruss() > 0; }, 30));
    agent.signal(SIGTERM);
    EXPECT_TRUE(agent.endetMit(0)) << agent.fehlerausgabe().toStdString();
}

struct Busfall {
    const char* name;
    StummerBus::Gruss gruss;
};

const Busfall busfaelle[] = {
    {"OkUndKeinHallo", StummerBus::Gruss::Ok},
    {"Zufallsbytes", StummerBus::Gruss::Zufall},
    {"EinByteJeSekunde", StummerBus::Gruss::Tropfen},
    {"Abgewiesen", StummerBus::Gruss::Abgewiesen},
    {"AbgeschnitteneZeile", StummerBus::Gruss::Abgeschnitten},
};

class HaengenderBus : public Einzelstart, public ::testing::WithParamInterface<Busfall> {
protected:
    // Milliseconds from the start to the window's first sync and from SIGTERM to the end,
    // then from the login start to its start line and from SIGTERM to the end; -1 for
    // what did not come within a generous bound.
    std::vector<qint64> zeiten()
    {
        std::vector<qint64> gemessen;
        QElapsedTimer uhr;
        const auto messen = [&](const std::function<bool()>& bis) {
            gemessen.push_back(warteBis(bis, 30) ? uhr.elapsed() : -1);
        };
        const auto beenden = [&](Mitschrift& agent) {
            uhr.start();
            agent.signal(SIGTERM);
            messen([&] { return !agent.laeuft(); });
        };
        const size_t vorher = cloud.anfragen("/api/abgleich").size();
        uhr.start();
        Mitschrift& fenster = kistenweg({});
        messen([&] { return cloud.anfragen("/api/abgleich").size() > vorher; });
        beenden(fenster);
        // A start beside an agent that still runs would only hand it its wish.
        if (fenster.laeuft())
            return gemessen;
        protokollLeeren();
        uhr.start();
        Mitschrift& hintergrund = kistenweg({QStringLiteral("--hintergrund")});
        messen([] { return protokolltext().contains(QStringLiteral("gestartet (")); });
        beenden(hintergrund);
        return gemessen;
    }
};

// Session and system bus on a real display answer the first line of the handshake as
// the case says and then hang: the window syncs and the login start logs its start as
// soon as without any bus, give or take a second, and the end signal ends either as
// soon.
TEST_P(HaengenderBus, HaeltAufEinerAnzeigeNichtsAuf)
{
    EigeneAnzeige anzeige(umgebung);
    ASSERT_TRUE(anzeige.bereit(umgebung));
    umgebung.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    umgebung.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/system_bus"));
    const std::vector<qint64> ohneBus = zeiten();
    ASSERT_EQ(ohneBus.size(), 4u);
    ASSERT_EQ(std::count(ohneBus.begin(), ohneBus.end(), -1), 0);

    StummerBus sitzung;
    StummerBus system;
    ASSERT_FALSE(sitzung.adresse().isEmpty());
    sitzung.gruessen(GetParam().gruss);
    system.gruessen(GetParam().gruss);
    umgebung.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sitzung.adresse());
    umgebung.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), system.adresse());
    const std::vector<qint64> haengend = zeiten();
    EXPECT_GT(sitzung.angenommen(), 0);
    EXPECT_GT(system.angenommen(), 0);
    ASSERT_EQ(haengend.size(), 4u) << "das Fenster endet nicht";
    const char* schritte[] = {"Abgleich im Fenster", "Ende des Fensters", "Startzeile im Hintergrund",
                              "Ende im Hintergrund"};
    for (size_t i = 0; i < haengend.size(); ++i) {
        EXPECT_GE(haengend[i], 0) << schritte[i];
        EXPECT_LE(haengend[i], ohneBus[i] + testfristMs(1)) << schritte[i] << ": ohne Bus " << ohneBus[i] << " ms";
    }
}

INSTANTIATE_TEST_SUITE_P(Busse, HaengenderBus, ::testing::ValuesIn(busfaelle), benannt::nachName);

class Endesignal : public Einzelstart, public ::testing::WithParamInterface<Signalfall> {};

// The agent in background mode is opened again by a second start: its window syncs,
// and the Cloud holds that sync. The signal ends the agent all the same.
TEST_P(Endesignal, EndetWieKistenwegBeenden)
{
    cloud.bei("POST", "/api/abgleich", [this](const httplib::Request&, httplib::Response& antwort) {
        cloud.warte(300);
        antwort.status = 503;
    });
    Mitschrift& agent = kistenweg({QStringLiteral("--hintergrund")});
    ASSERT_TRUE(warteBis([] { return protokolltext().contains(QStringLiteral("gestartet (")); }, 30));
    EXPECT_TRUE(kistenweg({}).endetMit(0));
    ASSERT_TRUE(warteBis([this] { return !cloud.anfragen("/api/abgleich").empty(); }, 30));

    agent.signal(GetParam().nummer);
    EXPECT_TRUE(agent.endetMit(0));
    EXPECT_EQ(protokollzeilen().value(protokollzeilen().size() - 1), QStringLiteral("beendet"));
}

INSTANTIATE_TEST_SUITE_P(Signale, Endesignal, ::testing::ValuesIn(signalfaelle), benannt::nachName);

}  // namespace
