#pragma once
// The rekordbox watch as a small value: Closed, Open (rekordbox was seen running) or
// Saving (it quit and the controller waits for it to finish writing its library).
// Stepped once per look at the running applications; knows no window and no timer.
#include <QDateTime>
#include <functional>

struct Wachzustand {
    // Longest wait for rekordbox and its agent to end after the quit was noticed.
    static constexpr double speicherFrist = 90.0;

    bool rbLief = false;
    bool wartetAufAgent = false;
    QDateTime rbEnde;

    // What one step asks of the controller, in this order.
    struct Folgen {
        bool gestartet = false;  // Closed or Saving → Open
        bool zu = false;  // Open → Saving
        bool beendet = false;  // Saving → Closed: time for the "nachher" sync
    };

    // `offen`: rekordbox is among the running applications. `prozesseLaufen` tells
    // whether "rekordbox" or "rekordboxAgent" runs; it is asked only while waiting
    // within the deadline.
    Folgen schritt(bool offen, const QDateTime& jetzt, const std::function<bool()>& prozesseLaufen);
};
