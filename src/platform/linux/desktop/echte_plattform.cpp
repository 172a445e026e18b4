/*
 * Builds the Linux desktop's platform parts and hands them out together as one Plattform. The
 * parts exist at once, while the two buses are asked in the background and reach them later
 * through verbinden(). vorbereiten() has to run before the QApplication exists, the constructor
 * after it, since the tray part installs an event filter on qApp.
 */
#include "platform/echte_plattform.h"

#include "platform/linux/desktop/busanschluss.h"
#include "platform/linux/desktop/linux_aufwachmelder.h"
#include "platform/linux/desktop/linux_mitteilungen.h"
#include "platform/linux/desktop/linux_netzmelder.h"
#include "platform/linux/desktop/linux_statusplatz.h"
#include "platform/linux/desktop/linux_system.h"
#include "platform/uhr.h"

#include <QGuiApplication>
#include <QTimer>
#include <chrono>
#include <optional>

struct EchtePlattform::Teile {
    QtUhr uhr;
    LinuxSystem system;
    LinuxStatusplatz statusplatz;
    // main names the desktop entry before the seam is built.
    LinuxMitteilungen mitteilungen{QGuiApplication::desktopFileName()};
    LinuxAufwachmelder aufwachmelder;
    LinuxNetzmelder netzmelder;
    // Last: they go first, before what they hand their connection to.
    std::optional<Busanschluss> sitzung;
    std::optional<Busanschluss> systembus;

    Teile(bool mitDesktop, std::chrono::milliseconds trayZurueck)
    {
        // An unconnected bus still ends the waiting, so notifications are dropped instead of
        // queued.
        if (!mitDesktop) {
            mitteilungen.verbinden(QDBusConnection(QString()));
            return;
        }
        statusplatz.zurueckhalten();
        // Whichever comes first releases the icon: with 2000 ms here and a bus answering after 300
        // ms, the timer later finds nothing held back.
        QTimer::singleShot(trayZurueck, &statusplatz, [this] { statusplatz.freigeben(); });
        sitzung.emplace(Busanschluss::Art::Sitzung, [this](const QDBusConnection& bus) {
            mitteilungen.verbinden(bus);
            statusplatz.freigeben();
        });
        systembus.emplace(Busanschluss::Art::System, [this](const QDBusConnection& bus) {
            aufwachmelder.verbinden(bus);
            netzmelder.verbinden(bus);
        });
    }
};

void EchtePlattform::vorbereiten()
{
    Busanschluss::vorpruefen();
}

EchtePlattform::EchtePlattform(bool mitDesktop, std::chrono::milliseconds trayZurueck)
    : teile_(std::make_unique<Teile>(mitDesktop, trayZurueck))
{}

EchtePlattform::~EchtePlattform() = default;

Plattform EchtePlattform::plattform() const
{
    // The parts are QObjects and cannot be copied, so the result must not outlive this object.
    return Plattform{teile_->uhr,          teile_->system,        teile_->statusplatz,
                     teile_->mitteilungen, teile_->aufwachmelder, teile_->netzmelder};
}
