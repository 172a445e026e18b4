#pragma once
// Manual clock for tests: time only moves when the test calls vorspulen(), so a
// 600-second rule runs in microseconds. Background work runs on a real pool and
// comes back through the event loop, as in production; warteBis() spins it.
#include "platform/uhr.h"

#include <QList>
#include <QPointer>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class TestUhr final : public Uhr {
public:
    // The clock starts at `beginn`, so tests can read times of day and dates literally.
    explicit TestUhr(QDateTime beginn = QDateTime::currentDateTime());

    QDateTime jetzt() const override { return jetzt_; }
    void spaeter(QObject* besitzer, double sekunden, std::function<void()> aufgabe) override;
    std::unique_ptr<Wecker> wiederholen(QObject* besitzer, double sekunden, std::function<void()> aufgabe) override;
    void imHintergrund(Vorrang vorrang, std::function<std::function<void()>()> arbeit) override;

    // Moves time forward, running every due task in time order.
    void vorspulen(double sekunden);
    // The machine sleeps: the wall clock jumps by `sekunden`, while timers, which count
    // only the time the machine was awake, resume where they stood.
    void schlafen(double sekunden);
    // Runs the task due first if it is due by `ziel`, the time standing at it then, and
    // says whether there was one; a simulation goes on from there as it sees fit.
    bool schritt(const QDateTime& ziel);
    // Background work handed over whose result has not yet been handed back on the main
    // thread.
    int unterwegs() const { return unterwegs_->load(); }
    // Number of scheduled one-shot and repeating tasks whose owner still lives.
    int geplant() const;
    // The priority of every piece of background work handed over, oldest first.
    const QList<Vorrang>& vorraenge() const { return vorraenge_; }

private:
    struct Eintrag {
        QDateTime faellig;
        double intervall = 0;  // 0: one-shot
        QPointer<QObject> besitzer;
        bool hatBesitzer = false;
        std::shared_ptr<bool> aktiv;
        std::function<void()> aufgabe;
        long folge = 0;
    };
    class TestWecker;

    // Background work and the hand-back run for real, through the event loop.
    QtUhr echt_;
    QDateTime jetzt_;
    QList<Vorrang> vorraenge_;
    // Shared with the workers, which may end after the clock.
    std::shared_ptr<std::atomic<int>> unterwegs_ = std::make_shared<std::atomic<int>>(0);
    std::vector<Eintrag> eintraege_;
    long folge_ = 0;
};

// Spins the event loop until `bedingung` holds or `sekunden` of real time passed
// (stretched by testfrist).
bool warteBis(const std::function<bool()>& bedingung, double sekunden = 10.0);
