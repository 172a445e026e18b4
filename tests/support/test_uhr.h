#pragma once
// Manual clock for tests: time only moves when the test calls vorspulen(), so a
// 600-second rule runs in microseconds. Background work runs on a real pool and
// comes back through the event loop, as in production; warteBis() spins it.
#include "platform/uhr.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class TestUhr final : public Uhr {
public:
    TestUhr();

    QDateTime jetzt() const override { return jetzt_; }
    void spaeter(QObject* besitzer, double sekunden, std::function<void()> aufgabe) override;
    std::unique_ptr<Wecker> wiederholen(QObject* besitzer, double sekunden,
                                        std::function<void()> aufgabe) override;
    void imHintergrund(Vorrang vorrang, std::function<void()> arbeit) override;
    void aufHauptschlange(QObject* besitzer, std::function<void()> aufgabe) override;

    // Moves time forward, running every due task in time order.
    void vorspulen(double sekunden);
    // Number of scheduled one-shot and repeating tasks whose owner still lives.
    int geplant() const;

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

    QDateTime jetzt_;
    std::vector<Eintrag> eintraege_;
    long folge_ = 0;
};

// Spins the event loop until `bedingung` holds or `sekunden` of real time passed.
bool warteBis(const std::function<bool()>& bedingung, double sekunden = 10.0);
