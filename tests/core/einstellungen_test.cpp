/*
 * Checks how Einstellungen reads its JSON file on construction and writes it back with
 * speichern(). The fixture supplies a fresh folder and a path in it but creates no file; most
 * tests put something at that path, build an object from it, and judge a save by what then lies on
 * disk. Bad input of whatever kind leads to default values, not to an error. The kill test also
 * needs the helper program named by KISTENWEG_DATEIHELFER, and the last test works in the app
 * folder instead of the fixture's.
 */
#include "core/einstellungen.h"

#include "core/konstanten.h"
#include "dateien.h"
#include "testfrist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <thread>

namespace {

class EinstellungenDatei : public testing::Test {
protected:
    // Must stay declared before datei, whose initialiser asks it for the path. The folder and its
    // content go when the fixture is destroyed after the test.
    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("einstellungen.json"));
};

TEST_F(EinstellungenDatei, LesenNimmtNurPassendeTypen)
{
    struct Fall {
        QByteArray inhalt;
        bool autostart;
        const char* version;
        const char* updateGemeldet;
    };
    // For autostart, true and the number 1 count as on; 0, 2 and the text "true" do not. A value
    // of the wrong type gives the default, an unknown key does not disturb the others, and a list
    // at the root or broken JSON gives defaults throughout.
    const Fall faelle[] = {
        {R"({"autostart": true, "version": "7.0.1", "update_gemeldet": "1.5|2026-03-01"})", true, "7.0.1",
         "1.5|2026-03-01"},
        {R"({"autostart": 1})", true, "", ""},
        {R"({"autostart": 0, "version": "6.8"})", false, "6.8", ""},
        {R"({"autostart": 2})", false, "", ""},
        {R"({"autostart": "true", "version": 7, "update_gemeldet": null})", false, "", ""},
        {R"({"version": "6.8", "anderes": 1})", false, "6.8", ""},
        {R"([{"autostart": true}])", false, "", ""},
        {"kein json", false, "", ""},
        {"", false, "", ""},
    };
    for (const Fall& f : faelle) {
        dateiSchreiben(datei, f.inhalt);
        const Einstellungen e(datei);
        EXPECT_EQ(e.autostart, f.autostart) << f.inhalt.constData();
        EXPECT_EQ(e.version, QString::fromUtf8(f.version)) << f.inhalt.constData();
        EXPECT_EQ(e.updateGemeldet, QString::fromUtf8(f.updateGemeldet)) << f.inhalt.constData();
    }
}

TEST_F(EinstellungenDatei, OhneDateiVorgabenUndNichtsGeschrieben)
{
    const Einstellungen e(datei);
    EXPECT_FALSE(e.autostart);
    EXPECT_TRUE(e.version.isEmpty());
    EXPECT_TRUE(e.updateGemeldet.isEmpty());
    EXPECT_FALSE(QFile::exists(datei));
}

TEST_F(EinstellungenDatei, SpeichernSchreibtGenauDieDreiSchluesselKompakt)
{
    dateiSchreiben(datei, R"({"autostart": false, "anderes": 1})");
    Einstellungen e(datei);
    e.autostart = true;
    e.version = QStringLiteral("7.0.1 „neu“");
    e.updateGemeldet = QStringLiteral("1.5|2026-03-01");
    // The comparison below is on raw text, so it also fixes the key order: update_gemeldet comes
    // before version although it is set later here, because QJsonObject keeps its keys sorted.
    e.speichern();

    // The extra key is gone; no blank or line feed outside the values.
    EXPECT_EQ(QString::fromUtf8(dateiLesen(datei)),
              QStringLiteral(R"({"autostart":true,"update_gemeldet":"1.5|2026-03-01","version":"7.0.1 „neu“"})"));

    const Einstellungen wieder(datei);
    EXPECT_TRUE(wieder.autostart);
    EXPECT_EQ(wieder.version, QStringLiteral("7.0.1 „neu“"));
    EXPECT_EQ(wieder.updateGemeldet, QStringLiteral("1.5|2026-03-01"));
}

TEST_F(EinstellungenDatei, KaputteDateiWirdBeimSpeichernErsetzt)
{
    dateiSchreiben(datei, "{kaputt");
    Einstellungen e(datei);
    e.speichern();
    const QJsonObject objekt = QJsonDocument::fromJson(dateiLesen(datei)).object();
    // The broken file counted as no settings, so the save writes the three defaults. The extra
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(objekt, (QJsonObject{{"autostart", false}, {"version", ""}, {"update_gemeldet", ""}}));
}

TEST_F(EinstellungenDatei, SpeichernInFehlendenOrdnerScheitertStill)
{
    Einstellungen e(ordner.filePath(QStringLiteral("fehlt/einstellungen.json")));
    e.speichern();
    EXPECT_FALSE(QFile::exists(ordner.filePath(QStringLiteral("fehlt"))));
}

// Nothing but a regular file of at most 1 MiB is read; a FIFO must not block the start.
TEST_F(EinstellungenDatei, NurGewoehnlicheDateienBegrenzt)
{
    // The text value of x stays open here. UeberEinMiB fills it with 1 MiB of blanks and closes
    // it, which makes valid JSON above the limit: if it were read, autostart would be true, so the
    // defaults show that the size was the reason.
    const QByteArray gueltig = R"({"autostart": true, "version": "7.0.1", "x": ")";
    const std::pair<const char*, std::function<void()>> faelle[] = {
        {"Ordner", [&] { ASSERT_TRUE(QDir().mkpath(datei)); }},
        {"Fifo", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(datei).constData(), 0600), 0); }},
        {"DevZero", [&] { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), datei)); }},
        {"UeberEinMiB", [&] { dateiSchreiben(datei, gueltig + QByteArray(1024 * 1024, ' ') + "\"}"); }},
    };
    for (const auto& [name, anlegen] : faelle) {
        // Every case needs a free place at datei. removeRecursively() clears the folder of the
        // first case, remove() the FIFO or the link of the later ones; removing the link leaves
        // /dev/zero alone.
        QDir(datei).removeRecursively();
        QFile::remove(datei);
        anlegen();
        const Einstellungen e(datei);
        EXPECT_FALSE(e.autostart) << name;
        EXPECT_TRUE(e.version.isEmpty()) << name;
    }
}

// A save killed between writing its temporary file and moving it into place leaves
// the temporary file; the next save removes exactly such files of ours.
TEST_F(EinstellungenDatei, SpeichernRaeumtLiegengebliebeneAuf)
{
    // A leftover is the file name, a dot and six letters or digits. Among the foreign names, bak
    // has three characters, OpDpcTx seven, ab-123 a hyphen, and andere.json.OpDpcT belongs to
    // another file.
    const QStringList unsere{QStringLiteral("einstellungen.json.OpDpcT"), QStringLiteral("einstellungen.json.abc123")};
    const QStringList fremde{QStringLiteral("einstellungen.json.bak"), QStringLiteral("einstellungen.json.OpDpcTx"),
                             QStringLiteral("andere.json.OpDpcT"), QStringLiteral("einstellungen.json.ab-123")};
    for (const QString& name : unsere + fremde)
        dateiSchreiben(ordner.filePath(name), "{");
    // A folder or a symlink of the same pattern is not ours either.
    ASSERT_TRUE(QDir().mkpath(ordner.filePath(QStringLiteral("einstellungen.json.Ordner"))));
    // Ordner and Verwei have six letters each, so the name alone would match; only the kind of
    // entry can spare them.
    ASSERT_TRUE(QFile::link(ordner.filePath(QStringLiteral("einstellungen.json.bak")),
                            ordner.filePath(QStringLiteral("einstellungen.json.Verwei"))));

    Einstellungen(datei).speichern();

    for (const QString& name : unsere)
        EXPECT_FALSE(QFileInfo::exists(ordner.filePath(name))) << name.toStdString();
    // exists() follows a link to its target while isSymLink() looks at the entry itself, so the
    // link counts as present even if its target were gone.
    for (const QString& name :
         fremde + QStringList{QStringLiteral("einstellungen.json.Ordner"), QStringLiteral("einstellungen.json.Verwei")})
        EXPECT_TRUE(QFileInfo(ordner.filePath(name)).exists() || QFileInfo(ordner.filePath(name)).isSymLink())
            << name.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(dateiLesen(datei)).object().value("version"), QJsonValue(""));
}

// A child saves without pause and is killed with SIGKILL at a random moment, 200 times:
// the file is always whole, in the old or the new state, and the next save leaves no
// temporary file behind.
TEST_F(EinstellungenDatei, AbbruchDurchKillHinterlaesstGueltigeDatei)
{
    // The file must equal one of these two as a whole; a mixture such as autostart true with
    // version "alt" fails the round.
    const QJsonObject alt{{"autostart", false}, {"version", "alt"}, {"update_gemeldet", ""}};
    const QJsonObject neu{{"autostart", true}, {"version", "neu"}, {"update_gemeldet", ""}};
    // The delays of a failing run are named by their seed, in the output and the failure.
    const unsigned saat = std::random_device{}();
    std::printf("Saat der Abbrüche: %u\n", saat);
    RecordProperty("saat", std::to_string(saat));
    SCOPED_TRACE("Saat der Abbrüche: " + std::to_string(saat));
    std::mt19937 zufall(saat);
    // In microseconds, so the kill comes up to 3 ms after the child's first output.
    std::uniform_int_distribution<int> verzoegerung(0, 3000);
    int liegengeblieben = 0;
    for (int runde = 0; runde < 200; ++runde) {
        QProcess kind;
        kind.start(QStringLiteral(KISTENWEG_DATEIHELFER), {QStringLiteral("speichern"), datei});
        // Waiting for the first output keeps the child's start-up time out of the random delay.
        ASSERT_TRUE(kind.waitForReadyRead(testfristMs(60))) << runde;
        // Not a synchronisation: only where in its save loop the child is hit.
        std::this_thread::sleep_for(std::chrono::microseconds(verzoegerung(zufall)));
        ::kill(pid_t(kind.processId()), SIGKILL);
        ASSERT_TRUE(kind.waitForFinished(testfristMs(60))) << runde;
        // CrashExit shows that the signal ended the child. One that had quit by itself would
        // report NormalExit, and the round would say nothing about an interrupted save.
        ASSERT_EQ(kind.exitStatus(), QProcess::CrashExit) << runde;

        QJsonParseError fehler;
        const QJsonDocument dokument = QJsonDocument::fromJson(dateiLesen(datei), &fehler);
        ASSERT_EQ(fehler.error, QJsonParseError::NoError) << runde;
        ASSERT_TRUE(dokument.object() == alt || dokument.object() == neu) << runde;
        // Counts the temporary files present after each round, so one that survives several rounds
        // is counted several times. The sum is only recorded and not checked, because timing
        // decides whether a kill leaves a file at all.
        liegengeblieben += int(QDir(ordner.path()).entryList({QStringLiteral("einstellungen.json.*")}).size());
    }
    RecordProperty("liegengeblieben", liegengeblieben);

    Einstellungen(datei).speichern();
    // Hidden and System bring dot files and special entries into the list too, so a leftover is
    // noticed whatever its name or kind.
    EXPECT_EQ(QDir(ordner.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("einstellungen.json")});
}

// The app folder outlives the test. Removing the file first lets the object start from defaults;
// removing it at the end cleans up and also proves that speichern() wrote to exactly this path.
TEST(Einstellungen, OhneArgumentImAppOrdner)
{
    const QString datei = appOrdner() + QStringLiteral("einstellungen.json");
    QFile::remove(datei);
    Einstellungen e;
    e.version = QStringLiteral("6.8");
    e.speichern();
    EXPECT_EQ(Einstellungen().version, QStringLiteral("6.8"));
    EXPECT_TRUE(QFile::remove(datei));
}

}  // namespace
