#include "echte_prozesse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <grp.h>
#include <unistd.h>

void EchteProzesse::SetUp()
{
    ASSERT_TRUE(ordner.isValid());
}

void EchteProzesse::TearDown()
{
    for (const auto& p : laufende) {
        p->kill();
        p->waitForFinished();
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

QProcess& EchteProzesse::startenMit(const QString& programm, const QStringList& argumente,
                                    std::function<void()> imKind)
{
    laufende.push_back(std::make_unique<QProcess>());
    QProcess& p = *laufende.back();
    if (imKind)
        p.setChildProcessModifier(std::move(imKind));
    p.start(programm, argumente);
    EXPECT_TRUE(p.waitForStarted()) << programm.toStdString();
    return p;
}
