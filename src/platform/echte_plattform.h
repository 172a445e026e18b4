#pragma once
// The real seam of this machine, built by the platform folder picked in CMake: the Qt
// clock, the system, the tray, the notifications and the wake source. Needs the
// QApplication; lives as long as main.
#include "platform/plattform.h"

#include <memory>

class EchtePlattform {
public:
    EchtePlattform();
    ~EchtePlattform();
    EchtePlattform(const EchtePlattform&) = delete;
    EchtePlattform& operator=(const EchtePlattform&) = delete;

    Plattform plattform() const;

private:
    struct Teile;
    std::unique_ptr<Teile> teile_;
};
