// The account file: loads completely, with a key fit for a header, or fails with a
// readable German description that names the file.
#include "fuzzhilfe.h"

#include "core/konto.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    const QString datei = alsDatei(QStringLiteral("konto.json"), daten, groesse);
    const auto ergebnis = Konto::ladenAus(datei);
    if (const auto* konto = std::get_if<Konto>(&ergebnis)) {
        pruefe(!konto->geraet.isEmpty() && !konto->server.isEmpty() && !konto->name.isEmpty(),
               "ein geladenes Konto ist vollständig");
        // The key goes into a request header as it stands.
        for (const QChar z : konto->schluessel)
            pruefe(z.unicode() >= 0x20 && z.unicode() != 0x7f, "kein Steuerzeichen im Schlüssel");
    } else {
        const QString& text = std::get<Kontofehler>(ergebnis).beschreibung;
        pruefe(text.contains(datei) && text.endsWith(u'.'), "die Beschreibung nennt die Datei");
    }
    return 0;
}
