/*
 * Words change counts and the state of other computers as German text. menge makes a phrase from
 * the counts of one direction; richtungen puts the phrases of both directions into sentences,
 * worded differently for a trial run and a real one. An empty phrase means that there is nothing
 * to name, and its direction is left out. andereHinweise works on its own and gathers notes on
 * computers whose changes are still missing here.
 */
#include "assessment/aenderungen.h"

#include "core/format.h"
#include "platform/woerter.h"

#include <QStringList>

namespace {

// "3 Titeln", "1 Playlist"; nothing for a missing, zero or negative count.
void anzahlNennen(QStringList& teile, const std::optional<double>& anzahl, const QString& einzahl,
                  const QString& mehrzahl)
{
    if (!anzahl || *anzahl <= 0)
        return;
    teile << fZahl(anzahl) + (*anzahl == 1 ? einzahl : mehrzahl);
}

}  // namespace

QString menge(const Aenderungen& aenderungen)
{
    // With 3 titles and 1 playlist this gives "3 Titeln und 1 Playlist"; with neither it gives an
    // empty string.
    QStringList teile;
    anzahlNennen(teile, aenderungen.titel, QStringLiteral(" Titel"), QStringLiteral(" Titeln"));
    anzahlNennen(teile, aenderungen.playlisten, QStringLiteral(" Playlist"), QStringLiteral(" Playlisten"));
    return teile.join(QStringLiteral(" und "));
}

QString richtungen(const Aenderungsrichtungen& ergebnis, bool probe)
{
    const QString geraet = menge(ergebnis.geraet);
    const QString zentrale = menge(ergebnis.zentrale);
    QStringList saetze;
    if (!geraet.isEmpty())
        saetze << (probe ? QStringLiteral("Diesem ") + Woerter::rechner() + QStringLiteral(" fehlen Änderungen an ")
                         : QStringLiteral("Übernommen: Änderungen an "))
                      + geraet + QStringLiteral(".");
    if (!zentrale.isEmpty())
        saetze << (probe ? QStringLiteral("Von hier kämen Änderungen an ")
                         : QStringLiteral("Gesichert: Änderungen an "))
                      + zentrale + QStringLiteral(".");
    // Both phrases can be empty although something changed, because menge names only titles and
    // playlists.
    if (saetze.isEmpty())
        saetze << (probe ? QStringLiteral("Nur kleinere Unterschiede (Cues, Verlauf, Analysen).")
                         : QStringLiteral("Kleinere Änderungen (Cues, Verlauf, Analysen) übertragen."));
    return saetze.join(QLatin1Char(' '));
}

std::optional<QString> andereHinweise(const QList<AndererRechner>& andere)
{
    // The notes end up in a text of at most textGrenze characters: once that is
    // full, the remaining computers could only be cut off again.
    QString hinweise;
    // The length is checked before each note, so the last one may run past textGrenze; the final
    // begrenzt cuts that.
    for (auto it = andere.begin(); it != andere.end() && hinweise.size() <= textGrenze; ++it) {
        const QString name = begrenzt(it->name);
        QString hinweis;
        // An open rekordbox takes precedence over a running transfer, so a computer adds one note
        // at most.
        if (it->rekordboxOffen)
            hinweis = QStringLiteral("Auf „") + name
                      + QStringLiteral("“ ist rekordbox noch offen – Änderungen von dort fehlen hier noch.");
        else if (it->laeuft)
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
