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

    virtual QDateTime jetzt() const = 0;
    // Runs `aufgabe` on the main thread after `sekunden`, unless `besitzer` is gone by then.
    virtual void spaeter(QObject* besitzer, double sekunden, std::function<void()> aufgabe) = 0;
    // Runs `aufgabe` on the main thread every `sekunden` while the handle and `besitzer` live.
    virtual std::unique_ptr<Wecker> wiederholen(QObject* besitzer, double sekunden, std::function<void()> aufgabe) = 0;
    // Blocking work: Benutzer on the network pool (Cloud requests), Nebenbei on the
    // small low-priority pool.
    virtual void imHintergrund(Vorrang vorrang, std::function<void()> arbeit) = 0;
    // From the main thread: runs `aufgabe` there a little later, unless `besitzer` is
    // gone by then.
    virtual void aufHauptschlange(QObject* besitzer, std::function<void()> aufgabe) = 0;
    // From any thread: runs `aufgabe` on the main thread. There is no owner to check:
    // a raw owner pointer may already dangle when a worker hands it over, so `aufgabe`
    // checks a QPointer of its own, and reads it only there, on the main thread.
    virtual void zurueckgeben(std::function<void()> aufgabe) = 0;
};

// Production clock: QTimer on the main thread and the two dedicated pools.
class QtUhr final : public Uhr {
public:
    QDateTime jetzt() const override;
    void spaeter(QObject* besitzer, double sekunden, std::function<void()> aufgabe) override;
    std::unique_ptr<Wecker> wiederholen(QObject* besitzer, double sekunden, std::function<void()> aufgabe) override;
    void imHintergrund(Vorrang vorrang, std::function<void()> arbeit) override;
    void aufHauptschlange(QObject* besitzer, std::function<void()> aufgabe) override;
    void zurueckgeben(std::function<void()> aufgabe) override;
};

// Runs `arbeit` on a pool thread and hands its result to `weiter(*ziel, ergebnis)` on
// the main thread, unless `ziel` is gone by then. What `arbeit` uses by reference (the
// Cloud client, the clock) must outlive the pool's threads: they live until the process
// ends, and main ends it at once while a request still runs.
template <class Ziel, class Arbeit, class Weiter>
void imHintergrundFuer(Uhr& uhr, Vorrang vorrang, Ziel* ziel, Arbeit arbeit, Weiter weiter)
{
    uhr.imHintergrund(vorrang,
                      [&uhr, ziel = QPointer<Ziel>(ziel), arbeit = std::move(arbeit), weiter = std::move(weiter)] {
                          auto ergebnis = arbeit();
                          uhr.zurueckgeben([ziel, weiter, ergebnis = std::move(ergebnis)] {
                              if (ziel)
                                  weiter(*ziel, ergebnis);
                          });
                      });
}
