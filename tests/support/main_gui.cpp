#include "ui/kit/dialoge.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Test discovery ignores the test environment, so the default is set here.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Our files (log, settings, account, autostart entry) go to a private folder,
    // never into the user's home.
    QTemporaryDir heim;
    qputenv("XDG_DATA_HOME", (heim.path() + "/daten").toUtf8());
    qputenv("XDG_CONFIG_HOME", (heim.path() + "/konfig").toUtf8());
    // The programs a test starts meet no agent of the user's: their runtime folder,
    // where the one agent listens, is private to this test too.
    qputenv("XDG_RUNTIME_DIR", heim.path().toUtf8());
    QApplication app(argc, argv);
    // No test may wait in a modal loop: alerts are recorded, not shown.
    Dialoge::testModus(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
