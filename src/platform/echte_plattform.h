#pragma once
// The real seam of this machine, built by the platform folder picked in CMake: the Qt
// clock, the system, the tray, the notifications, the wake and the network sources. Needs the
// QApplication; lives as long as main.
#include "platform/plattform.h"

#include <memory>

class EchtePlattform {
public:
    // Before the QApplication: what Qt must not meet unprepared (on Linux a desktop
    // bus that accepts and never answers, which would hold up every bus call).
    static void vorbereiten();

    // Without the desktop (image mode, which shows no tray icon, posts no notification
    // and sleeps through no wake) no bus is connected.
    explicit EchtePlattform(bool mitDesktop = true);
    ~EchtePlattform();
    EchtePlattform(const EchtePlattform&) = delete;
    EchtePlattform& operator=(const EchtePlattform&) = delete;

    Plattform plattform() const;

private:
    struct Teile;
    std::unique_ptr<Teile> teile_;
};
