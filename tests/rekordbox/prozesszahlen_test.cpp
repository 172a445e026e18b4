// Process counts from /proc against real processes: the same numbers as pgrep -x, each
// answer to its own name, nothing left open.
#include "benannte_faelle.h"
#include "echte_prozesse.h"
#include "platform/linux/desktop/linux_system.h"
#include "platform/linux/prozesse.h"
#include "testfrist.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using benannt::PrintTo;

// The count of real pgrep -x -u for `name` and our user.
int pgrepZahl(const QString& name)
{
    QProcess pgrep;
    pgrep.start(QStringLiteral("/usr/bin/pgrep"),
                {QStringLiteral("-x"), QStringLiteral("-u"), QString::number(geteuid()), name});
    pgrep.setStandardErrorFile(QProcess::nullDevice());
    EXPECT_TRUE(pgrep.waitForFinished(testfristMs(30)));
    return static_cast<int>(QString::fromLatin1(pgrep.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).size());
}

struct Namensfall {
    const char* name;
    const char* gesucht;
    int eigene;  // how many of our processes below carry it
};

// Started below: rekordbox, rekordboxAgent, rekordboxX and rekordboxAgentHelfer, whose
// name the kernel cuts to its first 15 bytes; as root each once more as another user,
// who never counts.
const Namensfall namensfaelle[] = {
    {"Genau", "rekordbox", 1},
    {"Agent", "rekordboxAgent", 1},
    {"NurDerAnfangGleich", "rekordboxX", 1},
    {"Praefix", "rekordbo", 0},
    {"Teilwort", "ekordbox", 0},
    {"Gekuerzt", "rekordboxAgentH", 1},
    {"LaengerAls15", "rekordboxAgentHelfer", 0},
    {"Leer", "", 0},
};

class WiePgrep : public EchteProzesse, public ::testing::WithParamInterface<Namensfall> {};

TEST_P(WiePgrep, ZaehltJedenNamenWiePgrepX)
{
    ASSERT_EQ(fremdeRekordbox(), QString());
    for (const char* name : {"rekordbox", "rekordboxAgent", "rekordboxX", "rekordboxAgentHelfer"}) {
        const QString programm = kopie(QString::fromLatin1(name));
        starten(programm);
        if (geteuid() == 0)
            startenAls(65534, programm);
    }

    const QString gesucht = QString::fromLatin1(GetParam().gesucht);
    LinuxSystem system;
    EXPECT_EQ(system.anzahl(gesucht), GetParam().eigene);
    if (!gesucht.isEmpty()) {
        EXPECT_EQ(system.anzahl(gesucht), pgrepZahl(gesucht));
    }
}

INSTANTIATE_TEST_SUITE_P(Namen, WiePgrep, ::testing::ValuesIn(namensfaelle), benannt::nachName);

// Real processes under names of their own: copies of sleep named after this test
// process, so no other test running at the same time can count them.
class Prozesszahlen : public EchteProzesse {
protected:
    static QString name(char zeichen) { return QStringLiteral("kwz%1%2").arg(getpid()).arg(QLatin1Char(zeichen)); }

    void mehrmals(const QString& prozessname, int wieOft)
    {
        const QString programm = kopie(prozessname);
        for (int i = 0; i < wieOft; ++i)
            starten(programm);
    }

    // Our open descriptors, from /proc.
    static qsizetype offeneDeskriptoren()
    {
        return QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size();
    }
};

TEST_F(Prozesszahlen, JedeZahlGehoertZuIhremNamen)
{
    mehrmals(name('a'), 2);
    mehrmals(name('c'), 1);
    LinuxSystem system;
    const QStringList namen = {name('a'), name('b'), name('a'), name('c')};

    EXPECT_EQ(system.anzahlen(namen), (QList<int>{2, 0, 2, 1}));
    EXPECT_EQ(system.anzahl(name('a')), 2);
    EXPECT_EQ(system.anzahlen({}), QList<int>{});
}

TEST_F(Prozesszahlen, LaesstNichtsOffen)
{
    mehrmals(name('a'), 1);
    const qsizetype vorher = offeneDeskriptoren();
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(Prozesstabelle().blick({name('a'), name('b')}).zahlen, (QList<int>{1, 0}));
    EXPECT_EQ(offeneDeskriptoren(), vorher);
}

}  // namespace
