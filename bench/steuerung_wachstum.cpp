// No growth: 1 000 syncs through the controller in one process, against the
// development Cloud in the same process with its sample library, each started by the
// completion of the one before. The resident set after the first 50 syncs is the
// baseline; after 1 000 it may have grown by less than 1 MiB. Run by hand:
//   build/release/bench/bench_steuerung_wachstum [anzahl]
// Prints both figures and ends with 1 when the goal is missed. What growth there is
// comes from the allocator's per-thread arenas (pool and server threads), not from
// objects kept: MALLOC_ARENA_MAX=1 roughly halves it.
#include "controller/steuerung.h"
#include "desktop_attrappe.h"
#include "entwicklungscloud.h"
#include "platform/uhr.h"
#include "system_attrappe.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <unistd.h>

namespace {

// Resident set in KiB, from the second field of /proc/self/statm (pages).
long rssKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> felder = statm.readAll().split(' ');
    return felder.size() > 1 ? felder[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

constexpr int anlauf = 50;
constexpr long grenzeKiB = 1024;

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The log and the settings go to a folder of this run.
    QTemporaryDir heim;
    qputenv("XDG_DATA_HOME", heim.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", heim.path().toUtf8());
    QApplication app(argc, argv);
    const int anzahl = argc > 1 ? std::max(anlauf + 1, std::atoi(argv[1])) : 1000;

    Entwicklungscloud cloud;
    if (!cloud.starten(0)) {
        std::fprintf(stderr, "Entwicklungs-Cloud startet nicht\n");
        return 1;
    }
    QtUhr uhr;
    SystemAttrappe system;
    DesktopAttrappe desktop;
    Steuerung steuerung(Konto{QStringLiteral("Messung"), QStringLiteral("Messplatz"), {}, {cloud.adresse()}}, true,
                        desktop.plattform(uhr, system));

    int fertig = 0;
    long nachAnlauf = 0;
    std::function<void(const Bewertung&)> weiter = [&](const Bewertung& b) {
        if (b.art != Art::Gut) {
            std::fprintf(stderr, "Abgleich %d nicht gut: %s\n", fertig + 1, qPrintable(b.titel));
            app.exit(1);
            return;
        }
        ++fertig;
        // The desktop double keeps every status it is given; that memory is the double's.
        desktop.statusplatz.vorlagen.clear();
        desktop.statusplatz.tooltips.clear();
        if (fertig == anlauf)
            nachAnlauf = rssKiB();
        if (fertig == anzahl) {
            app.exit(0);
            return;
        }
        steuerung.abgleich(Anlass::Hand, weiter);
    };
    steuerung.abgleich(Anlass::Hand, weiter);
    if (app.exec() != 0)
        return 1;

    const long amEnde = rssKiB();
    std::printf("RSS nach %d Abgleichen: %ld KiB; nach %d: %ld KiB; Zuwachs %ld KiB (Ziel < %ld KiB)\n", anlauf,
                nachAnlauf, anzahl, amEnde, amEnde - nachAnlauf, grenzeKiB);
    cloud.stoppen();
    return amEnde - nachAnlauf < grenzeKiB ? 0 : 1;
}
