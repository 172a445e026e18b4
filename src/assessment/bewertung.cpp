/*
 * Turns the outcome of a sync request into a Bewertung, the verdict with its title, detail text
 * and flags. bewerten makes the request, bewertenErgebnis deals with a failed one, and
 * bewertenAntwort judges an answer that arrived. There zustandBewerten has to run first: it uses
 * festBewerten for states with fixed wording and its own switch for the rest, and it overwrites
 * the detail. The trial-run note and the hints about other computers are appended afterwards,
 * depending on the art and startbar it has set. Both paths shorten the detail as their last step
 * on it.
 */
#include "assessment/bewertung.h"

#include "assessment/aenderungen.h"
#include "assessment/update.h"
#include "cloud/api.h"
#include "core/format.h"
#include "core/konstanten.h"
#include "core/protokoll.h"
#include "platform/woerter.h"

namespace {

const QString nichtsZuUebertragen = QStringLiteral("Auf dem neuesten Stand – es gab nichts zu übertragen.");
const QString abgeglichen = QStringLiteral("Bibliothek ist abgeglichen");
const QString keinErgebnis =
    QStringLiteral("Die Cloud hat kein gültiges Ergebnis geschickt: Die Antwort war leer, unvollständig oder eine "
                   "Webseite. Verlangt dieses Netzwerk eine Anmeldung im Browser, etwa im Hotel, melde dich dort an "
                   "und gleiche danach erneut ab.");

double aenderungenSumme(const Aenderungsrichtungen& ergebnis)
{
    return ergebnis.zentrale.summe + ergebnis.geraet.summe;
}

// Overwrites these four fields together, so a detail written earlier is lost. The other flags keep
// their values, which is why festBewerten sets beschaeftigt separately.
void setze(Bewertung& b, Art art, const QString& titel, const QString& detail, bool startbar)
{
    b.art = art;
    b.titel = titel;
    b.detail = detail;
    b.startbar = startbar;
}

// A trial run keeps its result under "ergebnis", an unchanged one the last result
// the Cloud remembers for this computer.
void probeBewerten(Bewertung& b, const std::optional<Aenderungsrichtungen>& ergebnis)
{
    // A missing result is kept apart from a sum of 0: without a result the text says only that the
    // library was checked, not that it matches the Cloud.
    if (!ergebnis)
        setze(b, Art::Gut, QStringLiteral("Bibliothek geprüft"), PROBE, true);
    else if (aenderungenSumme(*ergebnis) == 0)
        setze(b, Art::Gut, abgeglichen, QStringLiteral("Identisch mit der Cloud. ") + PROBE, true);
    else
        setze(b, Art::Warn, QStringLiteral("Unterschiede gefunden"),
              richtungen(*ergebnis, true) + QLatin1Char(' ') + PROBE, true);
}

// The states whose verdict takes no words from the answer.
bool festBewerten(Bewertung& b, Zustand zustand)
{
    // True means the verdict is complete. For the remaining states b is left untouched and
    // zustandBewerten carries on.
    switch (zustand) {
    case Zustand::Aktuell:
        setze(b, Art::Gut, abgeglichen, nichtsZuUebertragen, true);
        return true;
    case Zustand::RekordboxOffen:
        setze(b, Art::Aus, QStringLiteral("rekordbox läuft"),
              QStringLiteral("Der Abgleich folgt, sobald rekordbox beendet ist."), false);
        return true;
    case Zustand::LaeuftSchon:
        setze(b, Art::Warn, QStringLiteral("Cloud ist beschäftigt"),
              QStringLiteral("Ein anderer Abgleich läuft noch. kistenweg versucht es gleich wieder."), false);
        // Tells this verdict from the one for an unknown state, which is also Warn and not
        // startable.
        b.beschaeftigt = true;
        return true;
    case Zustand::Angehalten:
        setze(b, Art::Krit, QStringLiteral("Abgleich angehalten"),
              QStringLiteral("Zur Sicherheit wurde nichts verändert: dieser Abgleich hätte ungewöhnlich viel "
                             "gelöscht. Deine Bibliothek ist unverändert, der Betreiber der Cloud schaut es sich an."),
              false);
        return true;
    case Zustand::NichtErreichbar:
        setze(b, Art::Warn,
              QStringLiteral("Die Cloud erreicht diesen ") + Woerter::rechner() + QStringLiteral(" nicht"),
              QStringLiteral("Der Fernzugang (SSH) zu diesem ") + Woerter::rechner()
                  + QStringLiteral(" fehlt gerade. rekordbox startet mit dem Stand dieses ") + Woerter::rechnerGenitiv()
                  + u'.',
              true);
        return true;
    default:
        return false;
    }
}

void zustandBewerten(Bewertung& b, const Abgleichsantwort& antwort)
{
    // The device's state goes to the log because the verdict for Angehalten is fixed text and does
    // not show it.
    if (antwort.zustand == Zustand::Angehalten)
        protokoll(QStringLiteral("angehalten: ") + antwort.geraetZustand);
    if (festBewerten(b, antwort.zustand))
        return;
    // A missing result becomes a default one, so that the cases below can read its fields without
    // a check.
    const Abgleichsergebnis ergebnis = antwort.ergebnis.value_or(Abgleichsergebnis{});
    switch (antwort.zustand) {
    case Zustand::Abgeglichen:
        setze(b, Art::Gut, abgeglichen,
              aenderungenSumme(ergebnis.aenderungen) == 0 ? nichtsZuUebertragen
                                                          : richtungen(ergebnis.aenderungen, false),
              true);
        break;
    case Zustand::Schatten:
        // Looks at antwort.ergebnis again, since the default above has hidden whether a result
        // came at all, and probeBewerten words the two cases differently.
        probeBewerten(b, antwort.ergebnis ? std::optional(ergebnis.aenderungen) : std::nullopt);
        break;
    case Zustand::SchattenUnveraendert:
        probeBewerten(b, antwort.schattenErgebnis);
        break;
    case Zustand::Verschoben:
        setze(b, Art::Warn, QStringLiteral("Abgleich verschoben"),
              QStringLiteral("Es wurde nichts verändert, der nächste Abgleich holt es nach.")
                  + (ergebnis.hinweis.isEmpty() ? QString()
                                                : QStringLiteral(" (") + ergebnis.hinweis + QStringLiteral(")")),
              true);
        break;
    case Zustand::Fehler:
        setze(b, Art::Krit, QStringLiteral("Abgleich gestört"),
              QStringLiteral("Es wurde nichts verändert. ") + ergebnis.fehler, false);
        break;
    default:
        // No state at all: what came was not the Cloud's result, most often a network's
        // login page in its place or a transfer cut short.
        setze(b, Art::Warn, QStringLiteral("Unbekannter Zustand"),
              ergebnis.zustand.isEmpty() ? keinErgebnis : ergebnis.zustand, false);
        break;
    }
}

}  // namespace

QString wort(Art art)
{
    // Without a default label a compiler can warn when a new Art has no word here; the empty
    // string after the switch is for a value that matches no case.
    switch (art) {
    case Art::Gut:
        return QStringLiteral("gut");
    case Art::Warn:
        return QStringLiteral("warn");
    case Art::Krit:
        return QStringLiteral("krit");
    case Art::Aus:
        return QStringLiteral("aus");
    }
    return QString();
}

Bewertung bewerten(Zentrale& zentrale, Anlass anlass)
{
    return bewertenErgebnis(Api::abgleich(zentrale, anlass));
}

Bewertung bewertenErgebnis(const Antwort<Abgleichsantwort>& antwort)
{
    // The value is judged only when there is no error; below this point only the error is read.
    if (!antwort.fehler)
        return bewertenAntwort(antwort.wert);
    Bewertung b;
    // Being offline leaves art as Bewertung initialises it and allows the start with the local
    // library. Any other failure becomes Krit, leaves startbar at its initial value and passes on
    // whether the key was rejected.
    if (antwort.fehler->offline) {
        b.titel = QStringLiteral("Nicht abgeglichen");
        b.detail = QStringLiteral("Keine Verbindung zur Cloud – rekordbox startet mit dem Stand dieses ")
                   + Woerter::rechnerGenitiv() + QStringLiteral(". (") + antwort.fehler->meldung + QStringLiteral(")");
        b.offline = true;
        b.startbar = true;
    } else {
        b.art = Art::Krit;
        b.titel = QStringLiteral("Abgleich nicht möglich");
        b.detail = antwort.fehler->meldung;
        b.schluesselAbgewiesen = antwort.fehler->schluesselAbgewiesen;
    }
    b.detail = begrenzt(b.detail);
    return b;
}

Bewertung bewertenAntwort(const Abgleichsantwort& antwort)
{
    Bewertung b;
    b.statistik = antwort.statistik;
    b.betrieb = antwort.betrieb;

    zustandBewerten(b, antwort);

    // The two trial states already carry PROBE from probeBewerten, so a second one must not
    // follow. In trial operation an Aktuell answer, for example, gets the note appended here,
    // while a Krit verdict goes without it, as does a detail that already mentions "Probebetrieb".
    const bool probeZustand = antwort.zustand == Zustand::Schatten || antwort.zustand == Zustand::SchattenUnveraendert;
    if (antwort.betrieb == Betrieb::Schatten && !probeZustand && b.art != Art::Krit
        && !b.detail.contains(QStringLiteral("Probebetrieb")))
        b.detail += QLatin1Char(' ') + PROBE;

    // Only startable verdicts get the hints: with RekordboxOffen startbar is false and the other
    // computers are not mentioned. They come after the trial note, so a detail that is too long
    // loses the hints first.
    if (b.startbar) {
        if (const std::optional<QString> hinweise = andereHinweise(antwort.andere))
            b.detail += QLatin1Char(' ') + *hinweise;
    }

    // The pair holds the version first and the address second; without an offer both fields stay
    // as they were initialised.
    if (const auto angebot = updateAngebot(antwort)) {
        b.neueVersion = angebot->first;
        b.updateAdresse = angebot->second;
    }
    // The Cloud's texts ("fehler", a state, a hint) come in at any length.
    b.detail = begrenzt(b.detail);
    return b;
}
