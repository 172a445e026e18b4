// Counts taken side by side: several pgreps at once, each answer to its own name,
// and nothing left behind in this process.
#include "echte_prozesse.h"
#include "platform/linux/desktop/linux_system.h"
#include "platform/linux/prozesse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// Real processes under names of their own: copies of sleep named after this test
// process, so no other test running at the same time can count them.
class PgrepNebeneinander : public EchteProzesse {
protected:
    static QString name(char zeichen) { return QStringLiteral("kwz%1%2").arg(getpid()).arg(QLatin1Char(zeichen)); }

    void mehrmals(const QString& prozessname, int wieOft)
    {
        const QString programm = kopie(prozessname);
        for (int i = 0; i < wieOft; ++i)
            starten(programm);
    }

    // Our open descriptors and our children that have not been reaped, from /proc.
    static qsizetype offeneDeskriptoren()
    {
        return QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size();
    }
    static QSet<QString> kinder()
    {
        QSet<QString> pids;
        for (const QString& faden : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile datei("/proc/self/task/" + faden + "/children");
            if (datei.open(QIODevice::ReadOnly))
                for (const QString& pid : QString::fromLatin1(datei.readAll()).split(' ', Qt::SkipEmptyParts))
                    pids.insert(pid);
        }
        return pids;
    }
};

TEST_F(PgrepNebeneinander, JedeZahlGehoertZuIhremNamen)
{
    mehrmals(name('a'), 2);
    mehrmals(name('c'), 1);
    LinuxSystem system;
    const QStringList namen = {name('a'), name('b'), name('a'), name('c')};

    EXPECT_EQ(Prozesse::pgrepAnzahlen(namen), (QList<int>{2, 0, 2, 1}));
    EXPECT_EQ(system.anzahlen(namen), (QList<int>{2, 0, 2, 1}));
    EXPECT_EQ(Prozesse::pgrepAnzahl(name('a')), 2);
    EXPECT_EQ(Prozesse::pgrepAnzahlen({}), QList<int>{});
}

TEST_F(PgrepNebeneinander, LaesstKeineRohreUndKeineProzesseZurueck)
{
    mehrmals(name('a'), 1);
    const qsizetype vorher = offeneDeskriptoren();
    const QSet<QString> kinderVorher = kinder();

    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(Prozesse::pgrepAnzahlen({name('a'), name('b')}), (QList<int>{1, 0}));

    EXPECT_EQ(offeneDeskriptoren(), vorher);
    EXPECT_EQ(kinder(), kinderVorher) << "jedes pgrep wird abgewartet";
}

}  // namespace
