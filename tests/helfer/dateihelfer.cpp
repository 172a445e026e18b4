// A child process for the file tests.
//   dateihelfer konto <datei>      loads the account as an ordinary user (a test run
//                                  as root drops to uid 65534 first) and prints the result
//   dateihelfer speichern <datei>  saves the settings in an endless loop, alternating two
//                                  states, and says "bereit" after the first save; the
//                                  test kills it at a random moment
#include "core/einstellungen.h"
#include "core/konto.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <cstring>
#include <grp.h>
#include <unistd.h>

namespace {

constexpr uid_t niemand = 65534;

// Before Qt starts any thread: setuid on one thread changes the whole process.
bool alsNiemand()
{
    if (::geteuid() != 0)
        return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(niemand) == 0 && ::setuid(niemand) == 0 && ::geteuid() == niemand
           && ::setuid(0) != 0;
}

int kontoLaden(const QString& datei)
{
    const auto ergebnis = Konto::ladenAus(datei);
    if (const auto* fehler = std::get_if<Kontofehler>(&ergebnis))
        std::fputs(fehler->beschreibung.toUtf8().constData(), stdout);
    else
        std::fputs("geladen", stdout);
    return 0;
}

[[noreturn]] void endlosSpeichern(const QString& datei)
{
    Einstellungen einstellungen(datei);
    for (long runde = 0;; ++runde) {
        einstellungen.autostart = runde % 2 == 0;
        einstellungen.version = einstellungen.autostart ? QStringLiteral("neu") : QStringLiteral("alt");
        einstellungen.speichern();
        if (runde == 0) {
            std::fputs("bereit\n", stdout);
            std::fflush(stdout);
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const bool konto = std::strcmp(argv[1], "konto") == 0;
    if (konto && !alsNiemand())
        return 3;
    QCoreApplication app(argc, argv);
    const QString datei = QString::fromLocal8Bit(argv[2]);
    if (konto)
        return kontoLaden(datei);
    if (std::strcmp(argv[1], "speichern") == 0)
        endlosSpeichern(datei);
    return 2;
}
