/*
 * Checks that ganzSchreiben replaces the whole content of a file and reports a failure as a German
 * reason, where an empty optional means success. The tests set up files with dateiSchreiben in a
 * temporary folder of their own, call the function and then look at the disk.
 */
#include "core/dateischreiben.h"

#include "dateien.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(GanzSchreiben, ErsetztDenInhalt)
{
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("bild.png"));
    // The old content is longer than the new one, 1000 bytes against 3, so a write that did not
    // drop the old bytes would leave a tail of a's.
    dateiSchreiben(pfad, QByteArray(1000, 'a'));
    EXPECT_EQ(ganzSchreiben(pfad, "neu"), std::nullopt);
    EXPECT_EQ(dateiLesen(pfad), "neu");
}

// The cases a script runs into, each with its reason; nothing is left behind.
TEST(GanzSchreiben, NenntDenGrundAufDeutsch)
{
    QTemporaryDir ordner;
    dateiSchreiben(ordner.filePath(QStringLiteral("datei")), {});
    ASSERT_TRUE(QDir(ordner.path()).mkdir(QStringLiteral("ordner")));
    const struct {
        QString pfad;
        QString grund;
    } faelle[] = {
        {ordner.filePath(QStringLiteral("fehlt/bild.png")), QStringLiteral("der Ordner fehlt")},
        {ordner.filePath(QStringLiteral("ordner")), QStringLiteral("an dieser Stelle steht ein Ordner")},
        {ordner.filePath(QStringLiteral("datei/bild.png")), QStringLiteral("ein Teil des Pfads ist kein Ordner")},
        {QStringLiteral("/dev/full"), QStringLiteral("kein Platz mehr auf dem Datenträger")},
    };
    // /dev/full can be opened and fails only when written to, so that row reaches the write
    // itself; the other three fail on their path.
    for (const auto& fall : faelle)
        EXPECT_EQ(ganzSchreiben(fall.pfad, QByteArray(4096, 'p')), fall.grund) << fall.pfad.toStdString();

    EXPECT_FALSE(QFileInfo::exists(ordner.filePath(QStringLiteral("fehlt"))));
    EXPECT_TRUE(QFileInfo(ordner.filePath(QStringLiteral("ordner"))).isDir());
    // A device in the path's place is written to, never replaced or removed.
    struct stat info {};
    ASSERT_EQ(::stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

}  // namespace
