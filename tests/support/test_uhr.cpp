/*
 * Keeps scheduled tasks in a plain list and runs them when the test moves the time, while
 * background work goes to a real QtUhr. vorspulen() repeats schritt() up to its target and lets
 * the event loop run before each step, so results and tasks posted on the way take part. An entry
 * counts as long as its flag is set and its owner, if it had one, still exists. warteBis()
 * measures real time instead and is independent of this clock.
 */
#include "test_uhr.h"

#include "testfrist.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>

// Handle of a repeating task. Destroying it clears a flag shared with the entry, which works even
// if the entry has moved within the vector or is already gone.
class TestUhr::TestWecker final : public Wecker {
public:
    explicit TestWecker(std::shared_ptr<bool> aktiv) : aktiv_(std::move(aktiv)) {}
    ~TestWecker() override { *aktiv_ = false; }

private:
    std::shared_ptr<bool> aktiv_;
};

TestUhr::TestUhr(QDateTime beginn) : jetzt_(std::move(beginn)) {}

void TestUhr::spaeter(QObject* besitzer, double sekunden, std::function<void()> aufgabe)
{
    // Whether there was an owner is stored apart, since a null QPointer alone cannot tell "no
    // owner" from "owner destroyed". The flag of a one-shot task stays true, as no handle to it is
    // given out.
    eintraege_.push_back({jetzt_.addMSecs(qint64(sekunden * 1000)), 0, besitzer, besitzer != nullptr,
                          std::make_shared<bool>(true), std::move(aufgabe), folge_++});
}

std::unique_ptr<Wecker> TestUhr::wiederholen(QObject* besitzer, double sekunden, std::function<void()> aufgabe)
{
    auto aktiv = std::make_shared<bool>(true);
    eintraege_.push_back({jetzt_.addMSecs(qint64(sekunden * 1000)), sekunden, besitzer, besitzer != nullptr, aktiv,
                          std::move(aufgabe), folge_++});
    return std::make_unique<TestWecker>(aktiv);
}

void TestUhr::imHintergrund(Vorrang vorrang, std::function<std::function<void()>()> arbeit)
{
    vorraenge_.append(vorrang);
    ++*unterwegs_;
    // The count drops after the result has been handled, so zero means its effects are in place.
    // The lambdas hold the counter, not the clock.
    echt_.imHintergrund(vorrang, [arbeit = std::move(arbeit), unterwegs = unterwegs_]() -> std::function<void()> {
        return [weiter = arbeit(), unterwegs] {
            weiter();
            --*unterwegs;
        };
    });
}

namespace {

// While time passes the event loop runs: what was posted before a task falls due (a
// queued result, a layout and what its passes post in turn) is handled by then. The
// bound only stops a loop that never goes idle.
void ereignisseAbarbeiten()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, testfristMs(1));
}

}  // namespace

void TestUhr::vorspulen(double sekunden)
{
    const QDateTime ziel = jetzt_.addMSecs(qint64(sekunden * 1000));
    ereignisseAbarbeiten();
    while (schritt(ziel))
        ereignisseAbarbeiten();
    // The last task may have been due earlier: with a task every 10 seconds, vorspulen(25) runs it
    // at 10 and 20 and ends at 25.
    jetzt_ = ziel;
}

bool TestUhr::schritt(const QDateTime& ziel)
{
    auto lebt = [](const Eintrag& e) { return *e.aktiv && (!e.hatBesitzer || e.besitzer); };
    std::erase_if(eintraege_, [&](const Eintrag& e) { return !lebt(e); });
    auto naechster = std::min_element(eintraege_.begin(), eintraege_.end(), [](const Eintrag& a, const Eintrag& b) {
        // Tasks due at the same moment run in the order they were scheduled.
        return a.faellig != b.faellig ? a.faellig < b.faellig : a.folge < b.folge;
    });
    if (naechster == eintraege_.end() || naechster->faellig > ziel)
        return false;
    jetzt_ = naechster->faellig;
    // A copy, because the entry may be erased below or moved while the task runs.
    std::function<void()> aufgabe = naechster->aufgabe;
    if (naechster->intervall > 0) {
        // Counted from the due time, so the rhythm does not drift; the new number puts it behind
        // tasks already set for that moment.
        naechster->faellig = naechster->faellig.addMSecs(qint64(naechster->intervall * 1000));
        naechster->folge = folge_++;
    } else {
        eintraege_.erase(naechster);
    }
    // The task may schedule or cancel others; the vector may change under it.
    aufgabe();
    return true;
}

void TestUhr::schlafen(double sekunden)
{
    const qint64 ms = qint64(sekunden * 1000);
    // Clock and due times shift alike: a task 5 seconds away is still 5 seconds away afterwards.
    jetzt_ = jetzt_.addMSecs(ms);
    for (Eintrag& e : eintraege_)
        e.faellig = e.faellig.addMSecs(ms);
}

int TestUhr::geplant() const
{
    return int(std::count_if(eintraege_.begin(), eintraege_.end(),
                             [](const Eintrag& e) { return *e.aktiv && (!e.hatBesitzer || e.besitzer); }));
}

bool warteBis(const std::function<bool()>& bedingung, double sekunden)
{
    QElapsedTimer uhr;
    uhr.start();
    // The condition is tested before the deadline, so one that already holds succeeds without
    // spinning the loop.
    while (!bedingung()) {
        if (uhr.elapsed() > testfristMs(sekunden))
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}
