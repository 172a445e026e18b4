// The seam main builds, in a process of its own: notifications on the session bus, the
// wake and the network on the system bus, each found through the address its environment names,
// and nothing blocking or printed without them.
#include "desktopdienste.h"
#include "mitschrift.h"
#include "privater_bus.h"
#include "stummer_bus.h"
#include "test_uhr.h"
#include "testfrist.h"

#include <QElapsedTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

QProcessEnvironment umgebung()
{
    QProcessEnvironment u = QProcessEnvironment::systemEnvironment();
    u.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return u;
}

// The system bus is connected off the main thread, so what comes on it is heard from
// whenever its connection stands; until then it goes by unheard. Says it again until
// the program's `zeile` tells it was heard.
bool zuerstGehoert(Mitschrift& programm, const char* zeile, const std::function<void()>& sagen)
{
    QElapsedTimer seit;
    seit.start();
    qint64 zuletzt = -1000;
    return warteBis(
        [&] {
            if (seit.elapsed() - zuletzt >= 250) {
                zuletzt = seit.elapsed();
                sagen();
            }
            return programm.zeilen(zeile) > 0;
        },
        30);
}

bool ersteWacheGehoert(Mitschrift& programm, const QDBusConnection& logind)
{
    return zuerstGehoert(programm, "aufgewacht", [&] { schlafSenden(logind, false); });
}

// NetworkManager loses the connection and finds it again.
bool erstesNetzGehoert(Mitschrift& programm, Netzverwalter& nm)
{
    return zuerstGehoert(programm, "verbunden", [&] {
        nm.wechseln(Netzverwalter::getrennt);
        nm.wechseln(Netzverwalter::weltweit);
    });
}

TEST(EchtePlattform, SprichtAufDenBussenDerUmgebung)
{
    PrivaterBus sitzung;
    PrivaterBus system;
    ASSERT_FALSE(sitzung.adresse().isEmpty());
    ASSERT_FALSE(system.adresse().isEmpty());
    Benachrichtiger server(sitzung.verbinden(QStringLiteral("server")));
    QDBusConnection logind = system.verbinden(QStringLiteral("logind"));
    ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));
    Netzverwalter nm(system.verbinden(QStringLiteral("nm")), Netzverwalter::weltweit);
    ASSERT_TRUE(nm.anmelden());

    QProcessEnvironment u = umgebung();
    u.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sitzung.adresse());
    u.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), system.adresse());
    Mitschrift programm(QStringLiteral(DESKTOPPROBE), u, {});
    ASSERT_TRUE(programm.warteAuf("bereit"));
    ASSERT_TRUE(warteBis([&] { return server.aufrufe.size() == 1; }, 30));
    EXPECT_EQ(server.aufrufe[0].app, QStringLiteral("kistenweg"));

    server.senden(QStringLiteral("ActionInvoked"), {uint(41), QStringLiteral("default")});
    EXPECT_TRUE(programm.warteAuf("klick https://example.org/probe"));
    ASSERT_TRUE(ersteWacheGehoert(programm, logind));
    // From then on, a sleep and its end are one wake; a late answer to an earlier try
    // has had its time to arrive first.
    warteBis([] { return false; }, 1);
    const int vorher = programm.zeilen("aufgewacht");
    schlafSenden(logind, true);
    schlafSenden(logind, false);
    EXPECT_TRUE(programm.warteAuf("aufgewacht", vorher + 1));
    warteBis([] { return false; }, 0.5);
    EXPECT_EQ(programm.zeilen("aufgewacht"), vorher + 1);
    EXPECT_TRUE(erstesNetzGehoert(programm, nm));
}

// Buses that accept and never answer: the seam is ready at once, and what needs a bus
// comes once they answer.
TEST(EchtePlattform, StummeBusseHaltenNichtsAufUndWasWartetKommtSpaeter)
{
    StummerBus stummeSitzung;
    StummerBus stummesSystem;
    ASSERT_FALSE(stummeSitzung.adresse().isEmpty());
    ASSERT_FALSE(stummesSystem.adresse().isEmpty());
    QProcessEnvironment u = umgebung();
    u.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), stummeSitzung.adresse());
    u.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), stummesSystem.adresse());
    Mitschrift programm(QStringLiteral(DESKTOPPROBE), u, {});
    ASSERT_TRUE(programm.warteAuf("bereit"));
    EXPECT_GT(stummeSitzung.angenommen(), 0);
    EXPECT_GT(stummesSystem.angenommen(), 0);

    PrivaterBus sitzung;
    PrivaterBus system;
    Benachrichtiger server(sitzung.verbinden(QStringLiteral("server")));
    QDBusConnection logind = system.verbinden(QStringLiteral("logind"));
    ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));
    Netzverwalter nm(system.verbinden(QStringLiteral("nm")), Netzverwalter::weltweit);
    ASSERT_TRUE(nm.anmelden());
    stummeSitzung.weiterleiten(sitzung.adresse());
    stummesSystem.weiterleiten(system.adresse());

    // The notification posted while the bus was silent.
    ASSERT_TRUE(warteBis([&] { return server.aufrufe.size() == 1; }, 30));
    server.senden(QStringLiteral("ActionInvoked"), {uint(41), QStringLiteral("default")});
    EXPECT_TRUE(programm.warteAuf("klick https://example.org/probe"));
    EXPECT_TRUE(ersteWacheGehoert(programm, logind));
    EXPECT_TRUE(erstesNetzGehoert(programm, nm));
    EXPECT_EQ(programm.fehlerausgabe(), QByteArray());
}

// A system bus that answers the first line of the handshake and then hangs holds up
// nothing on the session bus: the notification reaches its server as soon as without
// a system bus, give or take a second.
TEST(EchtePlattform, EinHaengendesSystemHaeltDieSitzungNichtAuf)
{
    PrivaterBus sitzung;
    ASSERT_FALSE(sitzung.adresse().isEmpty());
    Benachrichtiger server(sitzung.verbinden(QStringLiteral("server")));
    const auto bisZurMitteilung = [&](const QString& systembus) {
        QProcessEnvironment u = umgebung();
        u.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sitzung.adresse());
        u.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), systembus);
        const auto vorher = server.aufrufe.size();
        QElapsedTimer uhr;
        uhr.start();
        Mitschrift programm(QStringLiteral(DESKTOPPROBE), u, {});
        return warteBis([&] { return server.aufrufe.size() > vorher; }, 30) ? uhr.elapsed() : -1;
    };
    const qint64 ohneSystem = bisZurMitteilung(QStringLiteral("unix:path=/nonexistent/system_bus_socket"));
    ASSERT_GE(ohneSystem, 0);
    StummerBus system;
    ASSERT_FALSE(system.adresse().isEmpty());
    system.gruessen(StummerBus::Gruss::Ok);
    const qint64 haengend = bisZurMitteilung(system.adresse());
    EXPECT_GE(haengend, 0);
    EXPECT_LE(haengend, ohneSystem + testfristMs(1)) << "ohne Systembus " << ohneSystem << " ms";
    EXPECT_GT(system.angenommen(), 0);
}

TEST(EchtePlattform, OhneBusseBlockiertNichtsUndSchweigt)
{
    QProcessEnvironment u = umgebung();
    u.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    u.remove(QStringLiteral("DISPLAY"));
    u.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/system_bus_socket"));
    Mitschrift programm(QStringLiteral(DESKTOPPROBE), u, {});
    EXPECT_TRUE(programm.warteAuf("bereit"));
    EXPECT_EQ(programm.fehlerausgabe(), QByteArray());
}

}  // namespace
