// The PID namespace every counting test runs in (kistenweg_pidraum): a rekordbox
// beside the test stays outside, the program keeps its status and signals, and an
// orphan that ended leaves no name behind.
#include "benannte_faelle.h"
#include "echte_prozesse.h"
#include "testfrist.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

using benannt::PrintTo;

struct Lauf {
    QProcess::ExitStatus art = QProcess::NormalExit;
    int status = -1;
    QString ausgabe;
};

Lauf laufen(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programm, argumente);
    Lauf lauf;
    if (!p.waitForFinished(testfristMs(120))) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "endet nicht: " << programm.toStdString();
        return lauf;
    }
    lauf.art = p.exitStatus();
    lauf.status = p.exitCode();
    lauf.ausgabe = QString::fromUtf8(p.readAll());
    return lauf;
}

Lauf imPidraum(const QStringList& befehl)
{
    return laufen(QStringLiteral(KISTENWEG_PIDRAUM), befehl);
}

class Pidraum : public EchteProzesse {
protected:
    void SetUp() override
    {
        EchteProzesse::SetUp();
        const Lauf probe = imPidraum({QStringLiteral("true")});
        if (probe.ausgabe.contains(QStringLiteral("[  SKIPPED ]")))
            GTEST_SKIP() << probe.ausgabe.toStdString();
    }
};

TEST_F(Pidraum, RekordboxDaneben)
{
    starten(kopie(QStringLiteral("rekordbox")));
    starten(kopie(QStringLiteral("rekordboxAgent")));
    const QStringList zaehlende{QCoreApplication::applicationFilePath(),
                                QStringLiteral("--gtest_filter=Namen/WiePgrep.*")};

    // Seen beside them, the two spoil the counts ...
    const Lauf draussen = laufen(zaehlende[0], zaehlende.mid(1));
    EXPECT_NE(draussen.status, 0) << draussen.ausgabe.toStdString();
    // ... and inside they are not there.
    const Lauf drinnen = imPidraum(zaehlende);
    EXPECT_EQ(drinnen.art, QProcess::NormalExit);
    EXPECT_EQ(drinnen.status, 0) << drinnen.ausgabe.toStdString();
    EXPECT_TRUE(drinnen.ausgabe.contains(QStringLiteral("[  PASSED  ]"))) << drinnen.ausgabe.toStdString();
}

struct Befehlsfall {
    const char* name;
    QStringList befehl;
    QProcess::ExitStatus art;
    int status;
    QString ausgabe;  // the whole output, trimmed
};

class PidraumBefehl : public Pidraum, public ::testing::WithParamInterface<Befehlsfall> {};

TEST_P(PidraumBefehl, ReichtDenAusgangWeiter)
{
    const auto& fall = GetParam();
    const Lauf lauf = imPidraum(fall.befehl);
    EXPECT_EQ(lauf.art, fall.art);
    if (fall.art == QProcess::NormalExit) {
        EXPECT_EQ(lauf.status, fall.status);
    }
    EXPECT_EQ(lauf.ausgabe.trimmed(), fall.ausgabe);
}

const QString sh = QStringLiteral("sh");
const QString c = QStringLiteral("-c");

INSTANTIATE_TEST_SUITE_P(
    Faelle, PidraumBefehl,
    ::testing::Values(
        Befehlsfall{"Status", {sh, c, QStringLiteral("exit 3")}, QProcess::NormalExit, 3, {}},
        // ctest names a crash as a crash only if it sees the signal itself.
        Befehlsfall{"Absturz", {sh, c, QStringLiteral("kill -SEGV $$")}, QProcess::CrashExit, 0, {}},
        // The program is the second process of its namespace: the first is the init
        // that reaps orphans.
        Befehlsfall{
            "EigeneProzessnummern", {sh, c, QStringLiteral("echo $$")}, QProcess::NormalExit, 0, QStringLiteral("2")},
        // Only listing the tests needs no namespace: it counts nothing.
        Befehlsfall{"TestlisteOhneNamensraum",
                    {sh, c, QStringLiteral("test $$ != 2 && echo draussen"), sh, QStringLiteral("--gtest_list_tests")},
                    QProcess::NormalExit,
                    0,
                    QStringLiteral("draussen")},
        Befehlsfall{"ProgrammFehlt",
                    {QStringLiteral("/kein/solches/programm")},
                    QProcess::NormalExit,
                    127,
                    QStringLiteral("kistenweg_pidraum: /kein/solches/programm: No such file or directory")}),
    benannt::nachName);

// Where no namespace may be made (no privilege, user namespaces used up), the test says
// so and counts as skipped: ctest takes "[  SKIPPED ]" as that.
TEST_F(Pidraum, OhneNamensraumUebersprungen)
{
    const QString ohneRechte =
        QStringLiteral("echo 0 > /proc/sys/user/max_user_namespaces && exec setpriv --inh-caps=-all "
                       "--bounding-set=-all \"$0\" true");
    const Lauf vorbereitet =
        laufen(QStringLiteral("unshare"),
               {QStringLiteral("--user"), QStringLiteral("--map-root-user"), sh, c, QStringLiteral("exit 0")});
    if (vorbereitet.status != 0)
        GTEST_SKIP() << "keine Benutzer-Namensräume, in denen die Rechte fehlen könnten";
    const Lauf lauf = laufen(QStringLiteral("unshare"), {QStringLiteral("--user"), QStringLiteral("--map-root-user"),
                                                         sh, c, ohneRechte, QStringLiteral(KISTENWEG_PIDRAUM)});
    EXPECT_EQ(lauf.art, QProcess::NormalExit);
    EXPECT_EQ(lauf.status, 0);
    EXPECT_TRUE(lauf.ausgabe.startsWith(QStringLiteral("[  SKIPPED ] kein eigener PID-Namensraum möglich")))
        << lauf.ausgabe.toStdString();
}

// An orphan the test leaves behind ends and is reaped: a process that ended and was
// never waited for keeps its name in /proc and would count as a running rekordbox.
TEST_F(Pidraum, VerwaisteProzesseWerdenAbgeholt)
{
    const QString rekordbox = kopie(QStringLiteral("rekordbox"));
    const Lauf lauf = imPidraum(
        {sh, c, QStringLiteral("(\"$0\" 0.1 &); sleep 1; cat /proc/[0-9]*/comm; cat /proc/[0-9]*/stat | cut -d' ' -f3"),
         rekordbox});
    EXPECT_EQ(lauf.status, 0) << lauf.ausgabe.toStdString();
    EXPECT_FALSE(lauf.ausgabe.contains(QStringLiteral("rekordbox"))) << lauf.ausgabe.toStdString();
    EXPECT_FALSE(lauf.ausgabe.split(u'\n').contains(QStringLiteral("Z"))) << lauf.ausgabe.toStdString();
}

}  // namespace
