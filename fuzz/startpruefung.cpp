// The start check's answer (GET /api/stand): status and body into the decision
// whether to sync before rekordbox starts, and the hints about other computers.
#include "fuzzhilfe.h"

#include "assessment/startpruefung.h"
#include "cloud/zentrale.h"
#include "core/format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    fuzzOrdner();
    if (groesse < 1)
        return 0;
    const int status = daten[0] < 0xE0 ? 200 : 400 + daten[0] % 200;
    const QByteArray koerper(reinterpret_cast<const char*>(daten + 1), qsizetype(groesse - 1));

    const Antwort<Standantwort> antwort = Zentrale::auswerten<Standantwort>(status, koerper);
    const Startpruefung p = startpruefungAus(antwort);
    pruefe(antwort.ok() || (!p.noetig && !p.hinweis), "ohne Antwort nichts nötig");
    pruefe(!p.hinweis || (!p.hinweis->isEmpty() && p.hinweis->size() <= textGrenze + 2),
           "ein Hinweis ist nie leer und begrenzt");
    return 0;
}
