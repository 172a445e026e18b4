// One agent per user, with real processes: stand-in agents (einzelprobe) that take the
// place as kistenweg does, in a runtime folder of the test's own.
#include "benannte_faelle.h"
#include "mitschrift.h"
#include "test_uhr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

using benannt::PrintTo;

class Einzelinstanz : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(laufzeit.isValid());
        ASSERT_TRUE(temp.isValid());
        umgebung.insert(QStringLiteral("XDG_RUNTIME_DIR"), laufzeit.path());
        umgebung.insert(QStringLiteral("TMPDIR"), temp.path());
    }

    Mitschrift& starten(const QStringList& argumente = {})
    {
        probes.push_back(std::make_unique<Mitschrift>(QStringLiteral(EINZELPROBE), umgebung, argumente));
        return *probes.back();
    }
    Mitschrift& agent()
    {
        Mitschrift& a = starten();
        EXPECT_TRUE(a.warteAuf("agent"));
        return a;
    }

    QTemporaryDir laufzeit;  // private to us, as a session makes it
    QTemporaryDir temp;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    std::vector<std::unique_ptr<Mitschrift>> probes;
};

TEST_F(Einzelinstanz, EinZweiterStartOeffnetWiederUndEndet)
{
    Mitschrift& erster = agent();
    Mitschrift& zweiter = starten();
    EXPECT_TRUE(zweiter.endetMit(0));
    EXPECT_TRUE(erster.warteAuf("reopen"));
    EXPECT_EQ(zweiter.zeilen("agent"), 0);
    EXPECT_TRUE(erster.laeuft());
}

TEST_F(Einzelinstanz, EinZweiterHintergrundstartAendertNichts)
{
    Mitschrift& erster = agent();
    EXPECT_TRUE(starten({QStringLiteral("--hintergrund")}).endetMit(0));
    // A plain start after it: its re-open is the first and only one.
    EXPECT_TRUE(starten().endetMit(0));
    ASSERT_TRUE(erster.warteAuf("reopen"));
    EXPECT_EQ(erster.zeilen("reopen"), 1);
}

TEST_F(Einzelinstanz, DenSocketEinesAbgestuerztenUebernimmtDerNaechste)
{
    Mitschrift& abgestuerzt = agent();
    abgestuerzt.signal(SIGKILL);
    ASSERT_TRUE(warteBis([&] { return !abgestuerzt.laeuft(); }));
    ASSERT_TRUE(QFileInfo::exists(laufzeit.filePath(QStringLiteral("kistenweg.sock"))));

    Mitschrift& neuer = agent();
    EXPECT_TRUE(starten().endetMit(0));
    EXPECT_TRUE(neuer.warteAuf("reopen"));
}

TEST_F(Einzelinstanz, VonStartsImSelbenMomentBleibtGenauEinAgent)
{
    constexpr int zugleich = 4;
    for (int runde = 0; runde < 10; ++runde) {
        probes.clear();
        for (int i = 0; i < zugleich; ++i)
            starten(i % 2 ? QStringList{QStringLiteral("--hintergrund")} : QStringList{});
        int agenten = 0;
        int beendet = 0;
        ASSERT_TRUE(warteBis(
            [&] {
                agenten = 0;
                beendet = 0;
                for (const auto& p : probes) {
                    agenten += p->zeilen("agent");
                    beendet += !p->laeuft();
                }
                return agenten + beendet >= zugleich;
            },
            30))
            << "Runde " << runde;
        EXPECT_EQ(agenten, 1) << "Runde " << runde;
        for (const auto& p : probes) {
            if (p->zeilen("agent") == 0) {
                EXPECT_TRUE(p->endetMit(0)) << "Runde " << runde;
            }
        }
    }
}

struct Signalfall {
    const char* name;
    int nummer;
};

const Signalfall signalfaelle[] = {{"Term", SIGTERM}, {"Int", SIGINT}, {"Hup", SIGHUP}};

class Endesignal : public Einzelinstanz, public ::testing::WithParamInterface<Signalfall> {};

TEST_P(Endesignal, EndetWieDerEigeneBefehl)
{
    Mitschrift& a = agent();
    a.signal(GetParam().nummer);
    EXPECT_TRUE(a.warteAuf("beendet"));
    EXPECT_TRUE(a.endetMit(0));
}

INSTANTIATE_TEST_SUITE_P(Signale, Endesignal, ::testing::ValuesIn(signalfaelle), benannt::nachName);

TEST_F(Einzelinstanz, ZusammenAngekommeneEndesignaleEndenEinmal)
{
    Mitschrift& a = agent();
    // Held while stopped, both arrive together when it goes on.
    a.signal(SIGSTOP);
    a.signal(SIGTERM);
    a.signal(SIGHUP);
    a.signal(SIGCONT);
    EXPECT_TRUE(a.endetMit(0));
    EXPECT_EQ(a.zeilen("beendet"), 1);
}

struct Ortsfall {
    const char* name;
    bool laufzeitGesetzt;
    bool laufzeitPrivat;
    bool imLaufzeitordner;  // else in a private folder of our own in TMPDIR
};

const Ortsfall ortsfaelle[] = {
    {"Laufzeitordner", true, true, true},
    {"OhneLaufzeitordner", false, false, false},
    {"LaufzeitordnerFuerAlle", true, false, false},
};

class Ort : public Einzelinstanz, public ::testing::WithParamInterface<Ortsfall> {};

TEST_P(Ort, SocketLiegtNurInEinemPrivatenOrdner)
{
    if (!GetParam().laufzeitGesetzt)
        umgebung.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    if (!GetParam().laufzeitPrivat) {
        ASSERT_TRUE(QFile::setPermissions(laufzeit.path(), QFile::permissions(laufzeit.path()) | QFile::ReadOther
                                                               | QFile::WriteOther | QFile::ExeOther));
    }
    Mitschrift& erster = agent();
    const QString eigener = temp.filePath(QStringLiteral("kistenweg-") + QString::number(geteuid()));
    const QString ordner = GetParam().imLaufzeitordner ? laufzeit.path() : eigener;
    EXPECT_TRUE(QFileInfo::exists(ordner + QStringLiteral("/kistenweg.sock")));
    EXPECT_EQ(QFileInfo::exists(laufzeit.filePath(QStringLiteral("kistenweg.sock"))), GetParam().imLaufzeitordner);
    if (!GetParam().imLaufzeitordner) {
        EXPECT_EQ(QFile::permissions(eigener)
                      & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther | QFile::ReadGroup | QFile::WriteGroup
                         | QFile::ExeGroup),
                  QFile::Permissions());
    }
    // A second start finds the agent there.
    EXPECT_TRUE(starten().endetMit(0));
    EXPECT_TRUE(erster.warteAuf("reopen"));
}

INSTANTIATE_TEST_SUITE_P(Orte, Ort, ::testing::ValuesIn(ortsfaelle), benannt::nachName);

}  // namespace
