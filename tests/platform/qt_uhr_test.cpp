#include "platform/uhr.h"

#include "platform/pools.h"
#include "test_uhr.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QThread>
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A repeating task must fall silent once its handle or its owner is gone. Silence is
// shown against a second task of the same interval that keeps running: once that one
// has fired a few more times, the stopped one would have fired too.
class QtUhrTest : public ::testing::Test {
protected:
    // Lets `zeuge` fire `mal` more times.
    bool zeugeFeuert(int mal)
    {
        const int ziel = zeugenschlaege + mal;
        return warteBis([&] { return zeugenschlaege >= ziel; });
    }

    QtUhr uhr;
    QObject zeugenbesitzer;
    int zeugenschlaege = 0;
    std::unique_ptr<Wecker> zeuge = uhr.wiederholen(&zeugenbesitzer, 0.01, [this] { ++zeugenschlaege; });
};

TEST_F(QtUhrTest, WiederholenEndetMitDemGriff)
{
    QObject besitzer;
    int schlaege = 0;
    auto griff = uhr.wiederholen(&besitzer, 0.01, [&] { ++schlaege; });
    ASSERT_TRUE(warteBis([&] { return schlaege >= 2; }));
    griff.reset();
    const int bis = schlaege;
    ASSERT_TRUE(zeugeFeuert(3));
    EXPECT_EQ(schlaege, bis);
}

TEST_F(QtUhrTest, WiederholenEndetMitDemBesitzer)
{
    auto besitzer = std::make_unique<QObject>();
    int schlaege = 0;
    auto griff = uhr.wiederholen(besitzer.get(), 0.01, [&] { ++schlaege; });
    ASSERT_TRUE(warteBis([&] { return schlaege >= 2; }));
    besitzer.reset();
    const int bis = schlaege;
    ASSERT_TRUE(zeugeFeuert(3));
    EXPECT_EQ(schlaege, bis);
}

TEST_F(QtUhrTest, SpaeterEntfaelltOhneBesitzer)
{
    auto besitzer = std::make_unique<QObject>();
    int gelaufen = 0;
    uhr.spaeter(besitzer.get(), 0.01, [&] { ++gelaufen; });
    besitzer.reset();
    ASSERT_TRUE(zeugeFeuert(3));
    EXPECT_EQ(gelaufen, 0);
}

TEST_F(QtUhrTest, ArbeitImPoolUndIhreRueckgabeAufDemHauptfaden)
{
    std::atomic<QThread*> gearbeitet = nullptr;
    QThread* zurueck = nullptr;
    for (const Vorrang vorrang : {Vorrang::Benutzer, Vorrang::Nebenbei}) {
        zurueck = nullptr;
        uhr.imHintergrund(vorrang, [&]() -> std::function<void()> {
            gearbeitet = QThread::currentThread();
            return [&] { zurueck = QThread::currentThread(); };
        });
        ASSERT_TRUE(warteBis([&] { return zurueck != nullptr; }));
        EXPECT_NE(gearbeitet.load(), QThread::currentThread());
        EXPECT_EQ(zurueck, QThread::currentThread());
    }
}

// A rule's time is a lower bound: Qt's coarse timers, which save wake-ups, round a
// wait to a nearby boundary, earlier as often as later. Several waits side by side,
// each of another length, end at different phases of the second; none comes early.
TEST_F(QtUhrTest, KeineAufgabeLaeuftFrueherAlsVerlangt)
{
    QElapsedTimer seit;
    seit.start();
    std::vector<std::pair<double, qint64>> einmal;
    QObject besitzer;
    for (int i = 0; i < 8; ++i) {
        const double sekunden = 0.101 + 0.037 * i;
        uhr.spaeter(&besitzer, sekunden,
                    [&einmal, &seit, sekunden] { einmal.emplace_back(sekunden, seit.nsecsElapsed()); });
    }
    constexpr double abstand = 0.133;
    std::vector<qint64> schlaege;
    auto griff = uhr.wiederholen(&besitzer, abstand, [&] { schlaege.push_back(seit.nsecsElapsed()); });
    ASSERT_TRUE(warteBis([&] { return einmal.size() == 8 && schlaege.size() >= 8; }));

    for (const auto& [sekunden, nach] : einmal)
        EXPECT_GE(nach, qint64(sekunden * 1e9)) << sekunden << " s";
    for (std::size_t k = 0; k < schlaege.size(); ++k)
        EXPECT_GE(schlaege[k], qint64(double(k + 1) * abstand * 1e9)) << "Schlag " << k + 1;
}

// The clock goes while work runs in the pool (the program ends): the work finishes,
// touches nothing of the clock, and what it hands back runs nowhere.
TEST(QtUhrEnde, WasDieArbeitZurueckgibtEntfaelltMitDerUhr)
{
    auto uhr = std::make_unique<QtUhr>();
    QObject ziel;
    std::promise<void> los;
    bool zurueck = false;
    imHintergrundFuer(
        *uhr, Vorrang::Benutzer, &ziel,
        [warten = los.get_future().share()] {
            warten.wait();
            return 1;
        },
        [&zurueck](QObject&, int) { zurueck = true; });
    uhr.reset();
    los.set_value();
    netzpool().waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(zurueck);
}

// The manual clock lets the event loop run before a task falls due, as real time does:
// a queued call, and the one it queues in turn, as a layout's second pass does, come first.
TEST(TestUhrVorspulen, WasVorherAnstehtKommtVorDerFaelligenAufgabe)
{
    TestUhr uhr;
    QObject besitzer;
    QStringList folge;
    QMetaObject::invokeMethod(
        &besitzer,
        [&] {
            folge << QStringLiteral("erste");
            QMetaObject::invokeMethod(
                &besitzer, [&] { folge << QStringLiteral("zweite"); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    uhr.spaeter(&besitzer, 0.4, [&] { folge << QStringLiteral("fällig"); });
    uhr.vorspulen(0.4);
    EXPECT_EQ(folge, (QStringList{"erste", "zweite", "fällig"}));
}

}  // namespace
