#include "cloud/jsonlesen.h"

#include "cloud/zentrale.h"
#include "core/json.h"

#include <QHash>
#include <charconv>
#include <utility>
#include <vector>

namespace Jsonlesen {

namespace {

using simdjson::ondemand::json_type;

// simdjson 3.0 reads a number of more than 19 digits wrongly (0.33333333333333333333333
// as 6.7e-07): it checks the number's form, and the standard library reads its value,
// exactly rounded. Only a value that underflows keeps simdjson's 0.
Fehler zahlwert(Wert& wert, double& ziel)
{
    const std::string_view roh = wert.raw_json_token();
    if (const Fehler f = wert.get_double().get(ziel))
        return f;
    double genau = 0;
    if (std::from_chars(roh.data(), roh.data() + roh.size(), genau).ec == std::errc())
        ziel = genau;
    return simdjson::SUCCESS;
}

Fehler istVonArt(Wert& wert, json_type gesucht, bool& ja)
{
    json_type art;
    const Fehler f = wert.type().get(art);
    ja = !f && art == gesucht;
    return f;
}

// A container open in the walk of pruefen, with the child it hands out next.
struct Ebene {
    bool objekt = false;
    bool begonnen = false;
    simdjson::ondemand::array_iterator element, elementEnde;
    simdjson::ondemand::object_iterator feld, feldEnde;
};

// An object or array with its first child and its end.
template <typename Behaelter, typename Iterator>
Fehler oeffnen(simdjson::simdjson_result<Behaelter> ergebnis, Iterator& anfang, Iterator& ende)
{
    Behaelter behaelter;
    if (const Fehler f = std::move(ergebnis).get(behaelter))
        return f;
    if (const Fehler f = behaelter.begin().get(anfang))
        return f;
    return behaelter.end().get(ende);
}

// A scalar read as its kind demands, a string unescaped; a container is opened on `offen`,
// at most `grenze` deep with the `tiefe` containers around the walk's first value.
Fehler betreten(Wert& wert, std::vector<Ebene>& offen, std::size_t tiefe, std::size_t grenze)
{
    json_type art;
    if (const Fehler f = wert.type().get(art))
        return f;
    switch (art) {
    case json_type::object:
    case json_type::array: {
        if (tiefe + offen.size() >= grenze)
            return simdjson::DEPTH_ERROR;
        Ebene& e = offen.emplace_back();
        e.objekt = art == json_type::object;
        return e.objekt ? oeffnen(wert.get_object(), e.feld, e.feldEnde)
                        : oeffnen(wert.get_array(), e.element, e.elementEnde);
    }
    case json_type::number: {
        double unbenutzt = 0;
        return wert.get_double().get(unbenutzt);
    }
    case json_type::string:
        return wert.get_string().error();
    case json_type::boolean:
        return wert.get_bool().error();
    case json_type::null: {
        bool null = false;
        if (const Fehler f = wert.is_null().get(null))
            return f;
        return null ? simdjson::SUCCESS : simdjson::N_ATOM_ERROR;
    }
    }
    return simdjson::INCORRECT_TYPE;
}

// The innermost open container's next child, a member's name unescaped on the way; the
// container is closed when it has none, and `kind` then stays unset.
Fehler naechstes(std::vector<Ebene>& offen, std::optional<Wert>& kind)
{
    Ebene& e = offen.back();
    const bool weiter = std::exchange(e.begonnen, true);
    if (e.objekt) {
        if (weiter)
            ++e.feld;
        if (!(e.feld != e.feldEnde)) {
            offen.pop_back();
            return simdjson::SUCCESS;
        }
        auto feld = *e.feld;
        std::string_view name;
        if (const Fehler f = feld.unescaped_key().get(name))
            return f;
        return feld.value().get(kind.emplace());
    }
    if (weiter)
        ++e.element;
    if (!(e.element != e.elementEnde)) {
        offen.pop_back();
        return simdjson::SUCCESS;
    }
    return (*e.element).get(kind.emplace());
}

}  // namespace

// Walked with a stack of its own rather than by recursion: the playlist answer may nest as
// deep as the parser allows, and a hostile one must not run the thread out of stack.
Fehler pruefen(Wert wert, std::size_t tiefe, std::size_t grenze)
{
    std::vector<Ebene> offen;
    if (const Fehler f = betreten(wert, offen, tiefe, grenze))
        return f;
    while (!offen.empty()) {
        // The previous child is taken in full; then on to the next, or the container ends.
        std::optional<Wert> kind;
        if (const Fehler f = naechstes(offen, kind))
            return f;
        if (kind) {
            if (const Fehler f = betreten(*kind, offen, tiefe, grenze))
                return f;
        }
    }
    return simdjson::SUCCESS;
}

bool dokument(const QByteArray& daten, const std::function<Fehler(Wert)>& lesen)
{
    if (daten.size() > Zentrale::antwortGrenze)
        return false;
    simdjson::ondemand::parser parser(static_cast<std::size_t>(Zentrale::antwortGrenze));
    const simdjson::padded_string bytes(daten.constData(), static_cast<std::size_t>(daten.size()));
    simdjson::ondemand::document dok;
    if (parser.iterate(bytes).get(dok))
        return false;
    Wert oben;
    if (dok.get_value().get(oben) || pruefen(oben, 0, tiefeGrenze))
        return false;
    // After the one value nothing but blanks: a second document or stray bytes mean a
    // broken answer.
    if (dok.current_location().error() != simdjson::OUT_OF_BOUNDS)
        return false;
    dok.rewind();
    return !dok.get_value().get(oben) && !lesen(oben);
}

Fehler mitglieder(Wert wert, const std::function<Fehler(std::string_view, Wert)>& feld)
{
    bool istObjekt = false;
    if (const Fehler f = istVonArt(wert, json_type::object, istObjekt); f || !istObjekt)
        return f;
    simdjson::ondemand::object objekt;
    if (const Fehler f = wert.get_object().get(objekt))
        return f;
    for (auto eintrag : objekt) {
        simdjson::ondemand::field mitglied;
        std::string_view schluessel;
        if (const Fehler f = std::move(eintrag).get(mitglied))
            return f;
        if (const Fehler f = mitglied.unescaped_key().get(schluessel))
            return f;
        if (const Fehler f = feld(schluessel, mitglied.value()))
            return f;
    }
    return simdjson::SUCCESS;
}

Fehler felder(Wert wert, std::initializer_list<std::pair<std::string_view, Leser>> leser)
{
    return mitglieder(wert, [&leser](std::string_view schluessel, Wert kind) {
        for (const auto& [name, lesen] : leser)
            if (name == schluessel)
                return lesen(kind);
        return simdjson::SUCCESS;
    });
}

Leser alsText(QString& ziel)
{
    return [&ziel](Wert kind) { return text(kind, ziel); };
}

Leser alsZahl(std::optional<double>& ziel)
{
    return [&ziel](Wert kind) { return zahl(kind, ziel); };
}

Leser alsWahr(bool& ziel)
{
    return [&ziel](Wert kind) { return wahr(kind, ziel); };
}

Fehler elemente(Wert wert, const std::function<Fehler(Wert)>& element)
{
    bool istFeld = false;
    if (const Fehler f = istVonArt(wert, json_type::array, istFeld); f || !istFeld)
        return f;
    simdjson::ondemand::array feld;
    if (const Fehler f = wert.get_array().get(feld))
        return f;
    for (auto eintrag : feld) {
        Wert kind;
        if (const Fehler f = std::move(eintrag).get(kind))
            return f;
        if (const Fehler f = element(kind))
            return f;
    }
    return simdjson::SUCCESS;
}

Fehler text(Wert wert, QString& ziel)
{
    bool unbenutzt = false;
    return textUndWahr(wert, ziel, unbenutzt);
}

Fehler wahr(Wert wert, bool& ziel)
{
    QString unbenutzt;
    return textUndWahr(wert, unbenutzt, ziel);
}

Fehler textUndWahr(Wert wert, QString& alsText, bool& alsWahr)
{
    json_type art;
    if (const Fehler f = wert.type().get(art))
        return f;
    alsText.clear();
    alsWahr = false;
    switch (art) {
    case json_type::string: {
        std::string_view roh;
        if (const Fehler f = wert.get_string().get(roh))
            return f;
        alsText = QString::fromUtf8(roh.data(), static_cast<qsizetype>(roh.size()));
        return simdjson::SUCCESS;
    }
    case json_type::number: {
        double d = 0;
        if (const Fehler f = zahlwert(wert, d))
            return f;
        alsText = zahlAlsText(d);
        alsWahr = d != 0;
        return simdjson::SUCCESS;
    }
    case json_type::boolean: {
        if (const Fehler f = wert.get_bool().get(alsWahr))
            return f;
        alsText = alsWahr ? QStringLiteral("1") : QStringLiteral("0");
        return simdjson::SUCCESS;
    }
    case json_type::object:
    case json_type::array: {
        std::string_view roh;
        if (const Fehler f = simdjson::to_json_string(wert).get(roh))
            return f;
        alsText = QString::fromUtf8(roh.data(), static_cast<qsizetype>(roh.size()));
        return simdjson::SUCCESS;
    }
    case json_type::null:
        break;
    }
    return simdjson::SUCCESS;
}

Fehler zahl(Wert wert, std::optional<double>& ziel)
{
    double unbenutzt = 0;
    return zahlUndSumme(wert, ziel, unbenutzt);
}

Fehler summe(Wert wert, double& ziel)
{
    std::optional<double> unbenutzt;
    return zahlUndSumme(wert, unbenutzt, ziel);
}

Fehler zahlUndSumme(Wert wert, std::optional<double>& anzahl, double& gesamt)
{
    json_type art;
    if (const Fehler f = wert.type().get(art))
        return f;
    anzahl.reset();
    gesamt = 0;
    switch (art) {
    case json_type::number: {
        double d = 0;
        if (const Fehler f = zahlwert(wert, d))
            return f;
        anzahl = gesamt = d;
        return simdjson::SUCCESS;
    }
    case json_type::boolean: {
        bool b = false;
        if (const Fehler f = wert.get_bool().get(b))
            return f;
        anzahl = gesamt = b ? 1.0 : 0.0;
        return simdjson::SUCCESS;
    }
    case json_type::string: {
        std::string_view roh;
        if (const Fehler f = wert.get_string().get(roh))
            return f;
        anzahl = dezimalLesen(QString::fromUtf8(roh.data(), static_cast<qsizetype>(roh.size())));
        return simdjson::SUCCESS;
    }
    case json_type::object:
        return summeMit(wert, gesamt, {});
    case json_type::array:
    case json_type::null:
        break;
    }
    return simdjson::SUCCESS;
}

Fehler summeMit(Wert wert, double& gesamt,
                const std::function<void(std::string_view, const std::optional<double>&)>& jeMitglied)
{
    json_type art;
    if (const Fehler f = wert.type().get(art))
        return f;
    if (art != json_type::object) {
        std::optional<double> unbenutzt;
        return zahlUndSumme(wert, unbenutzt, gesamt);
    }
    // The last of a key given twice stands for it; the document was checked to be no
    // deeper than tiefeGrenze, so the recursion is bounded.
    QHash<QString, double> teile;
    const Fehler f = mitglieder(wert, [&teile, &jeMitglied](std::string_view schluessel, Wert kind) {
        std::optional<double> anzahl;
        double teil = 0;
        const Fehler g = zahlUndSumme(kind, anzahl, teil);
        teile.insert(QString::fromUtf8(schluessel.data(), static_cast<qsizetype>(schluessel.size())), teil);
        if (jeMitglied)
            jeMitglied(schluessel, anzahl);
        return g;
    });
    gesamt = 0;
    for (const double teil : std::as_const(teile))
        gesamt += teil;
    return f;
}

}  // namespace Jsonlesen
