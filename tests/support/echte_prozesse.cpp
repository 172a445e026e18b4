#include "echte_prozesse.h"

#include "platform/linux/prozesse.h"
#include "testfrist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

QString fremdeRekordbox()
{
    const QStringList namen = {QStringLiteral("rekordbox"), QStringLiteral("rekordboxAgent")};
    const QList<int> zahlen = Prozesstabelle().blick(namen).zahlen;
    QStringList laufend;
    for (qsizetype i = 0; i < namen.size(); ++i)
        if (zahlen[i] > 0)
            laufend << QStringLiteral("%1 × %2").arg(zahlen[i]).arg(namen[i]);
    return laufend.isEmpty()
               ? QString()
               : QStringLiteral("für diesen Benutzer laufen schon: ") + laufend.join(QStringLiteral(", "));
}

void EchteProzesse::SetUp()
{
    ASSERT_TRUE(ordner.isValid());
}

void EchteProzesse::TearDown()
{
    for (const auto& p : laufende) {
        p->kill();
        p->waitForFinished(testfristMs(30));
    }
}

QString EchteProzesse::kopie(const QString& relativ)
{
    static const QString schlaefer =
        QFileInfo::exists("/usr/bin/sleep") ? QStringLiteral("/usr/bin/sleep") : QStringLiteral("/bin/sleep");
    const QString ziel = ordner.path() + QLatin1Char('/') + relativ;
    if (!QFileInfo::exists(ziel)) {
        EXPECT_TRUE(QDir().mkpath(QFileInfo(ziel).absolutePath()));
        EXPECT_TRUE(QFile::copy(schlaefer, ziel)) << ziel.toStdString();
    }
    return QFileInfo(ziel).canonicalFilePath();
}

QProcess& EchteProzesse::starten(const QString& programm, const QStringList& argumente)
{
    return startenMit(programm, argumente, {});
}

QProcess& EchteProzesse::startenAls(uid_t uid, const QString& programm, const QStringList& argumente)
{
    EXPECT_TRUE(QFile::setPermissions(ordner.path(), QFile::permissions(ordner.path()) | QFileDevice::ReadOther
                                                         | QFileDevice::ExeOther));
    // Runs in the child between fork and exec: plain system calls only. If a drop
    // fails the child ends before it runs anything, and the start is seen to fail.
    return startenMit(programm, argumente, [uid] {
        if (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0)
            _exit(127);
    });
}

QProcess& EchteProzesse::startenMit(const QString& programm, const QStringList& argumente, std::function<void()> imKind)
{
    laufende.push_back(std::make_unique<QProcess>());
    QProcess& p = *laufende.back();
    // Their names count machine-wide for 600 s: when the test process dies before its
    // TearDown (a crash, a sanitizer abort, ctest's timeout), they die with it instead
    // of being counted by the tests after it. Set after a change of user, which clears it.
    p.setChildProcessModifier([imKind = std::move(imKind)] {
        if (imKind)
            imKind();
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    p.start(programm, argumente);
    EXPECT_TRUE(p.waitForStarted(testfristMs(30))) << programm.toStdString();
    return p;
}
