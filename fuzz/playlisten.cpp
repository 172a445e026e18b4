// The playlist answer into the checkable tree, its chosen set and summary. Besides
// "no crash": whatever the reader takes, Qt's parser takes too, and the rules read on
// Qt's document give the same entries and choice; what Qt takes and writes out again,
// the reader reads as Qt reads it. Every node is reachable once, its row and
// parent link fit, a checked folder has everything inside it checked, and checking then
// unchecking the first top-level node marks its whole subtree and clears its ancestors.
#include "fuzzhilfe.h"

#include "cloud/playlistantwort.h"
#include "core/format.h"
#include "core/json.h"
#include "ui/settings/playlistbaum.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>
#include <optional>
#include <span>
#include <unordered_set>

namespace {

const QString geraet = QStringLiteral("mac");

// An "id" or "eltern" against Qt's value: a text by its content, a number by the number
// its token names, anything else no key.
bool schluesselWie(const Schluessel& s, const QJsonValue& v)
{
    if (v.isString())
        return s.art != Schluessel::Art::Keiner && s.alsText() == v.toString();
    if (v.isDouble())
        return s.art != Schluessel::Art::Keiner && s.alsText().toDouble() == v.toDouble();
    return s.art == Schluessel::Art::Keiner;
}

// A uuid or name: a text as it is, a number as its token, anything else empty.
bool textWie(const QString& t, const QJsonValue& v)
{
    if (v.isString())
        return t == v.toString();
    if (v.isDouble())
        return t.toDouble() == v.toDouble();
    return t.isEmpty();
}

// Counts truncated toward zero and held to the 64-bit range.
std::int64_t titelAus(double d)
{
    if (std::isnan(d))
        return 0;
    if (d >= 9223372036854775807.0)
        return INT64_MAX;
    if (d <= -9223372036854775807.0)
        return INT64_MIN;
    return std::int64_t(std::trunc(d));
}

// The rules of the answer read on Qt's document: the entries when "playlisten" is an array
// of objects and not longer than the limit, the choice when "lokal"[geraet] is an array
// of texts.
bool wieQt(const Playlistantwort& gelesen, const QJsonObject& antwort)
{
    QSet<QString> vorher;
    const QJsonValue eigene = pfad(antwort, QStringLiteral("lokal")).toObject().value(geraet);
    bool nurTexte = eigene.isArray();
    for (const QJsonValue& v : eigene.toArray()) {
        nurTexte = nurTexte && v.isString();
        vorher.insert(v.toString());
    }
    if (!nurTexte)
        vorher.clear();
    if (gelesen.vorher != vorher)
        return false;

    const QJsonArray liste = antwort.value(QStringLiteral("playlisten")).toArray();
    bool nurObjekte = true;
    for (const QJsonValue& v : liste)
        nurObjekte = nurObjekte && v.isObject();
    const bool zuViele = nurObjekte && std::size_t(liste.size()) > Playlistantwort::hoechstens;
    if (gelesen.zuViele != zuViele)
        return false;
    if (!nurObjekte || zuViele)
        return gelesen.eintraege.empty();
    if (gelesen.eintraege.size() != std::size_t(liste.size()))
        return false;
    for (qsizetype i = 0; i < liste.size(); ++i) {
        const QJsonObject o = liste[i].toObject();
        const Playlisteintrag& e = gelesen.eintraege[std::size_t(i)];
        const QJsonValue name = o.value(QStringLiteral("name"));
        if (!schluesselWie(e.id, o.value(QStringLiteral("id")))
            || !schluesselWie(e.eltern, o.value(QStringLiteral("eltern")))
            || !textWie(e.uuid, o.value(QStringLiteral("uuid")))
            || (name.isString() ? e.name != begrenzt(name.toString()) : !textWie(e.name, name))
            || e.ordner != (o.value(QStringLiteral("ordner")).isBool() && o.value(QStringLiteral("ordner")).toBool())
            || e.titel != titelAus(zahl(o.value(QStringLiteral("titel"))).value_or(0.0))
            || e.seq != zahl(o.value(QStringLiteral("seq"))).value_or(0.0) || e.gewaehlt != vorher.contains(e.uuid))
            return false;
    }
    return true;
}

bool leer(const Playlistantwort& a)
{
    return a.eintraege.empty() && a.vorher.isEmpty() && !a.zuViele;
}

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
    const Playlistantwort gelesen = Playlistantwort::lesen(koerper, geraet);

    QJsonParseError fehler;
    const QJsonDocument dokument = QJsonDocument::fromJson(koerper, &fehler);
    const bool qtNimmt = fehler.error == QJsonParseError::NoError && dokument.isObject();
    if (!leer(gelesen)) {
        pruefe(qtNimmt, "was der Leser nimmt, nimmt auch Qt");
        pruefe(wieQt(gelesen, dokument.object()), "der Leser liest wie die Regeln auf Qts Dokument");
    }
    if (qtNimmt) {
        // Qt's writing is plain JSON, read again by Qt as the rules' ground. Only a lone
        // surrogate, which Qt writes back as its escape, is no Unicode text.
        const QByteArray neu = dokument.toJson(QJsonDocument::Compact);
        if (!QString::fromUtf8(neu).contains(QRegularExpression(QStringLiteral(R"(\\ud[89a-f])"))))
            pruefe(wieQt(Playlistantwort::lesen(neu, geraet), QJsonDocument::fromJson(neu).object()),
                   "was Qt schreibt, liest der Leser wie Qt");
    }

    Playlistbaum baum;
    baum.einlesen(gelesen);
    baumPruefen(baum);
    pruefe(!baum.zusammenfassung(Betrieb::Schatten).isEmpty(), "Zusammenfassung nie leer");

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
        pruefe(!baum.zusammenfassung(Betrieb::Scharf).isEmpty(), "Zusammenfassung nie leer");
        pruefe(baum.gewaehlt().size() <= qsizetype(alle.size()), "gewählt höchstens alle");
    }
    baum.einlesen({});
    pruefe(baum.wurzeln().empty(), "neu eingelesen ohne Antwort ist leer");
    return 0;
}
