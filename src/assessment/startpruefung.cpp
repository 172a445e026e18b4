/*
 * Asks the Cloud for its status and boils the answer down to whether a sync is due first, plus a
 * hint about other computers.
 */
#include "assessment/startpruefung.h"

#include "assessment/aenderungen.h"
#include "cloud/api.h"
#include "core/protokoll.h"

#include <algorithm>

Startpruefung startPruefen(Zentrale& zentrale)
{
    return startpruefungAus(Api::stand(zentrale));
}

Startpruefung startpruefungAus(const Antwort<Standantwort>& antwort)
{
    // A failed request is logged and gives the default result: noetig false, no hint.
    if (antwort.fehler) {
        protokoll(QStringLiteral("Startprüfung ohne Antwort: ") + antwort.fehler->meldung);
        return {};
    }
    Startpruefung pruefung;
    const Standantwort& stand = antwort.wert;
    // One other computer still transferring is enough, even with nothing pending here.
    pruefung.noetig = stand.ausstehend
                      || std::any_of(stand.andere.begin(), stand.andere.end(),
                                     [](const AndererRechner& rechner) { return rechner.laeuft; });
    pruefung.hinweis = andereHinweise(stand.andere);
    QString zeile = QStringLiteral("Startprüfung: ")
                    + (pruefung.noetig ? QStringLiteral("erst abgleichen") : QStringLiteral("Stand passt"));
    if (pruefung.hinweis)
        zeile += QStringLiteral(" | ") + *pruefung.hinweis;
    protokoll(zeile);
    return pruefung;
}
