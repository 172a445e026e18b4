/*
 * Tests the view of real processes and the starting of programs on Linux. The first tests run
 * copies of a program under chosen names and bundle paths and compare what LinuxSystem and
 * Rekordbox report about them. The BundleStart tests start small scripts, whose marker file proves
 * that they ran and tells their working folder and process id. These programs run detached, so the
 * tests wait for files and /proc entries with a deadline. A start that succeeds answers with an
 * empty text, a failed one with the reason.
 */
#include "dateien.h"
#include "echte_prozesse.h"
#include "platform/linux/desktop/linux_system.h"
#include "platform/linux/prozesse.h"
#include "rekordbox/rekordbox.h"
#include "testbundle.h"
#include "testfrist.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// One test on purpose: the process names are visible machine-wide and ctest -j runs
// every test in its own process, so no other test may start these names meanwhile.
TEST_F(EchteProzesse, ZaehlenUndErkennenRekordbox)
{
    LinuxSystem system;
    const QString agent = kopie("rekordboxAgent");
    // Begins with the searched name, so a match by prefix would count it as rekordbox.
    const QString fremd = kopie("rekordboxX");
    // Two of them, so that a real count is tested and not just whether the name is there.
    starten(agent);
    starten(agent);
    starten(fremd);

    EXPECT_EQ(system.anzahl("rekordboxAgent"), 2);
    EXPECT_EQ(system.anzahl("rekordbox"), 0) << "rekordboxX darf nicht als rekordbox zählen";
    EXPECT_EQ(system.anzahl("rekordboxX"), 1);
    EXPECT_TRUE(Rekordbox::laeuft(system));
    EXPECT_FALSE(Rekordbox::hauptLaeuft(system));
    EXPECT_FALSE(Rekordbox::offen(system)) << "nur der Agent läuft";

    // This copy counts in both ways: by its process name and by the bundle its path lies in.
    const QString haupt = kopie("rekordbox.app/Contents/MacOS/rekordbox");
    QProcess& app = starten(haupt);
    // The kernel reports the program of a process with symbolic links resolved, so the expected
    // path must be resolved too.
    const QString bundle = QFileInfo(ordner.path() + "/rekordbox.app").canonicalFilePath();

    EXPECT_EQ(system.anzahl("rekordbox"), 1);
    EXPECT_TRUE(Rekordbox::hauptLaeuft(system));
    // The filter below keeps paths under the temporary folder, so other bundles running on the
    // machine do not disturb the comparison.
    const QStringList orte = system.programmOrte();
    // Of our processes only the one inside a bundle is listed, by its bundle.
    EXPECT_EQ(orte.filter(QFileInfo(ordner.path()).canonicalFilePath()), QStringList{bundle});
    EXPECT_TRUE(Rekordbox::offen(system));

    app.kill();
    // Waiting also reaps the process. Without it the ended program could stay as a zombie under
    // its name and still be counted below.
    app.waitForFinished();
    EXPECT_FALSE(Rekordbox::offen(system));
    EXPECT_EQ(system.anzahl("rekordbox"), 0);
}

TEST_F(EchteProzesse, GeloeschtesProgrammBehaeltSeinBundle)
{
    const QString programm = kopie("Weg.app/Contents/MacOS/weg");
    starten(programm);
    // The process runs on without its file, but the kernel then adds " (deleted)" to the target of
    // its exe link. The bundle must be recognised despite that.
    ASSERT_TRUE(QFile::remove(programm));

    const QString bundle = QFileInfo(ordner.path()).canonicalFilePath() + "/Weg.app";
    EXPECT_TRUE(LinuxSystem().programmOrte().contains(bundle));
}

// A library belongs to one user: another user's rekordbox, open as an application or
// saving in its agent, holds up none of this user's syncs.
TEST_F(EchteProzesse, RekordboxEinesAnderenBenutzersZaehltNicht)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "nur als root lässt sich ein Prozess eines anderen Benutzers starten";
    // The checks below expect no rekordbox at all, so one that is already there has to end the
    // test here.
    ASSERT_EQ(fremdeRekordbox(), QString());
    // The main program in its bundle and the agent, both under user id 65534 while the test runs
    // as 0. Without the user check they would make each answer below true.
    startenAls(65534, kopie("rekordbox.app/Contents/MacOS/rekordbox"));
    startenAls(65534, kopie("rekordboxAgent"));
    LinuxSystem system;

    EXPECT_FALSE(system.programmOrte().contains(QFileInfo(ordner.path()).canonicalFilePath() + "/rekordbox.app"));
    EXPECT_FALSE(Rekordbox::offen(system));
    EXPECT_FALSE(Rekordbox::hauptLaeuft(system));
    EXPECT_FALSE(Rekordbox::laeuft(system));
    // The combined answer must agree with the single calls above.
    const Rekordbox::Lage lage = Rekordbox::lage(system);
    EXPECT_FALSE(lage.offen);
    EXPECT_FALSE(lage.laeuft);
}

// Bundles whose program is a small script that leaves a marker with its working folder
// and its process id, then does `danach`.
class BundleStart : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ordner.isValid()); }

    QString skript(const QString& pfad, QFileDevice::Permissions rechte, const QByteArray& danach = {})
    {
        // All scripts of one test share this marker, so a test that starts several must remove it
        // in between.
        const QString marke = ordner.path() + "/marke";
        // The marker is written under another name and then renamed within the same folder, so a
        // waiting test finds it complete or not at all. `danach` begins after that, so the marker
        // does not prove that it has finished.
        dateiSchreiben(
            pfad,
            ("#!/bin/sh\n{ pwd; echo $$; } > '" + marke + ".neu' && mv '" + marke + ".neu' '" + marke + "'\n").toUtf8()
                + danach);
        // An expectation and not an assertion, because a fatal assertion cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(QFile::setPermissions(pfad, rechte));
        return marke;
    }

    // The script runs detached, outside our control: the only wait is for its file.
    static QList<QByteArray> warteAuf(const QString& datei)
    {
        const QDeadlineTimer frist(testfristMs(10));
        while (!QFile::exists(datei) && !frist.hasExpired())
            QThread::msleep(5);
        // Entry 0 is the working folder, entry 1 the process id. Callers read them with value(),
        // so a missing line becomes an empty text, or process id 0.
        return dateiLesen(datei).trimmed().split('\n');
    }

    // An ended child stays in /proc as a zombie until its parent, this test process,
    // has waited for it.
    static bool verschwindet(pid_t pid)
    {
        const QString eintrag = QStringLiteral("/proc/%1").arg(pid);
        const QDeadlineTimer frist(testfristMs(10));
        while (QFileInfo::exists(eintrag) && !frist.hasExpired())
            QThread::msleep(5);
        // Looks once more instead of judging by the deadline, since the process may have gone
        // during the last sleep.
        return !QFileInfo::exists(eintrag);
    }

    static constexpr QFileDevice::Permissions ausfuehrbar =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QTemporaryDir ordner;
};

TEST_F(BundleStart, StartetDasProgrammImMacOSOrdner)
{
    // The plist entry wins when it names a program: "starter" differs from the bundle name in its
    // case. Without a plist, or with an empty entry, the bundle name without .app is used, so
    // Leer.app runs Leer.
    const struct {
        const char* bundle;
        const char* eintrag;  // CFBundleExecutable; nullptr: no Info.plist
        const char* programm;
    } faelle[] = {{"Starter.app", "starter", "starter"},
                  {"Werkzeug.app", nullptr, "Werkzeug"},
                  {"Leer.app", "", "Leer"},
                  // A name from the bundle must not lead out of Contents/MacOS.
                  {"Ausbruch.app", "../../../Ausbruch.app/Contents/MacOS/Ausbruch", "Ausbruch"}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.bundle);
        const QString bundle = ordner.path() + QLatin1Char('/') + fall.bundle;
        if (fall.eintrag)
            dateiSchreiben(bundle + "/Contents/Info.plist",
                           infoPlist({{"CFBundleExecutable", QString::fromUtf8(fall.eintrag)}}, PlistForm::Binaer));
        const QString marke = skript(bundle + "/Contents/MacOS/" + fall.programm, ausfuehrbar);

        EXPECT_EQ(Prozesse::bundleStarten(bundle), QString());
        EXPECT_EQ(warteAuf(marke).value(0), QFileInfo(bundle + "/Contents/MacOS").canonicalFilePath().toUtf8());
        // A marker left here would end the next wait at once, with the folder of the previous
        // bundle.
        QFile::remove(marke);
    }
}

// What the agent set up for itself stays with it: an ignored signal (a shell clears
// blocked ones itself), its session, its input. The ended program leaves nothing behind.
TEST_F(BundleStart, ProgrammLaeuftLosgeloestUndWirdAbgeholt)
{
    const QString bundle = ordner.path() + "/Dauer.app";
    // exec keeps the process id, so the id in the marker is that of the sleep the signals below
    // are meant for.
    const QString marke = skript(bundle + "/Contents/MacOS/Dauer", ausfuehrbar, "exec sleep 600\n");
    // An ignored signal stays ignored across exec, so the program would inherit this setting
    // unless the start resets it.
    struct sigaction ignorieren {};
    struct sigaction alt {};
    ignorieren.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGHUP, &ignorieren, &alt), 0);
    const QString fehler = Prozesse::bundleStarten(bundle);
    // Restored before the result is checked, so a failed start does not leave the test process
    // ignoring SIGHUP.
    sigaction(SIGHUP, &alt, nullptr);
    ASSERT_EQ(fehler, QString());

    const pid_t pid = warteAuf(marke).value(1).toInt();
    // Also guards the kill below: process id 0 would send the signal to the test's own process
    // group.
    ASSERT_GT(pid, 0);
    // The leader of a session has its own process id as the session id.
    EXPECT_EQ(getsid(pid), pid) << "eine eigene Sitzung";
    EXPECT_NE(getsid(pid), getsid(0));
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    EXPECT_EQ(QFileInfo(proc + "/fd/0").symLinkTarget(), QStringLiteral("/dev/null"));
    const QByteArray status = dateiLesen(proc + "/status");
    const qsizetype ignoriert = status.indexOf("\nSigIgn:\t");
    ASSERT_GE(ignoriert, 0);
    // The label with its line break and tab is 9 characters long, followed by 16 hex digits.
    // Signal n is bit n - 1, so SIGHUP, which is 1, is the lowest bit and must be 0.
    EXPECT_EQ(status.mid(ignoriert + 9, 16).toULongLong(nullptr, 16) & (1ULL << (SIGHUP - 1)), 0U);

    ASSERT_EQ(kill(pid, SIGTERM), 0);
    const bool weg = verschwindet(pid);
    EXPECT_TRUE(weg) << "das beendete Programm bleibt als Zombie stehen";
    // The program is detached and would otherwise sleep on for up to ten minutes after the test.
    if (!weg)
        kill(pid, SIGKILL);
}

TEST_F(BundleStart, AdresseGehtAlsEinArgumentAnXdgOpen)
{
    const QString aufrufe = ordner.path() + "/aufrufe";
    // Records the number of arguments and then each on its own line. Appending makes a second call
    // visible as extra lines.
    const QString marke = skript(ordner.path() + "/bin/xdg-open", ausfuehrbar,
                                 ("printf '%s\\n' \"$#\" \"$@\" >> '" + aufrufe + "'\n").toUtf8());
    const QByteArray pfadVorher = qgetenv("PATH");
    // The folder goes in front, so this script is found before an installed xdg-open.
    qputenv("PATH", QFile::encodeName(ordner.path() + "/bin") + ':' + pfadVorher);
    // Text a shell would split or run; as an argument it stays text.
    const QString adresse = QStringLiteral("https://beispiel.example/a%20b;c?x=1&y=$(touch%20boese)#teil");
    LinuxSystem system;
    // Would reach xdg-open as an option. It must start nothing, so the record at the end holds the
    // second call alone.
    system.adresseOeffnen(QUrl(QStringLiteral("--help")));
    system.adresseOeffnen(QUrl(adresse, QUrl::StrictMode));
    qputenv("PATH", pfadVorher);

    const pid_t pid = warteAuf(marke).value(1).toInt();
    ASSERT_GT(pid, 0);
    // The script writes its record after the marker, so the record is complete only once the
    // process has gone.
    EXPECT_TRUE(verschwindet(pid)) << "das beendete xdg-open bleibt als Zombie stehen";
    EXPECT_EQ(dateiLesen(aufrufe), "1\n" + adresse.toUtf8() + "\n");
}

TEST_F(BundleStart, FehlenderInterpreterNenntDenGrundDesSystems)
{
    const QString bundle = ordner.path() + "/Skript.app";
    const QString programm = bundle + "/Contents/MacOS/Skript";
    // The file exists and is executable, yet the kernel answers ENOENT because the interpreter is
    // missing. The system's own text is expected, not the message that the program file is
    // missing.
    dateiSchreiben(programm, "#!/gibt/es/nicht\n");
    ASSERT_TRUE(QFile::setPermissions(programm, ausfuehrbar));

    EXPECT_EQ(Prozesse::bundleStarten(bundle), qt_error_string(ENOENT));
}

TEST_F(BundleStart, FehlendesProgrammNenntDieDatei)
{
    const QString bundle = ordner.path() + "/rekordbox.app";
    dateiSchreiben(bundle + "/Contents/Info.plist", infoPlist({{"CFBundleExecutable", "rekordbox"}}, PlistForm::Xml));
    // Everything but the program exists, so the message must name the full path of that file.
    ASSERT_TRUE(QDir().mkpath(bundle + "/Contents/MacOS"));

    EXPECT_EQ(Prozesse::bundleStarten(bundle),
              QStringLiteral("Die Datei „") + bundle + QStringLiteral("/Contents/MacOS/rekordbox“ fehlt."));
}

TEST_F(BundleStart, NichtAusfuehrbarNenntDenGrund)
{
    const QString bundle = ordner.path() + "/Gesperrt.app";
    // Without any execute bit the kernel refuses to run a file even for root, so the test holds
    // for every user.
    const QString marke = skript(bundle + "/Contents/MacOS/Gesperrt", QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    EXPECT_EQ(Prozesse::bundleStarten(bundle), QStringLiteral("Die Datei „") + bundle
                                                   + QStringLiteral("/Contents/MacOS/Gesperrt“ ist nicht ausführbar."));
    EXPECT_FALSE(QFile::exists(marke));
}

TEST_F(BundleStart, LinuxSystemMeldetSpaeterAufDemHauptfaden)
{
    LinuxSystem system;
    QStringList antworten;
    system.programmStarten(ordner.path() + "/Fehlt.app", [&](const QString& fehler) { antworten << fehler; });
    EXPECT_TRUE(antworten.isEmpty()) << "die Antwort kommt nicht aus dem Aufruf selbst";

    // One round of the event loop must deliver the answer, and exactly once.
    QCoreApplication::processEvents();
    ASSERT_EQ(antworten.size(), 1);
    EXPECT_TRUE(antworten[0].startsWith(QStringLiteral("Die Datei „"))) << antworten[0].toStdString();
}

}  // namespace
