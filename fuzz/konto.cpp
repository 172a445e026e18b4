// The account file: loads completely or fails with a readable German description.
#include "fuzzhilfe.h"

#include "core/konto.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    const QString datei = alsDatei(QStringLiteral("konto.json"), daten, groesse);
    const auto ergebnis = Konto::ladenAus(datei);
    if (const auto* konto = std::get_if<Konto>(&ergebnis)) {
        pruefe(!konto->geraet.isEmpty() && !konto->server.isEmpty() && !konto->name.isEmpty(),
               "ein geladenes Konto ist vollständig");
    } else {
        const QString& text = std::get<Kontofehler>(ergebnis).beschreibung;
        pruefe(text.contains(datei) && text.endsWith(u'.'), "die Beschreibung nennt die Datei");
    }
    return 0;
}
