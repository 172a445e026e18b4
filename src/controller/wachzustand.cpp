#include "controller/wachzustand.h"

Wachzustand::Folgen Wachzustand::schritt(bool offen, const QDateTime& jetzt,
                                         const std::function<bool()>& prozesseLaufen)
{
    Folgen folgen;
    if (offen && !rbLief) {
        rbLief = true;
        wartetAufAgent = false;
        folgen.gestartet = true;
    } else if (!offen && rbLief) {
        rbLief = false;
        wartetAufAgent = true;
        rbEnde = jetzt;
        folgen.zu = true;
    }
    // Also in the very step that noticed the quit: when both processes are gone
    // already, the sync starts at once.
    if (wartetAufAgent) {
        const double vergangen = double(rbEnde.msecsTo(jetzt)) / 1000.0;
        if (vergangen <= speicherFrist && prozesseLaufen())
            return folgen;
        wartetAufAgent = false;
        folgen.beendet = true;
    }
    return folgen;
}
