#include "platform/linux/desktop/linux_netzmelder.h"

#include "benannte_faelle.h"
#include "desktopdienste.h"
#include "privater_bus.h"
#include "test_uhr.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using benannt::PrintTo;
using N = Netzverwalter;

// The private bus stands in for the system bus; `nm` is the party of the test that owns
// org.freedesktop.NetworkManager, serves its State and signals each change as the real
// one does.
class Netzmelder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(system.adresse().isEmpty());
        melder.beiVerbindung([this] { ++verbunden; });
    }

    // The melder listens from now on and, where NetworkManager runs, has read its state.
    void verbinden(bool nmLaeuft)
    {
        melder.verbinden(eigen);
        if (nmLaeuft) {
            ASSERT_TRUE(warteBis([&] { return nm.gelesen > 0; }));
        }
        rundlauf(nmBus);
        rundlauf(eigen);
    }
    // The network goes and comes back once more: `vorher` reports before it have all
    // arrived when this one does, for one sender's signals keep their order.
    void zeugeAbwarten(int vorher)
    {
        nm.wechseln(N::getrennt);
        nm.wechseln(N::weltweit);
        ASSERT_TRUE(warteBis([&] { return verbunden >= vorher + 1; }));
        rundlauf(eigen);
        EXPECT_EQ(verbunden, vorher + 1);
    }

    PrivaterBus system;
    QDBusConnection nmBus = system.verbinden(QStringLiteral("nm"));
    QDBusConnection fremd = system.verbinden(QStringLiteral("fremd"));
    QDBusConnection eigen = system.verbinden(QStringLiteral("kistenweg"));
    LinuxNetzmelder melder;
    int verbunden = 0;
    Netzverwalter nm{nmBus, N::getrennt};
};

struct Folge {
    const char* name;
    uint anfang;  // the state NetworkManager stands at when the melder connects
    std::vector<uint> wechsel;
    int verbunden;
};

class NetzmelderFolge : public Netzmelder, public ::testing::WithParamInterface<Folge> {};

// The connection is back when the state rises into one with a link, or to a wider one
// (the way out after a captive portal); a fall, or the same state again, is none.
TEST_P(NetzmelderFolge, MeldetJedesWiederverbinden)
{
    nm.wechseln(GetParam().anfang);
    ASSERT_TRUE(nm.anmelden());
    verbinden(true);
    for (const uint stand : GetParam().wechsel)
        nm.wechseln(stand);
    zeugeAbwarten(GetParam().verbunden);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, NetzmelderFolge,
    ::testing::Values(Folge{"Wiederverbunden", N::weltweit, {N::getrennt, N::verbindet, N::weltweit}, 1},
                      Folge{"ZweimalVerloren", N::getrennt, {N::weltweit, N::getrennt, N::lokal}, 2},
                      Folge{"AbfallVomBekanntenAnfang", N::weltweit, {N::ort, N::ort}, 0},
                      Folge{"NachDemPortalHinaus", N::getrennt, {N::ort, N::weltweit, N::weltweit}, 2}),
    benannt::nachName);

// The same signal from another program on the bus is no connection.
TEST_F(Netzmelder, HoertNurAufNetworkManager)
{
    ASSERT_TRUE(nm.anmelden());
    verbinden(true);
    netzzustandSenden(fremd, N::getrennt);
    netzzustandSenden(fremd, N::weltweit);
    rundlauf(fremd);
    zeugeAbwarten(0);
}

// Without NetworkManager there is no connection to report, and one started later is heard.
TEST_F(Netzmelder, OhneNetworkManagerNichtsUndEinSpaeterGestarteterWirdGehoert)
{
    verbinden(false);
    netzzustandSenden(fremd, N::weltweit);
    rundlauf(fremd);
    ASSERT_TRUE(nm.anmelden());
    zeugeAbwarten(0);
}

}  // namespace
