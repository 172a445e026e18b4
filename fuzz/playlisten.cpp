// The playlist answer into the checkable tree, its chosen set and summary. Besides
// "no crash": the one-pass reader, where it takes the answer, reads it exactly as the
// JSON library and its accessors do; every node is reachable once, its row and parent
// link fit, a checked folder has everything inside it checked, and checking then
// unchecking the first top-level node marks its whole subtree and clears its ancestors.
#include "fuzzhilfe.h"

#include "cloud/zentrale.h"
#include "ui/settings/playlistbaum.h"

#include <optional>
#include <span>
#include <unordered_set>

namespace {

void baumPruefen(const Playlistbaum& baum)
{
    std::unordered_set<const Knoten*> gesehen;
    for (const Knoten* k : Playlistbaum::alle(baum.wurzeln())) {
        pruefe(gesehen.insert(k).second, "jeder Knoten nur einmal im Baum");
        const std::span<Knoten> geschwister = k->eltern ? k->eltern->kinder : baum.wurzeln();
        pruefe(k->zeile >= 0 && std::size_t(k->zeile) < geschwister.size() && &geschwister[std::size_t(k->zeile)] == k,
               "Zeile und Eltern passen zum Platz");
        pruefe(k->kinder.empty() || k->ordner, "nur Ordner haben Kinder");
        pruefe(!k->eltern || !k->eltern->haken || k->haken, "im gewählten Ordner ist alles gewählt");
        pruefe(baum.knoten(baum.indexVon(k)) == k, "Index und Knoten entsprechen sich");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    fuzzOrdner();
    const QByteArray koerper(reinterpret_cast<const char*>(daten), qsizetype(groesse));
    const Antwort antwort = Zentrale::auswerten(200, koerper);
    const Playlistantwort gelesen = Playlistantwort::lesen(koerper, QStringLiteral("mac"));
    // The one pass, where it takes the answer, reads it as the JSON library does.
    if (const std::optional<Playlistantwort> direkt = Playlistantwort::direkt(koerper, QStringLiteral("mac")))
        pruefe(*direkt == Playlistantwort::aus(antwort.json, QStringLiteral("mac")),
               "der eine Durchgang liest wie die JSON-Bibliothek");

    Playlistbaum baum;
    baum.einlesen(gelesen);
    baumPruefen(baum);
    pruefe(!baum.zusammenfassung(QStringLiteral("schatten")).isEmpty(), "Zusammenfassung nie leer");

    if (!baum.wurzeln().empty()) {
        const QModelIndex erster = baum.index(0, 0);
        baum.hakenGeaendert(erster, true);
        for (const Knoten* k : Playlistbaum::alle(baum.wurzeln().front().kinder))
            pruefe(k->haken, "ein gewählter Ordner wählt alles darin");
        baumPruefen(baum);
        const std::vector<Knoten*> alle = Playlistbaum::alle(baum.wurzeln());
        Knoten* tiefster = alle.back();
        baum.hakenGeaendert(baum.indexVon(tiefster), false);
        for (const Knoten* oben = tiefster->eltern; oben; oben = oben->eltern)
            pruefe(!oben->haken, "abgewählt wählt die Ordner darüber ab");
        baumPruefen(baum);
        pruefe(!baum.zusammenfassung(QStringLiteral("scharf")).isEmpty(), "Zusammenfassung nie leer");
        pruefe(baum.gewaehlt().size() <= qsizetype(alle.size()), "gewählt höchstens alle");
    }
    baum.einlesen({});
    pruefe(baum.wurzeln().empty(), "neu eingelesen ohne Antwort ist leer");
    return 0;
}
