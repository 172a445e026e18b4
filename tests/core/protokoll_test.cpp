#include "core/protokoll.h"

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
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

class Protokoll : public testing::Test {
protected:
    const QString datei = appOrdner() + QStringLiteral("kistenweg.log");

    void SetUp() override { QFile::remove(datei); }

    QStringList zeilen() const
    {
        const QString inhalt = QString::fromUtf8(dateiLesen(datei));
        EXPECT_TRUE(inhalt.isEmpty() || inhalt.endsWith(u'\n'));
        QStringList liste = inhalt.split(u'\n');
        liste.removeLast();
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

using ProtokollNebenlaeufig = Protokoll;

TEST_F(ProtokollNebenlaeufig, VieleFaedenVerlierenUndMischenKeineZeile)
{
    constexpr int faeden = 16;
    constexpr int jeFaden = 400;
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
    const QStringList zeilenListe = zeilen();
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
