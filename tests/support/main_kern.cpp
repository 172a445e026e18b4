#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Our files (log, settings, account, autostart entry) go to a private folder,
    // never into the user's home.
    QTemporaryDir heim;
    qputenv("XDG_DATA_HOME", (heim.path() + "/daten").toUtf8());
    qputenv("XDG_CONFIG_HOME", (heim.path() + "/konfig").toUtf8());
    // The programs a test starts meet no agent of the user's: their runtime folder,
    // where the one agent listens, is private to this test too.
    qputenv("XDG_RUNTIME_DIR", heim.path().toUtf8());
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
