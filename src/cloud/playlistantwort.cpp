#include "cloud/playlistantwort.h"

#include "cloud/jsonlesen.h"
#include "core/format.h"

#include <QHashFunctions>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <simdjson.h>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

size_t qHash(const Schluessel& s, size_t saat)
{
    switch (s.art) {
    case Schluessel::Art::Zahl:
        return ::qHash(s.zahl, saat);
    case Schluessel::Art::Text:
        return ::qHash(s.text, saat);
    case Schluessel::Art::Keiner:
        break;
    }
    return saat;
}

namespace {

namespace od = simdjson::ondemand;

// The request layer's parser refuses deeper nesting; so does this reader, and it keeps
// the stack of a walk over a hostile answer small.
constexpr std::size_t tiefeGrenze = 1024;

// "0", or an optional minus and at most 18 digits without a leading zero: the form
// QString::number writes, so the number's text is exactly these bytes ("-0" is no such
// form, the number 0 writes "0"). 18 digits always fit 64 bits.
bool ganzeZahlAus(std::string_view t, qint64& wert)
{
    const bool minus = !t.empty() && t.front() == '-';
    const std::string_view ziffern = t.substr(minus ? 1 : 0);
    if (ziffern.empty() || ziffern.size() > 18 || (ziffern.front() == '0' && (ziffern.size() > 1 || minus)))
        return false;
    qint64 ergebnis = 0;
    for (const char z : ziffern) {
        if (z < '0' || z > '9')
            return false;
        ergebnis = ergebnis * 10 + (z - '0');
    }
    wert = minus ? -ergebnis : ergebnis;
    return true;
}

// Filled in place: a key returned and then assigned moves and drops its text once more per
// id, a good share of reading the usual number.
void schluesselAus(std::string_view text, Schluessel& s)
{
    if (ganzeZahlAus(text, s.zahl)) {
        s.art = Schluessel::Art::Zahl;
    } else {
        s.art = Schluessel::Art::Text;
        s.text = QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
}

std::int64_t titelAus(double wert)
{
    const double roh = std::trunc(wert);
    // Beyond the 64-bit range the conversion is undefined; such counts are held at the edge.
    constexpr double grenze = 9223372036854775807.0;
    if (std::isnan(roh))
        return 0;
    if (roh >= grenze)
        return std::numeric_limits<std::int64_t>::max();
    if (roh <= -grenze)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(roh);
}

// A number as the answer wrote it; the token runs up to the next one, blanks included.
std::string_view zahlToken(od::value& wert)
{
    std::string_view roh = wert.raw_json_token();
    while (!roh.empty() && (roh.back() == ' ' || roh.back() == '\t' || roh.back() == '\n' || roh.back() == '\r'))
        roh.remove_suffix(1);
    return roh;
}

// Reads the answer in one pass. Every value is taken in full, also those that are not
// read: an answer that is not JSON throughout reads as none, as the request layer's
// parser takes every other answer. Nothing recurses: a value that is not read is walked
// with its open containers on a stack of our own.
class Leser {
public:
    explicit Leser(const QString& geraet) : geraet_(geraet.toStdString()) {}

    bool lesen(QByteArray& bytes, Playlistantwort& ziel)
    {
        // The parser reads ahead past the end. Room for that is made behind the bytes: a large
        // answer's memory grows in place, where a padded copy would be a second answer.
        bytes.reserve(bytes.size() + qsizetype(simdjson::SIMDJSON_PADDING));
        // The request layer's parser takes a leading byte order mark, so it is no fault here.
        const std::size_t bom = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        const simdjson::padded_string_view gepolstert(bytes.constData() + bom, std::size_t(bytes.size()) - bom,
                                                      std::size_t(bytes.capacity()) - bom);
        groesse_ = gepolstert.size();
        od::parser parser;
        od::document dokument;
        od::object oben;
        // Room for a level beyond the limit: the parser keeps a place per level and does not
        // look past its own bound; the walk below refuses first.
        if (parser.allocate(gepolstert.size(), tiefeGrenze + 2) || parser.iterate(gepolstert).get(dokument)
            || dokument.get_object().get(oben))
            return false;
        const bool ok = mitglieder(oben, [&](std::string_view name, od::value& wert) {
            return name == "playlisten" ? playlisten(wert, ziel)
                   : name == "lokal"    ? lokal(wert, ziel.vorher)
                                        : pruefen(wert, 1);
        });
        if (!ok)
            return false;
        // Past the end only when the object closed and nothing follows.
        return dokument.current_location().error() == simdjson::OUT_OF_BOUNDS;
    }

private:
    static bool art(od::value& wert, od::json_type& ziel) { return !wert.type().get(ziel); }

    // Each member of `objekt` in turn, by its name as a text; stops at the first fault.
    template <typename Leseart>
    static bool mitglieder(od::object& objekt, Leseart&& lesen)
    {
        for (auto ergebnis : objekt) {
            od::field feld;
            std::string_view name;
            if (std::move(ergebnis).get(feld))
                return false;
            // A name without an escape, as nearly all are, is its bytes up to the closing
            // quote; the quote is there, or the answer would not have been taken at all.
            const char* anfang = feld.key().raw();
            const char* p = anfang;
            while (*p != '"' && *p != '\\' && *p != '\0')
                ++p;
            if (*p == '"')
                name = std::string_view(anfang, std::size_t(p - anfang));
            else if (feld.unescaped_key().get(name))
                return false;
            if (!lesen(name, feld.value()))
                return false;
        }
        return true;
    }

    enum class Geoeffnet { ja, andereArt, fehler };

    // `wert` as the array or object `ziel` when it is of that kind; a value of another kind
    // is taken in full.
    template <typename Behaelter>
    static Geoeffnet oeffnen(od::value& wert, Behaelter& ziel, std::size_t tiefe)
    {
        constexpr bool liste = std::is_same_v<Behaelter, od::array>;
        od::json_type a;
        if (!art(wert, a))
            return Geoeffnet::fehler;
        if (a != (liste ? od::json_type::array : od::json_type::object))
            return pruefen(wert, tiefe) ? Geoeffnet::andereArt : Geoeffnet::fehler;
        bool fehler = false;
        if constexpr (liste)
            fehler = wert.get_array().get(ziel);
        else
            fehler = wert.get_object().get(ziel);
        return fehler ? Geoeffnet::fehler : Geoeffnet::ja;
    }

    // Any value, taken in full and dropped; `tiefe` containers hold it.
    static bool pruefen(od::value wert, std::size_t tiefe) { return !Jsonlesen::pruefen(wert, tiefe, tiefeGrenze); }

    // A text's content. Without an escape, as nearly all are, it is the bytes between the
    // quotes, checked as Unicode with the whole answer, and taken without a copy.
    static bool textInhalt(od::value& wert, std::string_view& ziel)
    {
        const std::string_view roh = wert.raw_json_token();
        const std::size_t ende = roh.rfind('"');
        if (ende > 0 && ende != std::string_view::npos
            && roh.substr(1, ende - 1).find('\\') == std::string_view::npos) {
            od::raw_json_string weiter;
            ziel = roh.substr(1, ende - 1);
            return !wert.get_raw_json_string().get(weiter);
        }
        return !wert.get_string().get(ziel);
    }

    // A number's token, checked as a JSON number. A whole number in plain decimal form, the
    // usual id and count, is one by its form and needs no reading; the iterator passes over
    // it as over anything not read.
    static bool zahlGeprueft(od::value& wert, std::string_view& token)
    {
        token = zahlToken(wert);
        qint64 ganz = 0;
        double d = 0;
        return ganzeZahlAus(token, ganz) || !wert.get_double().get(d);
    }

    static bool schluessel(od::value wert, Schluessel& ziel)
    {
        od::json_type a;
        if (!art(wert, a))
            return false;
        ziel = {};
        if (a == od::json_type::string) {
            std::string_view s;
            if (!textInhalt(wert, s))
                return false;
            schluesselAus(s, ziel);
            return true;
        }
        if (a == od::json_type::number) {
            // Checked as zahlGeprueft does, with the form read once: the usual id is a number
            // by its form, and only another token is parsed to be checked.
            schluesselAus(zahlToken(wert), ziel);
            double d = 0;
            return ziel.art == Schluessel::Art::Zahl || !wert.get_double().get(d);
        }
        // true, null, an object: no parent and no id.
        return pruefen(wert, 3);
    }

    // A text, or a number as written; anything else is the empty text.
    static bool textWert(od::value wert, QString& ziel)
    {
        od::json_type a;
        if (!art(wert, a))
            return false;
        std::string_view s;
        if (a == od::json_type::string) {
            if (!textInhalt(wert, s))
                return false;
        } else if (a == od::json_type::number) {
            if (!zahlGeprueft(wert, s))
                return false;
        } else if (!pruefen(wert, 3)) {
            return false;
        }
        ziel = QString::fromUtf8(s.data(), qsizetype(s.size()));
        return true;
    }

    // A number, as every answer's numbers are read: also a decimal text and a truth value.
    static bool zahlWert(od::value wert, double& ziel)
    {
        od::json_type a;
        if (!art(wert, a))
            return false;
        ziel = 0;
        qint64 ganz = 0;
        // Exact as a double below 2^53, which is every count a library has.
        if (a == od::json_type::number && ganzeZahlAus(zahlToken(wert), ganz) && ganz > -(qint64(1) << 53)
            && ganz < (qint64(1) << 53)) {
            ziel = double(ganz);
            return true;
        }
        if (a != od::json_type::number && a != od::json_type::string && a != od::json_type::boolean)
            return pruefen(wert, 3);
        std::optional<double> gelesen;
        if (Jsonlesen::zahl(wert, gelesen))
            return false;
        ziel = gelesen.value_or(0.0);
        return true;
    }

    static bool eintrag(od::value wert, Playlisteintrag& e)
    {
        od::object felder;
        if (wert.get_object().get(felder))
            return false;
        return mitglieder(felder, [&e](std::string_view name, od::value& v) {
            if (name == "id")
                return schluessel(v, e.id);
            if (name == "eltern")
                return schluessel(v, e.eltern);
            if (name == "uuid")
                return textWert(v, e.uuid);
            if (name == "name") {
                const bool ok = textWert(v, e.name);
                e.name = begrenzt(std::move(e.name));
                return ok;
            }
            if (name == "ordner") {
                od::json_type a;
                e.ordner = false;
                return art(v, a) && (a == od::json_type::boolean ? !v.get_bool().get(e.ordner) : pruefen(v, 3));
            }
            if (name == "titel") {
                double d = 0;
                const bool ok = zahlWert(v, d);
                e.titel = titelAus(d);
                return ok;
            }
            if (name == "seq")
                return zahlWert(v, e.seq);
            return pruefen(v, 3);
        });
    }

    bool playlisten(od::value wert, Playlistantwort& ziel) const
    {
        ziel.eintraege.clear();
        ziel.zuViele = false;
        od::array liste;
        if (const Geoeffnet g = oeffnen(wert, liste, 1); g != Geoeffnet::ja)
            return g == Geoeffnet::andereArt;
        // An entry of a real answer takes about 100 bytes or more, so the list mostly fits
        // at once instead of moving through its doublings.
        ziel.eintraege.reserve(std::min(Playlistantwort::hoechstens, groesse_ / 96));
        od::json_type a;
        std::size_t anzahl = 0;
        // An array holding anything but objects is not a playlist list at all.
        bool nurObjekte = true;
        for (auto element : liste) {
            od::value e;
            if (std::move(element).get(e) || !art(e, a))
                return false;
            nurObjekte = nurObjekte && a == od::json_type::object;
            // Past the limit the entries are only taken, not kept: the list is refused whole.
            const bool behalten = nurObjekte && ++anzahl <= Playlistantwort::hoechstens;
            if (!(behalten ? eintrag(e, ziel.eintraege.emplace_back()) : pruefen(e, 2)))
                return false;
        }
        if (!nurObjekte || anzahl > Playlistantwort::hoechstens) {
            ziel.eintraege = {};
            ziel.zuViele = nurObjekte;
        }
        return true;
    }

    // The choice stored for this device: "lokal"[geraet] when it is an array of texts.
    bool lokal(od::value wert, QSet<QString>& vorher) const
    {
        vorher.clear();
        od::object geraete;
        if (const Geoeffnet g = oeffnen(wert, geraete, 1); g != Geoeffnet::ja)
            return g == Geoeffnet::andereArt;
        return mitglieder(geraete, [&](std::string_view name, od::value& v) {
            if (name != geraet_)
                return pruefen(v, 2);
            vorher.clear();
            od::array texte;
            if (const Geoeffnet g = oeffnen(v, texte, 2); g != Geoeffnet::ja)
                return g == Geoeffnet::andereArt;
            // Counted first, so the set is made once at its size instead of through its doublings.
            std::size_t anzahl = 0;
            if (texte.count_elements().get(anzahl))
                return false;
            vorher.reserve(qsizetype(std::min(anzahl, Playlistantwort::hoechstens)));
            bool nurTexte = true;
            for (auto element : texte) {
                od::value t;
                od::json_type a;
                std::string_view s;
                if (std::move(element).get(t) || !art(t, a))
                    return false;
                if (a != od::json_type::string) {
                    nurTexte = false;
                    if (!pruefen(t, 3))
                        return false;
                } else if (!textInhalt(t, s)) {
                    return false;
                } else if (nurTexte) {
                    vorher.insert(QString::fromUtf8(s.data(), qsizetype(s.size())));
                }
            }
            if (!nurTexte)
                vorher.clear();
            return true;
        });
    }

    const std::string geraet_;
    std::size_t groesse_ = 0;
};

// The stored choice as one flat table of hashes, for marking the entries. Most uuids are
// not in it, and the table tells so with one look into an array a few hundred kB small at
// most, where the set walks to a node and compares its text; in a large answer those are
// far apart and each a wait for memory. A hash found is confirmed on the text. The set
// must not change while the table is in use.
class Auswahlsuche {
public:
    explicit Auswahlsuche(const QSet<QString>& vorher)
    {
        std::size_t groesse = 16;
        while (groesse < 2 * std::size_t(vorher.size()))
            groesse *= 2;
        maske_ = groesse - 1;
        streuwerte_.assign(groesse, 0);
        texte_.assign(groesse, {});
        for (const QString& uuid : vorher) {
            const std::size_t h = streuwert(uuid);
            std::size_t i = h & maske_;
            while (streuwerte_[i] != 0)
                i = (i + 1) & maske_;
            streuwerte_[i] = h;
            texte_[i] = uuid;
        }
    }

    bool enthaelt(const QString& uuid) const
    {
        const std::size_t h = streuwert(uuid);
        for (std::size_t i = h & maske_; streuwerte_[i] != 0; i = (i + 1) & maske_) {
            if (streuwerte_[i] == h && texte_[i] == uuid)
                return true;
        }
        return false;
    }

private:
    // 0 marks a free place. The process's random seed keeps an answer from crowding its
    // uuids onto one place.
    std::size_t streuwert(const QString& text) const
    {
        const std::size_t h = qHash(text, saat_);
        return h ? h : 1;
    }

    const std::size_t saat_ = QHashSeed::globalSeed();
    std::size_t maske_ = 0;
    std::vector<std::size_t> streuwerte_;
    // The texts themselves, not the set's nodes: one look less when confirming.
    std::vector<QStringView> texte_;
};

void auswahlMarkieren(Playlistantwort& antwort)
{
    if (antwort.vorher.isEmpty())
        return;
    const Auswahlsuche suche(antwort.vorher);
    for (Playlisteintrag& e : antwort.eintraege)
        e.gewaehlt = suche.enthaelt(e.uuid);
}

}  // namespace

Playlistantwort Playlistantwort::lesen(QByteArray bytes, const QString& geraet)
{
    Playlistantwort antwort;
    if (!Leser(geraet).lesen(bytes, antwort))
        return {};
    auswahlMarkieren(antwort);
    return antwort;
}
