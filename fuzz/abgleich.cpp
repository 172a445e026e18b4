// The sync answer: an HTTP status and a body from the Cloud, evaluated into the verdict.
// The first two bytes choose the status (200 most of the time), the rest is the body.
#include "fuzzhilfe.h"

#include "assessment/bewertung.h"
#include "cloud/zentrale.h"
#include "core/format.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    fuzzOrdner();
    if (groesse < 2)
        return 0;
    const int status = daten[0] < 0xC0 ? 200 : 100 + (daten[0] << 8 | daten[1]) % 500;
    const QByteArray koerper(reinterpret_cast<const char*>(daten + 2), qsizetype(groesse - 2));

    const Antwort<Abgleichsantwort> antwort = Zentrale::auswerten<Abgleichsantwort>(status, koerper);
    pruefe(antwort.ok() == (status == 200), "nur 200 ist eine Antwort");
    const Bewertung b = bewertenErgebnis(antwort);
    static const QSet<QString> arten{QStringLiteral("gut"), QStringLiteral("warn"), QStringLiteral("krit"),
                                     QStringLiteral("aus")};
    pruefe(arten.contains(wort(b.art)), "Art ist gut, warn, krit oder aus");
    pruefe(!b.titel.isEmpty(), "jedes Urteil hat einen Titel");
    pruefe(antwort.ok() || (!b.startbar && b.art == Art::Krit), "eine Fehlerantwort ist kritisch");
    pruefe(b.neueVersion.has_value() == b.updateAdresse.has_value(), "Update mit Version und Adresse");
    pruefe(b.detail.size() <= textGrenze + 2 && (!b.neueVersion || b.neueVersion->size() <= textGrenze + 2),
           "Texte für die Anzeige sind begrenzt");
    return 0;
}
