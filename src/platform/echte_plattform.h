#pragma once
// The real seam of this machine, built by the platform folder picked in CMake: the Qt
// clock, the system, the tray, the notifications, the wake and the network sources. Needs the
// QApplication; lives as long as main.
#include "platform/plattform.h"

#include <chrono>
#include <memory>

class EchtePlattform {
public:
    // Before the QApplication: what Qt must not meet unprepared (on Linux a desktop
    // bus that accepts and never answers, which would hold up every bus call).
    static void vorbereiten();

    // A session bus that stays silent keeps the tray icon back no longer than this; then
    // it goes to a tray that needs no bus (XEmbed), where there is one.
    static constexpr std::chrono::milliseconds trayHoechstensZurueck{10'000};

    // Without the desktop (image mode, which shows no tray icon, posts no notification
    // and sleeps through no wake) no bus is connected. A test of the silent bus waits
    // a shorter `trayZurueck` than a session at login is given.
    explicit EchtePlattform(bool mitDesktop = true, std::chrono::milliseconds trayZurueck = trayHoechstensZurueck);
    ~EchtePlattform();
    EchtePlattform(const EchtePlattform&) = delete;
    EchtePlattform& operator=(const EchtePlattform&) = delete;

    Plattform plattform() const;

private:
    struct Teile;
    std::unique_ptr<Teile> teile_;
};
