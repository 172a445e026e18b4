#include "assessment/aenderungen.h"

#include "core/format.h"
#include "core/json.h"
#include "platform/woerter.h"

#include <QJsonArray>
#include <QStringList>

namespace {

// "3 Titeln", "1 Playlist"; nothing for a missing, zero or negative count.
void anzahlNennen(QStringList& teile, const QJsonValue& wert, const QString& tabelle, const QString& einzahl,
                  const QString& mehrzahl)
{
    const std::optional<double> anzahl = zahl(wert, tabelle);
    if (!anzahl || *anzahl <= 0)
        return;
    teile << fZahl(anzahl) + (*anzahl == 1 ? einzahl : mehrzahl);
}

}  // namespace

QString menge(const QJsonValue& wert)
{
    QStringList teile;
    anzahlNennen(teile, wert, QStringLiteral("djmdContent"), QStringLiteral(" Titel"), QStringLiteral(" Titeln"));
    anzahlNennen(teile, wert, QStringLiteral("djmdPlaylist"), QStringLiteral(" Playlist"),
                 QStringLiteral(" Playlisten"));
    return teile.join(QStringLiteral(" und "));
}

QString richtungen(const QJsonValue& ergebnis, bool probe)
{
    const QString geraet = menge(pfad(ergebnis, QStringLiteral("aendert_geraet")));
    const QString zentrale = menge(pfad(ergebnis, QStringLiteral("aendert_zentrale")));
    QStringList saetze;
    if (!geraet.isEmpty())
        saetze << (probe ? QStringLiteral("Diesem ") + Woerter::rechner() + QStringLiteral(" fehlen Änderungen an ")
                         : QStringLiteral("Übernommen: Änderungen an "))
                      + geraet + QStringLiteral(".");
    if (!zentrale.isEmpty())
        saetze << (probe ? QStringLiteral("Von hier kämen Änderungen an ")
                         : QStringLiteral("Gesichert: Änderungen an "))
                      + zentrale + QStringLiteral(".");
    if (saetze.isEmpty())
        saetze << (probe ? QStringLiteral("Nur kleinere Unterschiede (Cues, Verlauf, Analysen).")
                         : QStringLiteral("Kleinere Änderungen (Cues, Verlauf, Analysen) übertragen."));
    return saetze.join(QLatin1Char(' '));
}

std::optional<QString> andereHinweise(const QJsonValue& antwort)
{
    const QJsonValue andere = pfad(antwort, QStringLiteral("andere"));
    if (!andere.isArray())
        return std::nullopt;
    // The notes end up in a text of at most textGrenze characters: once that is
    // full, the remaining computers could only be cut off again.
    QString hinweise;
    const QJsonArray liste = andere.toArray();
    for (auto it = liste.begin(); it != liste.end() && hinweise.size() <= textGrenze; ++it) {
        const QJsonValue mac = *it;
        const QString name = begrenzt(text(mac, QStringLiteral("name")));
        QString hinweis;
        if (wahr(mac, QStringLiteral("rekordbox_offen")))
            hinweis = QStringLiteral("Auf „") + name
                      + QStringLiteral("“ ist rekordbox noch offen – Änderungen von dort fehlen hier noch.");
        else if (wahr(mac, QStringLiteral("laeuft")))
            hinweis = QStringLiteral("„") + name
                      + QStringLiteral("“ überträgt gerade noch – dessen Änderungen fehlen hier noch.");
        if (hinweis.isEmpty())
            continue;
        if (!hinweise.isEmpty())
            hinweise += QLatin1Char(' ');
        hinweise += hinweis;
    }
    if (hinweise.isEmpty())
        return std::nullopt;
    return begrenzt(hinweise);
}
