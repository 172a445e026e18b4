#include "platform/uhr.h"

#include "platform/pools.h"

#include <QCoreApplication>
#include <QTimer>
#include <cmath>
#include <mutex>

namespace {

// Every wait here is a rule's time, a lower bound. Qt's default timers give up to 5 % of
// a wait, and above 20 s all fractions of a second, to meet other timers and so wake the
// machine less often, early as well as late: the 15-second start sync came 0.25 s
// early. Precise timers never fire before their time, and each still fires once per wait.
int millisekunden(double sekunden)
{
    return static_cast<int>(std::ceil(sekunden * 1000.0));
}

class QtWecker final : public Wecker {
public:
    QtWecker(QObject* besitzer, double sekunden, std::function<void()> aufgabe)
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(millisekunden(sekunden));
        // With the owner as context Qt drops the connection once the owner is destroyed.
        QObject::connect(&timer_, &QTimer::timeout, besitzer ? besitzer : &timer_, std::move(aufgabe));
        timer_.start();
    }

private:
    QTimer timer_;
};

}  // namespace

struct QtUhr::Rueckweg {
    std::mutex sperre;
    // Lives on the main thread. Work posts to it under the lock, so never once it is gone.
    std::unique_ptr<QObject> empfaenger = std::make_unique<QObject>();
};

QtUhr::QtUhr() : rueckweg_(std::make_shared<Rueckweg>()) {}

QtUhr::~QtUhr()
{
    // Tasks already posted go with the receiver.
    const std::lock_guard sperre(rueckweg_->sperre);
    rueckweg_->empfaenger.reset();
}

QDateTime QtUhr::jetzt() const
{
    return QDateTime::currentDateTimeUtc();
}

void QtUhr::spaeter(QObject* besitzer, double sekunden, std::function<void()> aufgabe)
{
    QTimer::singleShot(millisekunden(sekunden), Qt::PreciseTimer, besitzer ? besitzer : qApp, std::move(aufgabe));
}

std::unique_ptr<Wecker> QtUhr::wiederholen(QObject* besitzer, double sekunden, std::function<void()> aufgabe)
{
    return std::make_unique<QtWecker>(besitzer, sekunden, std::move(aufgabe));
}

void QtUhr::imHintergrund(Vorrang vorrang, std::function<std::function<void()>()> arbeit)
{
    (vorrang == Vorrang::Benutzer ? netzpool() : nebenpool()).start([rueckweg = rueckweg_, arbeit = std::move(arbeit)] {
        std::function<void()> weiter = arbeit();
        const std::lock_guard sperre(rueckweg->sperre);
        if (rueckweg->empfaenger)
            QMetaObject::invokeMethod(rueckweg->empfaenger.get(), std::move(weiter), Qt::QueuedConnection);
    });
}
