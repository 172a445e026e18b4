#include "platform/linux/desktop/linux_aufwachmelder.h"

#include "desktopdienste.h"
#include "privater_bus.h"
#include "test_uhr.h"

#include <QDBusMessage>
#include <gtest/gtest.h>

namespace {

// The private bus stands in for the system bus; "logind" is the party of the test that
// owns org.freedesktop.login1 and sends PrepareForSleep around a sleep as the real one does.
class Aufwachmelder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(system.adresse().isEmpty());
        melder.beimAufwachen([this] { ++aufgewacht; });
    }

    void logindStarten() { ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1"))); }

    PrivaterBus system;
    QDBusConnection logind = system.verbinden(QStringLiteral("logind"));
    QDBusConnection fremd = system.verbinden(QStringLiteral("fremd"));
    LinuxAufwachmelder melder{system.verbinden(QStringLiteral("kistenweg"))};
    int aufgewacht = 0;
};

TEST_F(Aufwachmelder, MeldetJedesAufwachenDesLogindUndNurDas)
{
    logindStarten();
    for (int schlaf = 1; schlaf <= 2; ++schlaf) {
        schlafSenden(logind, true);
        schlafSenden(logind, false);
        ASSERT_TRUE(warteBis([&] { return aufgewacht == schlaf; }));
    }
    // The same signal from another program on the bus is no wake; logind's next wake
    // comes after it.
    schlafSenden(fremd, false);
    rundlauf(fremd);
    schlafSenden(logind, false);
    ASSERT_TRUE(warteBis([&] { return aufgewacht >= 3; }));
    EXPECT_EQ(aufgewacht, 3);
}

TEST_F(Aufwachmelder, OhneLogindKeinAufwachenUndEinSpaeterGestartetesWirdGehoert)
{
    schlafSenden(fremd, false);
    rundlauf(fremd);
    logindStarten();
    schlafSenden(logind, false);
    ASSERT_TRUE(warteBis([&] { return aufgewacht >= 1; }));
    EXPECT_EQ(aufgewacht, 1);
}

}  // namespace
