#include "platform/uhr.h"

#include "platform/pools.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

class QtWecker final : public Wecker {
public:
    QtWecker(QObject* besitzer, double sekunden, std::function<void()> aufgabe)
    {
        timer_.setInterval(static_cast<int>(sekunden * 1000.0));
        // With the owner as context Qt drops the connection once the owner is destroyed.
        QObject::connect(&timer_, &QTimer::timeout, besitzer ? besitzer : &timer_, std::move(aufgabe));
        timer_.start();
    }

private:
    QTimer timer_;
};

}  // namespace

QDateTime QtUhr::jetzt() const
{
    return QDateTime::currentDateTime();
}

void QtUhr::spaeter(QObject* besitzer, double sekunden, std::function<void()> aufgabe)
{
    QTimer::singleShot(static_cast<int>(sekunden * 1000.0), besitzer ? besitzer : qApp, std::move(aufgabe));
}

std::unique_ptr<Wecker> QtUhr::wiederholen(QObject* besitzer, double sekunden, std::function<void()> aufgabe)
{
    return std::make_unique<QtWecker>(besitzer, sekunden, std::move(aufgabe));
}

void QtUhr::imHintergrund(Vorrang vorrang, std::function<void()> arbeit)
{
    (vorrang == Vorrang::Benutzer ? netzpool() : nebenpool()).start(std::move(arbeit));
}

void QtUhr::aufHauptschlange(QObject* besitzer, std::function<void()> aufgabe)
{
    // The context object makes Qt drop the call once the owner is destroyed.
    QMetaObject::invokeMethod(besitzer ? besitzer : qApp, std::move(aufgabe), Qt::QueuedConnection);
}

void QtUhr::zurueckgeben(std::function<void()> aufgabe)
{
    // Posting to the application object is safe from any thread; it lives on the main one.
    QMetaObject::invokeMethod(qApp, std::move(aufgabe), Qt::QueuedConnection);
}
