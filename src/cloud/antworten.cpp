/*
 * Decodes the Cloud's JSON answers into plain structs. Jsonlesen::dokument checks the whole
 * document before it runs the callback given to it; there felder sends each known member to its
 * reader, which writes through a reference into the answer being built, and skips the others. An
 * error from a reader makes dokument return false, and the caller then gets an empty answer rather
 * than a half-filled one.
 */
#include "cloud/antworten.h"

#include "cloud/jsonlesen.h"

#include <utility>

using Jsonlesen::Fehler;
using Jsonlesen::Wert;

namespace {

// Each reader below takes one value and fills a fresh target: a member given twice
// replaces all that the first one brought, as the last of equal keys stands.

Fehler aenderungenLesen(Wert wert, Aenderungen& ziel)
{
    ziel = {};
    // The sum takes in every member, the callback only picks out two: {"djmdContent": 3,
    // "djmdPlaylist": 2, "x": 5} gives summe 10, titel 3, playlisten 2. A count sent as a string
    // may fill titel but adds nothing to summe.
    return Jsonlesen::summeMit(wert, ziel.summe,
                               [&ziel](std::string_view schluessel, const std::optional<double>& anzahl) {
                                   if (schluessel == "djmdContent")
                                       ziel.titel = anzahl;
                                   else if (schluessel == "djmdPlaylist")
                                       ziel.playlisten = anzahl;
                               });
}

Jsonlesen::Leser alsAenderungen(Aenderungen& ziel)
{
    // The reader keeps a reference, so ziel must outlive it; here it is used up within the felder
    // call it is passed to.
    return [&ziel](Wert kind) { return aenderungenLesen(kind, ziel); };
}

Fehler richtungenLesen(Wert wert, Aenderungsrichtungen& ziel)
{
    ziel = {};
    return Jsonlesen::felder(
        wert, {{"aendert_zentrale", alsAenderungen(ziel.zentrale)}, {"aendert_geraet", alsAenderungen(ziel.geraet)}});
}

Fehler ergebnisLesen(Wert wert, Abgleichsergebnis& ziel)
{
    ziel = {};
    return Jsonlesen::felder(wert, {{"zustand", Jsonlesen::alsText(ziel.zustand)},
                                    {"hinweis", Jsonlesen::alsText(ziel.hinweis)},
                                    {"fehler", Jsonlesen::alsText(ziel.fehler)},
                                    {"aendert_zentrale", alsAenderungen(ziel.aenderungen.zentrale)},
                                    {"aendert_geraet", alsAenderungen(ziel.aenderungen.geraet)}});
}

Fehler geraetLesen(Wert wert, Abgleichsantwort& ziel)
{
    // ziel is the whole answer, so only what "geraet" fills is cleared; other members may have
    // been read before it.
    ziel.geraetZustand.clear();
    ziel.schattenErgebnis.reset();
    return Jsonlesen::felder(wert, {{"zustand", Jsonlesen::alsText(ziel.geraetZustand)},
                                    {"schatten_ergebnis", [&ziel](Wert kind) {
                                         // emplace comes before the value is looked at, so even
                                         // null or a number leaves schattenErgebnis present, with
                                         // sums of 0.
                                         return richtungenLesen(kind, ziel.schattenErgebnis.emplace());
                                     }}});
}

Fehler statistikLesen(Wert wert, std::optional<Statistik>& ziel)
{
    // Collected apart from ziel, because only the end of the object shows whether "titel" was
    // among its members.
    Statistik s;
    bool mitTitel = false;
    const Fehler f = Jsonlesen::felder(wert, {{"titel",
                                               [&s, &mitTitel](Wert kind) {
                                                   // Presence counts, not the value: "titel": null
                                                   // still keeps the statistics, with titel holding no
                                                   // number.
                                                   mitTitel = true;
                                                   return Jsonlesen::zahl(kind, s.titel);
                                               }},
                                              {"playlisten", Jsonlesen::alsZahl(s.playlisten)},
                                              {"hot_cues", Jsonlesen::alsZahl(s.hotCues)},
                                              {"dateigroesse", Jsonlesen::alsZahl(s.dateigroesse)},
                                              {"analysiert", Jsonlesen::alsZahl(s.analysiert)},
                                              {"analysegroesse", Jsonlesen::alsZahl(s.analysegroesse)},
                                              {"stand", Jsonlesen::alsText(s.stand)}});
    // Without "titel" the numbers stand for nothing the window shows.
    ziel.reset();
    if (mitTitel)
        ziel = std::move(s);
    return f;
}

Fehler appLesen(Wert wert, Abgleichsantwort& ziel)
{
    ziel.appVersion.clear();
    ziel.appAdresse.clear();
    return Jsonlesen::felder(
        wert, {{"version", Jsonlesen::alsText(ziel.appVersion)}, {"url", Jsonlesen::alsText(ziel.appAdresse)}});
}

Jsonlesen::Leser alsAndere(QList<AndererRechner>& ziel)
{
    return [&ziel](Wert kind) {
        // Clears when the reader runs, not when it is made, so a second "andere" replaces the list
        // instead of adding to it.
        ziel.clear();
        return Jsonlesen::elemente(kind, [&ziel](Wert element) {
            // The reference stays good because the list grows again only after this element is
            // read. An element that is no object still leaves an entry, without a name and with
            // both flags false.
            AndererRechner& rechner = ziel.emplace_back();
            return Jsonlesen::felder(element, {{"name", Jsonlesen::alsText(rechner.name)},
                                               {"rekordbox_offen", Jsonlesen::alsWahr(rechner.rekordboxOffen)},
                                               {"laeuft", Jsonlesen::alsWahr(rechner.laeuft)}});
        });
    };
}

Betrieb betriebAus(const QString& wort)
{
    if (wort == QLatin1String("schatten"))
        return Betrieb::Schatten;
    if (wort == QLatin1String("scharf"))
        return Betrieb::Scharf;
    return Betrieb::Unbekannt;
}

Zustand zustandAus(const QString& wort)
{
    // Compared exactly, case included; a word not listed here ends as Unbekannt, while
    // ergebnis->zustand keeps it as sent.
    static const std::pair<const char*, Zustand> woerter[] = {
        {"aktuell", Zustand::Aktuell},
        {"abgeglichen", Zustand::Abgeglichen},
        {"schatten", Zustand::Schatten},
        {"schatten_unveraendert", Zustand::SchattenUnveraendert},
        {"rekordbox_offen", Zustand::RekordboxOffen},
        {"verschoben", Zustand::Verschoben},
        {"laeuft_schon", Zustand::LaeuftSchon},
        {"angehalten", Zustand::Angehalten},
        {"fehler", Zustand::Fehler},
        {"nicht_erreichbar", Zustand::NichtErreichbar},
    };
    for (const auto& [text, zustand] : woerter)
        if (wort == QLatin1String(text))
            return zustand;
    return Zustand::Unbekannt;
}

}  // namespace

Abgleichsantwort Abgleichsantwort::lesen(const QByteArray& daten)
{
    Abgleichsantwort a;
    QString betrieb;
    // Operating mode and state arrive as text and become enums only after the walk, when the last
    // of any repeated key has settled.
    const bool gelesen = Jsonlesen::dokument(daten, [&a, &betrieb](Wert oben) {
        return Jsonlesen::felder(oben,
                                 {{"betrieb", Jsonlesen::alsText(betrieb)},
                                  {"ergebnis", [&a](Wert kind) { return ergebnisLesen(kind, a.ergebnis.emplace()); }},
                                  {"geraet", [&a](Wert kind) { return geraetLesen(kind, a); }},
                                  {"statistik", [&a](Wert kind) { return statistikLesen(kind, a.statistik); }},
                                  {"app", [&a](Wert kind) { return appLesen(kind, a); }},
                                  {"andere", alsAndere(a.andere)}});
    });
    if (!gelesen)
        return {};
    a.betrieb = betriebAus(betrieb);
    // Without "ergebnis" the empty word goes in and comes out as Unbekannt.
    a.zustand = zustandAus(a.ergebnis ? a.ergebnis->zustand : QString());
    return a;
}

Standantwort Standantwort::lesen(const QByteArray& daten)
{
    Standantwort s;
    const bool gelesen = Jsonlesen::dokument(daten, [&s](Wert oben) {
        return Jsonlesen::felder(oben, {{"ausstehend",
                                         [&s](Wert kind) {
                                             QString alsText;
                                             // Both readings come from one pass over the value.
                                             // JSON true sets both flags; the string "1" sets only
                                             // ausstehendAlsText, since textUndWahr leaves the
                                             // truth false for strings.
                                             const Fehler f = Jsonlesen::textUndWahr(kind, alsText, s.ausstehend);
                                             s.ausstehendAlsText =
                                                 alsText == QLatin1String("1") || alsText == QLatin1String("true");
                                             return f;
                                         }},
                                        {"andere", alsAndere(s.andere)}});
    });
    return gelesen ? s : Standantwort{};
}

QString fehlertextLesen(const QByteArray& daten)
{
    QString fehler;
    const bool gelesen = Jsonlesen::dokument(daten, [&fehler](Wert oben) {
        return Jsonlesen::felder(oben, {{"fehler", Jsonlesen::alsText(fehler)}});
    });
    // An error body that is no JSON, such as an HTML page, gives the empty text too.
    return gelesen ? fehler : QString();
}
