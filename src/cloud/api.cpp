/*
 * Builds the requests to the Cloud's endpoints and sends them through Zentrale::anfrage, each with
 * its own time-out. The status and sync answers are decoded by way of entschluesselt, the playlist
 * answer is read here, and the settings answer goes back raw. Where a request names the device, it
 * is taken from zentrale.konto() at the time of the call.
 */
#include "cloud/api.h"

#include "core/konstanten.h"

#include <QJsonArray>
#include <QUrl>
#include <algorithm>
#include <utility>

QString wort(Anlass anlass)
{
    // Without a default case the compiler can warn when a new Anlass has no word yet.
    switch (anlass) {
    case Anlass::Vorstart:
        return QStringLiteral("vorstart");
    case Anlass::Hand:
        return QStringLiteral("hand");
    case Anlass::Nachher:
        return QStringLiteral("nachher");
    case Anlass::Nachholen:
        return QStringLiteral("nachholen");
    case Anlass::Anmeldung:
        return QStringLiteral("anmeldung");
    case Anlass::Aufgewacht:
        return QStringLiteral("aufgewacht");
    }
    return QString();
}

namespace Api {

// "Büro 1" becomes "B%C3%BCro%201"; the result is pure ASCII, so fromLatin1 loses nothing.
QString abfrageKodieren(const QString& wert)
{
    // Also "&", "=" and "+": left bare they would end the value early or turn into
    // a blank, and the Cloud would answer about another device.
    return QString::fromLatin1(QUrl::toPercentEncoding(wert));
}

Antwort<Abgleichsantwort> abgleich(Zentrale& zentrale, Anlass anlass)
{
    const QJsonObject koerper{
        {QStringLiteral("geraet"), zentrale.konto().geraet},
        {QStringLiteral("anlass"), wort(anlass)},
        {QStringLiteral("version"), VERSION},
    };
    return Zentrale::entschluesselt<Abgleichsantwort>(
        zentrale.anfrage(QStringLiteral("/api/abgleich"), QStringLiteral("POST"), koerper, abgleichZeit));
}

Antwort<Standantwort> stand(Zentrale& zentrale)
{
    return Zentrale::entschluesselt<Standantwort>(
        zentrale.anfrage(QStringLiteral("/api/stand?geraet=") + abfrageKodieren(zentrale.konto().geraet),
                         QStringLiteral("GET"), std::nullopt, standZeit));
}

Antwort<Playlistantwort> playlisten(Zentrale& zentrale)
{
    Rohantwort roh =
        zentrale.anfrage(QStringLiteral("/api/playlisten"), QStringLiteral("GET"), std::nullopt, playlistenZeit);
    // On failure the bytes are not read; the error travels on with an empty answer.
    if (roh.fehler)
        return {{}, roh.fehler};
    // The reader needs the device as well as the bytes, which are moved because roh is not used
    // again.
    return {Playlistantwort::lesen(std::move(roh.daten), zentrale.konto().geraet), std::nullopt};
}

Rohantwort einstellungen(Zentrale& zentrale, const QSet<QString>& lokal)
{
    // A set has no order; sorted, the same choice always sends the same bytes.
    QStringList uuids(lokal.begin(), lokal.end());
    std::sort(uuids.begin(), uuids.end());
    const QJsonObject koerper{
        {QStringLiteral("geraet"), zentrale.konto().geraet},
        {QStringLiteral("lokal"), QJsonArray::fromStringList(uuids)},
    };
    return zentrale.anfrage(QStringLiteral("/api/einstellungen"), QStringLiteral("POST"), koerper, einstellungenZeit);
}

}  // namespace Api
