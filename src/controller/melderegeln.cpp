/*
 * Plain decisions on a sync result, without any state: the caller hands in the previous result and
 * acts on the answer, so it must ask mitteilenswert before it replaces that previous result.
 */
#include "controller/melderegeln.h"

namespace Melderegeln {

bool mitteilenswert(const Bewertung& b, Anlass anlass, const std::optional<Bewertung>& vorher, bool fensterSichtbar)
{
    if (fensterSichtbar || b.offline)
        return false;
    // Without an earlier result nothing was critical yet, so a first Krit notifies; a second Krit
    // in a row stays silent unless the occasion is Nachher.
    const bool warKritisch = vorher && vorher->art == Art::Krit;
    return anlass == Anlass::Nachher || (b.art == Art::Krit && !warKritisch);
}

Dringlichkeit dringlichkeit(const Bewertung& b)
{
    return b.art == Art::Krit ? Dringlichkeit::Kritisch : Dringlichkeit::Normal;
}

Status statusArt(const Bewertung& b)
{
    return b.offline ? Status::Grau : statusFuer(b.art);
}

QString statusText(const Bewertung& b)
{
    return b.offline ? b.titel + QStringLiteral(" (offline)") : b.titel;
}

bool nachholen(const std::optional<Bewertung>& letzte)
{
    return letzte && (letzte->offline || letzte->beschaeftigt);
}

bool nachholenBeiNetz(const std::optional<Bewertung>& letzte)
{
    return letzte && letzte->offline;
}

QString updateSchluessel(const QString& version, const QDate& tag)
{
    return version + QLatin1Char('|') + tag.toString(QStringLiteral("yyyy-MM-dd"));
}

bool aenderungenWarten(const Antwort<Standantwort>& antwort)
{
    return antwort.ok() && antwort.wert.ausstehendAlsText;
}

}  // namespace Melderegeln
