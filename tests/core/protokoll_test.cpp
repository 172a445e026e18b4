#include "core/protokoll.h"

#include "benannte_faelle.h"
#include "core/konstanten.h"
#include "dateien.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using benannt::PrintTo;

class Protokoll : public testing::Test {
protected:
    const QString datei = appOrdner() + QStringLiteral("kistenweg.log");
    const QString aelter = datei + QStringLiteral(".1");

    void SetUp() override
    {
        QFile::remove(datei);
        QFile::remove(aelter);
    }
    void TearDown() override { QFile::remove(aelter); }

    // The lines of `ort` (the log unless named), each ended by its line feed.
    QStringList zeilen(const QString& ort = {}) const
    {
        const QString inhalt = QString::fromUtf8(dateiLesen(ort.isEmpty() ? datei : ort));
        EXPECT_TRUE(inhalt.isEmpty() || inhalt.endsWith(u'\n'));
        QStringList liste = inhalt.split(u'\n');
        liste.removeLast();
        return liste;
    }

    // Lines of 1000 bytes with their stamp, numbered from `ab`, until `bytes` are written;
    // gives the next number.
    static int fuellen(int ab, qint64 bytes)
    {
        const QString fuellung(965, u'x');
        int n = ab;
        for (qint64 geschrieben = 0; geschrieben < bytes; geschrieben += 1000)
            protokoll(QStringLiteral("zeile %1 ").arg(n++, 6, 10, QLatin1Char('0')) + fuellung);
        return n;
    }
    // The numbers of the lines fuellen() wrote into `ort`, each line whole.
    QList<int> nummern(const QString& ort) const
    {
        static const QRegularExpression muster(
            QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}  zeile (\\d{6}) x{965}$"));
        QList<int> liste;
        for (const QString& zeile : zeilen(ort)) {
            const auto treffer = muster.match(zeile);
            EXPECT_TRUE(treffer.hasMatch()) << zeile.left(60).toStdString();
            liste << treffer.captured(1).toInt();
        }
        return liste;
    }
};

TEST(AppOrdner, LiegtUnterXdgDatenUndExistiert)
{
    const QString erwartet =
        QDir::cleanPath(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/kistenweg")) + u'/';
    EXPECT_EQ(appOrdner(), erwartet);
    EXPECT_TRUE(QDir(appOrdner()).exists());
}

TEST_F(Protokoll, ZeileAusOrtszeitZweiBlanksUndMeldung)
{
    const QDateTime vorher = QDateTime::currentDateTime().addSecs(-1);
    protokoll(QStringLiteral("Startprüfung: „rekordbox 7“ – läuft · ok"));
    const QDateTime nachher = QDateTime::currentDateTime().addSecs(1);

    const QStringList liste = zeilen();
    ASSERT_EQ(liste.size(), 1);
    const QRegularExpression muster(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2})  (.*)$"));
    const auto treffer = muster.match(liste[0]);
    ASSERT_TRUE(treffer.hasMatch()) << liste[0].toStdString();
    EXPECT_EQ(treffer.captured(2), QStringLiteral("Startprüfung: „rekordbox 7“ – läuft · ok"));
    const QDateTime stempel = QDateTime::fromString(treffer.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_GE(stempel, vorher.addMSecs(-vorher.time().msec()));
    EXPECT_LE(stempel, nachher);
}

TEST_F(Protokoll, ZeilenInAufrufreihenfolgeUndGeloeschteDateiNeu)
{
    protokoll(QStringLiteral("eins"));
    protokoll(QStringLiteral("zwei"));
    QStringList liste = zeilen();
    ASSERT_EQ(liste.size(), 2);
    EXPECT_TRUE(liste[0].endsWith(QStringLiteral("  eins")));
    EXPECT_TRUE(liste[1].endsWith(QStringLiteral("  zwei")));

    ASSERT_TRUE(QFile::remove(datei));
    protokoll(QStringLiteral("drei"));
    liste = zeilen();
    ASSERT_EQ(liste.size(), 1);
    EXPECT_TRUE(liste[0].endsWith(QStringLiteral("  drei")));
}

// A device name or a Cloud text with a line break would forge a line of its own.
TEST_F(Protokoll, SteuerzeichenStehenMaskiertInEinerZeile)
{
    protokoll(QStringLiteral("Gerät a\n2026-01-01 00:00:00  gefälscht\r\tb") + QChar(0) + QChar(0x1b) + QChar(0x7f)
              + QChar(0x85) + QStringLiteral("ü\\n–"));
    protokoll(QStringLiteral("danach"));
    const QStringList liste = zeilen();
    ASSERT_EQ(liste.size(), 2);
    EXPECT_EQ(liste[0].mid(21),
              QStringLiteral("Gerät a\\n2026-01-01 00:00:00  gefälscht\\r\\tb\\x00\\x1b\\x7f\\x85ü\\n–"));
    EXPECT_TRUE(liste[1].endsWith(QStringLiteral("  danach")));
}

TEST_F(Protokoll, UnschreibbareDateiVerliertDieZeileStill)
{
    // A folder in the file's place makes every open fail.
    ASSERT_TRUE(QDir().mkpath(datei));
    protokoll(QStringLiteral("verloren"));
    EXPECT_TRUE(QFileInfo(datei).isDir());
    ASSERT_TRUE(QDir(datei).removeRecursively());
}

// A FIFO in the log's place, also behind a symlink, takes no line: with a reader the
// agent would feed it, without one the open would wait for ever, and once its reader
// left a write would end the process. The reader here only makes a wrong write visible.
TEST_F(Protokoll, FifoNimmtKeineZeileAuchHinterEinemVerweis)
{
    const QString fifo = appOrdner() + QStringLiteral("protokoll.fifo");
    const std::pair<const char*, QString> faelle[] = {{"Fifo", datei}, {"VerweisAufFifo", fifo}};
    for (const auto& [name, ort] : faelle) {
        QFile::remove(datei);
        QFile::remove(fifo);
        ASSERT_EQ(::mkfifo(QFile::encodeName(ort).constData(), 0600), 0) << name;
        if (ort != datei) {
            ASSERT_TRUE(QFile::link(ort, datei)) << name;
        }
        const int leser = ::open(QFile::encodeName(ort).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(leser, 0) << name;

        protokoll(QStringLiteral("in die Röhre"));
        char puffer[64];
        // Nothing to read: no writer at all (0) or one that wrote nothing (EAGAIN).
        EXPECT_LE(::read(leser, puffer, sizeof puffer), 0) << name;
        ::close(leser);
        EXPECT_FALSE(QFileInfo(ort).isFile()) << name;
    }
    QFile::remove(fifo);

    // Once a regular file is back the log goes on in it.
    QFile::remove(datei);
    protokoll(QStringLiteral("wieder da"));
    ASSERT_EQ(zeilen().size(), 1);
    EXPECT_TRUE(zeilen()[0].endsWith(QStringLiteral("  wieder da")));
}

// The log keeps to its bound: when a line would take it further, the log becomes the
// older file, in place of the one before, and a new one begins, each of whole lines.
TEST_F(Protokoll, BleibtInDerGrenzeMitEinerAelterenDateiAusGanzenZeilen)
{
    const int naechste = fuellen(0, 5 * protokollGrenze / 2);

    EXPECT_LE(QFileInfo(datei).size(), protokollGrenze);
    EXPECT_LE(QFileInfo(aelter).size(), protokollGrenze);
    EXPECT_GT(QFileInfo(aelter).size(), protokollGrenze - 1000);
    const QList<int> alt = nummern(aelter);
    const QList<int> neu = nummern(datei);
    ASSERT_FALSE(alt.isEmpty());
    ASSERT_FALSE(neu.isEmpty());
    // Nothing lost where the newer file begins, and the last line is the newest.
    const QList<int> beide = alt + neu;
    for (qsizetype i = 1; i < beide.size(); ++i)
        ASSERT_EQ(beide[i], beide[i - 1] + 1) << i;
    EXPECT_EQ(beide.last(), naechste - 1);
    EXPECT_EQ(QDir(appOrdner()).entryList({QStringLiteral("kistenweg.log*")}, QDir::AllEntries | QDir::System),
              (QStringList{QStringLiteral("kistenweg.log"), QStringLiteral("kistenweg.log.1")}));
}

struct AeltereStelle {
    const char* name;
    // Puts something at the older file's place; `fremd` is a file of someone else's.
    std::function<bool(const QString& ort, const QString& fremd)> belegen;
    bool wirdDatei;  // the log moved there
};

class ProtokollAblage : public Protokoll, public testing::WithParamInterface<AeltereStelle> {};

// Whatever stands at the older file's place, the log stays bounded, nothing it points to
// is written, and nothing waits.
TEST_P(ProtokollAblage, BleibtInDerGrenzeWasAuchAnDerAelterenStelleSteht)
{
    const QString fremd = appOrdner() + QStringLiteral("fremd.txt");
    dateiSchreiben(fremd, "fremd\n");
    ASSERT_TRUE(GetParam().belegen(aelter, fremd));
    const int naechste = fuellen(0, protokollGrenze + 10 * 1000);

    EXPECT_LE(QFileInfo(datei).size(), protokollGrenze);
    EXPECT_EQ(nummern(datei).value(nummern(datei).size() - 1, -1), naechste - 1);
    EXPECT_EQ(dateiLesen(fremd), QByteArray("fremd\n"));
    const QFileInfo ablage(aelter);
    const bool istDatei = ablage.isFile() && !ablage.isSymLink();
    EXPECT_EQ(istDatei, GetParam().wirdDatei);
    // Read only as a file of ours: a FIFO would hold the test.
    if (istDatei) {
        EXPECT_FALSE(nummern(aelter).isEmpty());
    }
    QFile::remove(fremd);
    QDir(aelter).removeRecursively();
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, ProtokollAblage,
    testing::Values(
        AeltereStelle{"Verweis", [](const QString& ort, const QString& fremd) { return QFile::link(fremd, ort); },
                      true},
        AeltereStelle{
            "Fifo",
            [](const QString& ort, const QString&) { return ::mkfifo(QFile::encodeName(ort).constData(), 0600) == 0; },
            true},
        AeltereStelle{"Ordner", [](const QString& ort, const QString&) { return QDir().mkpath(ort); }, false}),
    benannt::nachName);

using ProtokollNebenlaeufig = Protokoll;

// About one and a half times the bound, so the log is moved once while the threads write.
TEST_F(ProtokollNebenlaeufig, VieleFaedenVerlierenUndMischenKeineZeile)
{
    constexpr int faeden = 16;
    constexpr int jeFaden = 160;
    // Long lines make a torn write visible as a broken line.
    const QString fuellung(300, u'ä');
    std::vector<std::thread> liste;
    for (int f = 0; f < faeden; ++f)
        liste.emplace_back([f, &fuellung] {
            for (int i = 0; i < jeFaden; ++i)
                protokoll(QStringLiteral("faden %1 zeile %2 ").arg(f).arg(i) + fuellung);
        });
    for (std::thread& t : liste)
        t.join();

    const QRegularExpression muster(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}  faden (\\d+) zeile (\\d+) ä{300}$"));
    QSet<QString> gesehen;
    std::vector<int> letzte(faeden, -1);
    QString letzterStempel;
    ASSERT_TRUE(QFileInfo(aelter).isFile());
    const QStringList zeilenListe = zeilen(aelter) + zeilen();
    ASSERT_EQ(zeilenListe.size(), faeden * jeFaden);
    for (const QString& zeile : zeilenListe) {
        const auto treffer = muster.match(zeile);
        ASSERT_TRUE(treffer.hasMatch()) << zeile.left(80).toStdString();
        const int f = treffer.captured(1).toInt();
        const int i = treffer.captured(2).toInt();
        // Each thread's own lines keep their order.
        EXPECT_EQ(i, letzte[f] + 1);
        letzte[f] = i;
        gesehen.insert(treffer.captured(1) + u'/' + treffer.captured(2));
        // Stamps are taken under the same lock as the write: the file never runs backwards.
        EXPECT_GE(zeile.left(19), letzterStempel);
        letzterStempel = zeile.left(19);
    }
    EXPECT_EQ(gesehen.size(), faeden * jeFaden);
}

}  // namespace
