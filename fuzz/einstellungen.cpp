// The settings file: whatever it holds, reading gives values that survive a save and a
// second read unchanged.
#include "fuzzhilfe.h"

#include "core/einstellungen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    const QString datei = alsDatei(QStringLiteral("einstellungen.json"), daten, groesse);
    const Einstellungen gelesen(datei);
    gelesen.speichern();
    const Einstellungen wieder(datei);
    pruefe(wieder.autostart == gelesen.autostart && wieder.version == gelesen.version
               && wieder.updateGemeldet == gelesen.updateGemeldet,
           "gespeichert und wieder gelesen bleibt alles gleich");
    return 0;
}
