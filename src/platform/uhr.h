#pragma once
// Everything that waits goes through this: the time, delayed and repeating tasks,
// background work and the hand-back to the main thread. Production uses Qt timers
// and thread pools (QtUhr); tests use a manual clock they advance.
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

// A running repeating task; destroying the handle stops it.
class Wecker {
public:
    virtual ~Wecker() = default;
};

enum class Vorrang { Benutzer, Nebenbei };

class Uhr {
public:
    virtual ~Uhr() = default;

    // The moment in UTC, which takes no look at the time zone (the watch asks every 3
    // seconds, and local time reads /etc/localtime each time); what shows the time of day
    // or the date turns it into local time.
    virtual QDateTime jetzt() const = 0;
    // Runs `aufgabe` on the main thread after `sekunden`, unless `besitzer` is gone by then.
    virtual void spaeter(QObject* besitzer, double sekunden, std::function<void()> aufgabe) = 0;
    // Runs `aufgabe` on the main thread every `sekunden` while the handle and `besitzer` live.
    virtual std::unique_ptr<Wecker> wiederholen(QObject* besitzer, double sekunden, std::function<void()> aufgabe) = 0;
    // Blocking work: Benutzer on the network pool (Cloud requests), Nebenbei on the
    // small low-priority pool. The task `arbeit` returns runs on the main thread
    // afterwards, unless the clock is gone by then: the pool thread holds nothing of the
    // clock. There is no owner to check: a raw owner pointer may already dangle when the
    // work is done, so the task checks a QPointer of its own, and reads it only there,
    // on the main thread.
    virtual void imHintergrund(Vorrang vorrang, std::function<std::function<void()>()> arbeit) = 0;
};

// Production clock: QTimer on the main thread and the two dedicated pools.
class QtUhr final : public Uhr {
public:
    QtUhr();
    ~QtUhr() override;

    QDateTime jetzt() const override;
    void spaeter(QObject* besitzer, double sekunden, std::function<void()> aufgabe) override;
    std::unique_ptr<Wecker> wiederholen(QObject* besitzer, double sekunden, std::function<void()> aufgabe) override;
    void imHintergrund(Vorrang vorrang, std::function<std::function<void()>()> arbeit) override;

private:
    // The way back to the main thread, shared with the work under way; it closes when
    // the clock goes.
    struct Rueckweg;
    std::shared_ptr<Rueckweg> rueckweg_;
};

// Runs `arbeit` on a pool thread and hands its result to `weiter(*ziel, ergebnis)` on
// the main thread, unless `ziel` or the clock is gone by then. `arbeit` holds what it
// uses by value or through a shared owner (the Cloud client by its shared_ptr): a
// request may run on long after the window, the controller or the clock that asked.
template <class Ziel, class Arbeit, class Weiter>
void imHintergrundFuer(Uhr& uhr, Vorrang vorrang, Ziel* ziel, Arbeit arbeit, Weiter weiter)
{
    uhr.imHintergrund(vorrang,
                      [ziel = QPointer<Ziel>(ziel), arbeit = std::move(arbeit),
                       weiter = std::move(weiter)]() -> std::function<void()> {
                          return [ziel, weiter, ergebnis = arbeit()] {
                              if (ziel)
                                  weiter(*ziel, ergebnis);
                          };
                      });
}
