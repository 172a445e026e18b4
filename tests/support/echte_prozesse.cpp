#include "echte_prozesse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    laufende.push_back(std::make_unique<QProcess>());
    QProcess& p = *laufende.back();
    p.start(programm, argumente);
    EXPECT_TRUE(p.waitForStarted()) << programm.toStdString();
    return p;
}
