#include "platform/echte_plattform.h"

#include "platform/linux/desktop/linux_aufwachmelder.h"
#include "platform/linux/desktop/linux_mitteilungen.h"
#include "platform/linux/desktop/linux_statusplatz.h"
#include "platform/linux/desktop/linux_system.h"
#include "platform/uhr.h"

#include <QGuiApplication>

struct EchtePlattform::Teile {
    QtUhr uhr;
    LinuxSystem system;
    LinuxStatusplatz statusplatz;
    // main names the desktop entry before the seam is built.
    LinuxMitteilungen mitteilungen{QDBusConnection::sessionBus(), QGuiApplication::desktopFileName()};
    LinuxAufwachmelder aufwachmelder{QDBusConnection::systemBus()};
};

EchtePlattform::EchtePlattform() : teile_(std::make_unique<Teile>()) {}

EchtePlattform::~EchtePlattform() = default;

Plattform EchtePlattform::plattform() const
{
    return Plattform{teile_->uhr, teile_->system, teile_->statusplatz, teile_->mitteilungen, teile_->aufwachmelder};
}
