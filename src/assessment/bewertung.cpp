#include "assessment/bewertung.h"

#include "assessment/aenderungen.h"
#include "assessment/update.h"
#include "cloud/api.h"
#include "core/format.h"
#include "core/json.h"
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

double aenderungenSumme(const QJsonValue& ergebnis)
{
    return summe(pfad(ergebnis, QStringLiteral("aendert_zentrale")))
           + summe(pfad(ergebnis, QStringLiteral("aendert_geraet")));
}

void setze(Bewertung& b, Art art, const QString& titel, const QString& detail, bool startbar)
{
    b.art = art;
    b.titel = titel;
    b.detail = detail;
    b.startbar = startbar;
}

// A trial run keeps its result under "ergebnis", an unchanged one the last result
// the Cloud remembers for this computer.
void probeBewerten(Bewertung& b, const QJsonValue& ergebnis)
{
    if (ergebnis.isUndefined())
        setze(b, Art::Gut, QStringLiteral("Bibliothek geprüft"), PROBE, true);
    else if (aenderungenSumme(ergebnis) == 0)
        setze(b, Art::Gut, abgeglichen, QStringLiteral("Identisch mit der Cloud. ") + PROBE, true);
    else
        setze(b, Art::Warn, QStringLiteral("Unterschiede gefunden"),
              richtungen(ergebnis, true) + QLatin1Char(' ') + PROBE, true);
}

void zustandBewerten(Bewertung& b, const QJsonValue& antwort, const QString& zustand)
{
    const QJsonValue ergebnis = pfad(antwort, QStringLiteral("ergebnis"));
    if (zustand == QLatin1String("aktuell")) {
        setze(b, Art::Gut, abgeglichen, nichtsZuUebertragen, true);
    } else if (zustand == QLatin1String("abgeglichen")) {
        setze(b, Art::Gut, abgeglichen,
              aenderungenSumme(ergebnis) == 0 ? nichtsZuUebertragen : richtungen(ergebnis, false), true);
    } else if (zustand == QLatin1String("schatten")) {
        probeBewerten(b, ergebnis);
    } else if (zustand == QLatin1String("schatten_unveraendert")) {
        probeBewerten(b, pfad(antwort, QStringLiteral("geraet.schatten_ergebnis")));
    } else if (zustand == QLatin1String("rekordbox_offen")) {
        setze(b, Art::Aus, QStringLiteral("rekordbox läuft"),
              QStringLiteral("Der Abgleich folgt, sobald rekordbox beendet ist."), false);
    } else if (zustand == QLatin1String("verschoben")) {
        const QString hinweis = text(antwort, QStringLiteral("ergebnis.hinweis"));
        setze(b, Art::Warn, QStringLiteral("Abgleich verschoben"),
              QStringLiteral("Es wurde nichts verändert, der nächste Abgleich holt es nach.")
                  + (hinweis.isEmpty() ? QString() : QStringLiteral(" (") + hinweis + QStringLiteral(")")),
              true);
    } else if (zustand == QLatin1String("laeuft_schon")) {
        setze(b, Art::Warn, QStringLiteral("Cloud ist beschäftigt"),
              QStringLiteral("Ein anderer Abgleich läuft noch. kistenweg versucht es gleich wieder."), false);
        b.beschaeftigt = true;
    } else if (zustand == QLatin1String("angehalten")) {
        setze(b, Art::Krit, QStringLiteral("Abgleich angehalten"),
              QStringLiteral("Zur Sicherheit wurde nichts verändert: dieser Abgleich hätte ungewöhnlich viel "
                             "gelöscht. Deine Bibliothek ist unverändert, der Betreiber der Cloud schaut es sich an."),
              false);
        protokoll(QStringLiteral("angehalten: ") + text(antwort, QStringLiteral("geraet.zustand")));
    } else if (zustand == QLatin1String("fehler")) {
        setze(b, Art::Krit, QStringLiteral("Abgleich gestört"),
              QStringLiteral("Es wurde nichts verändert. ") + text(antwort, QStringLiteral("ergebnis.fehler")), false);
    } else if (zustand == QLatin1String("nicht_erreichbar")) {
        setze(b, Art::Warn,
              QStringLiteral("Die Cloud erreicht diesen ") + Woerter::rechner() + QStringLiteral(" nicht"),
              QStringLiteral("Der Fernzugang (SSH) zu diesem ") + Woerter::rechner()
                  + QStringLiteral(" fehlt gerade. rekordbox startet mit dem Stand dieses ") + Woerter::rechnerGenitiv()
                  + u'.',
              true);
    } else {
        // No state at all: what came was not the Cloud's result, most often a network's
        // login page in its place or a transfer cut short.
        setze(b, Art::Warn, QStringLiteral("Unbekannter Zustand"), zustand.isEmpty() ? keinErgebnis : zustand, false);
    }
}

}  // namespace

QString wort(Art art)
{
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

Bewertung bewertenErgebnis(const Antwort& antwort)
{
    if (!antwort.fehler)
        return bewertenAntwort(antwort.json);
    Bewertung b;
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

Bewertung bewertenAntwort(const QJsonValue& antwort)
{
    Bewertung b;
    b.antwort = antwort;
    b.betrieb = text(antwort, QStringLiteral("betrieb"));
    const bool probe = b.betrieb == QLatin1String("schatten");
    const QString zustand = text(antwort, QStringLiteral("ergebnis.zustand"));

    zustandBewerten(b, antwort, zustand);

    const bool probeZustand = zustand == QLatin1String("schatten") || zustand == QLatin1String("schatten_unveraendert");
    if (probe && !probeZustand && b.art != Art::Krit && !b.detail.contains(QStringLiteral("Probebetrieb")))
        b.detail += QLatin1Char(' ') + PROBE;

    if (b.startbar) {
        if (const std::optional<QString> hinweise = andereHinweise(antwort))
            b.detail += QLatin1Char(' ') + *hinweise;
    }

    if (const auto angebot = updateAngebot(antwort)) {
        b.neueVersion = angebot->first;
        b.updateAdresse = angebot->second;
    }
    // The Cloud's texts ("fehler", a state, a hint) come in at any length.
    b.detail = begrenzt(b.detail);
    return b;
}
