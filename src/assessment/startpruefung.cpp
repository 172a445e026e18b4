#include "assessment/startpruefung.h"

#include "assessment/aenderungen.h"
#include "cloud/api.h"
#include "core/json.h"
#include "core/protokoll.h"

#include <QJsonArray>
#include <algorithm>

namespace {

bool andererUebertraegt(const QJsonValue& antwort)
{
    const QJsonValue andere = pfad(antwort, QStringLiteral("andere"));
    if (!andere.isArray())
        return false;
    const QJsonArray liste = andere.toArray();
    return std::any_of(liste.begin(), liste.end(),
                       [](const QJsonValue& mac) { return wahr(mac, QStringLiteral("laeuft")); });
}

}  // namespace

Startpruefung startPruefen(Zentrale& zentrale)
{
    return startpruefungAus(Api::stand(zentrale));
}

Startpruefung startpruefungAus(const Antwort& antwort)
{
    if (antwort.fehler) {
        protokoll(QStringLiteral("Startprüfung ohne Antwort: ") + antwort.fehler->meldung);
        return {};
    }
    Startpruefung pruefung;
    pruefung.noetig = wahr(antwort.json, QStringLiteral("ausstehend")) || andererUebertraegt(antwort.json);
    pruefung.hinweis = andereHinweise(antwort.json);
    QString zeile = QStringLiteral("Startprüfung: ")
                    + (pruefung.noetig ? QStringLiteral("erst abgleichen") : QStringLiteral("Stand passt"));
    if (pruefung.hinweis)
        zeile += QStringLiteral(" | ") + *pruefung.hinweis;
    protokoll(zeile);
    return pruefung;
}
