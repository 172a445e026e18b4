#include "ui/settings/playlistantwort.h"

#include "core/format.h"
#include "core/json.h"

#include <QHashFunctions>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

size_t qHash(const Schluessel& s, size_t saat)
{
    return s.istZahl ? ::qHash(s.zahl, saat) : ::qHash(s.text, saat);
}

namespace {

// Below 2^53 a double holds every whole number exactly, and the JSON text writes it in
// plain digits.
constexpr double ganzGrenze = 9007199254740992.0;

// The plain decimal form of a whole number below 2^53: "0", or an optional minus and
// digits without a leading zero ("-0" is no such form; the number 0 reads "0").
std::optional<qint64> ganzeZahlAus(const QString& t)
{
    const qsizetype anfang = t.startsWith(u'-') ? 1 : 0;
    const qsizetype ziffern = t.size() - anfang;
    if (ziffern < 1 || ziffern > 16 || (t[anfang] == u'0' && (ziffern > 1 || anfang == 1)))
        return std::nullopt;
    qint64 wert = 0;
    for (qsizetype i = anfang; i < t.size(); ++i) {
        if (t[i] < u'0' || t[i] > u'9')
            return std::nullopt;
        wert = wert * 10 + (t[i].unicode() - u'0');
    }
    if (double(wert) >= ganzGrenze)
        return std::nullopt;
    return anfang ? -wert : wert;
}

Schluessel schluesselAusText(QString t)
{
    if (const std::optional<qint64> ganz = ganzeZahlAus(t))
        return {*ganz, {}, true};
    return {0, std::move(t), false};
}

Schluessel schluesselAus(const QJsonValue& wert)
{
    if (wert.isDouble()) {
        const double d = wert.toDouble();
        if (std::abs(d) < ganzGrenze && std::trunc(d) == d)
            return {qint64(d), {}, true};
    }
    return schluesselAusText(text(wert));
}

std::int64_t titelAus(const QJsonValue& wert)
{
    const double roh = std::trunc(zahl(wert).value_or(0.0));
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

// Members are looked up by name: an object keeps its keys sorted, so that is a short
// search without a copy, where walking the members would make a text of every key.
Playlisteintrag eintragAus(const QJsonObject& werte)
{
    Playlisteintrag e;
    e.id = schluesselAus(werte.value(QLatin1StringView("id")));
    e.eltern = schluesselAus(werte.value(QLatin1StringView("eltern")));
    e.uuid = text(werte.value(QLatin1StringView("uuid")));
    e.name = begrenzt(text(werte.value(QLatin1StringView("name"))));
    const QJsonValue ordner = werte.value(QLatin1StringView("ordner"));
    e.ordner = ordner.isBool() && ordner.toBool();
    e.titel = titelAus(werte.value(QLatin1StringView("titel")));
    e.seq = zahl(werte.value(QLatin1StringView("seq"))).value_or(0.0);
    return e;
}

void eintraegeAus(const QJsonValue& antwort, Playlistantwort& ziel)
{
    const QJsonValue liste = pfad(antwort, QStringLiteral("playlisten"));
    if (!liste.isArray())
        return;
    const QJsonArray feld = liste.toArray();
    // An array holding anything but objects is not a playlist list at all.
    for (const QJsonValue& wert : feld) {
        if (!wert.isObject())
            return;
    }
    if (std::size_t(feld.size()) > Playlistantwort::hoechstens) {
        ziel.zuViele = true;
        return;
    }
    ziel.eintraege.reserve(std::size_t(feld.size()));
    for (const QJsonValue& wert : feld)
        ziel.eintraege.push_back(eintragAus(wert.toObject()));
}

// The choice stored for `geraet`: "lokal"[geraet] when it is an array of texts.
QSet<QString> vorherAus(const QJsonValue& antwort, const QString& geraet)
{
    const QJsonValue lokal = pfad(antwort, QStringLiteral("lokal"));
    if (!lokal.isObject())
        return {};
    const QJsonValue eigene = lokal.toObject().value(geraet);
    if (!eigene.isArray())
        return {};
    const QJsonArray texte = eigene.toArray();
    QSet<QString> vorher;
    vorher.reserve(texte.size());
    for (const QJsonValue& wert : texte) {
        if (!wert.isString())
            return {};
        vorher.insert(wert.toString());
    }
    return vorher;
}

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

bool hexWert(char z, unsigned& wert)
{
    if (z >= '0' && z <= '9')
        wert = wert * 16 + unsigned(z - '0');
    else if (z >= 'a' && z <= 'f')
        wert = wert * 16 + unsigned(z - 'a' + 10);
    else if (z >= 'A' && z <= 'F')
        wert = wert * 16 + unsigned(z - 'A' + 10);
    else
        return false;
    return true;
}

// Four hexadecimal digits at `p`; the caller has checked that they are there.
bool vierHex(const char* p, unsigned& wert)
{
    wert = 0;
    return hexWert(p[0], wert) && hexWert(p[1], wert) && hexWert(p[2], wert) && hexWert(p[3], wert);
}

// The length of the UTF-8 sequence at `p` that is not plain ASCII, or 0 when it is no
// well-formed one (an overlong form, a surrogate, beyond U+10FFFF, cut short): the JSON
// library refuses those, and so does this reader.
int utf8Laenge(const unsigned char* p, const unsigned char* ende)
{
    const unsigned char erstes = p[0];
    int laenge = 0;
    unsigned char min = 0x80;
    unsigned char max = 0xBF;
    if (erstes >= 0xC2 && erstes <= 0xDF) {
        laenge = 2;
    } else if (erstes >= 0xE0 && erstes <= 0xEF) {
        laenge = 3;
        min = erstes == 0xE0 ? 0xA0 : 0x80;
        max = erstes == 0xED ? 0x9F : 0xBF;
    } else if (erstes >= 0xF0 && erstes <= 0xF4) {
        laenge = 4;
        min = erstes == 0xF0 ? 0x90 : 0x80;
        max = erstes == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (ende - p < laenge || p[1] < min || p[1] > max)
        return 0;
    for (int i = 2; i < laenge; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    }
    return laenge;
}

// One pass over the answer for its usual shape. It takes a strict part of JSON only,
// and reads what it takes exactly as the JSON library and the accessors would; for
// anything else it gives up, and the answer goes the library's way:
// - a top level that is not an object, or a repeated "playlisten", "lokal", device
//   entry or member of an entry (the library keeps the last of repeated keys),
// - an element of "playlisten" that is no object,
// - numbers other than whole ones of at most 15 digits (the library refuses some
//   that JSON allows, such as 1e400, and takes some it does not),
// - in an entry, an "id" or "eltern" that is neither such a number nor a text, a
//   "uuid" or "name" that is no text, a "titel" or "seq" that is no such number,
// - control characters, unpaired surrogates and unknown escapes in texts, invalid
//   UTF-8, nesting deeper than `tiefeGrenze`, anything after the top-level object.
// Nothing recurses: skipped values keep their open brackets in a fixed array.
class Leser {
public:
    Leser(const QByteArray& bytes, const QString& geraet)
        : p_(bytes.constData()),
          ende_(bytes.constData() + bytes.size()),
          geraet_(geraet),
          geraetUtf8_(geraet.toUtf8())
    {}

    bool lesen(Playlistantwort& ziel)
    {
        bool playlistenGesehen = false;
        bool lokalGesehen = false;
        // With the stored choice read first, each entry is marked while its uuid is at hand.
        bool spaeterMarkieren = false;
        const bool ok = vorn('{') && mitglieder([&](const Text& schluessel) {
                            if (gleich(schluessel, "playlisten")) {
                                spaeterMarkieren = !lokalGesehen;
                                if (std::exchange(playlistenGesehen, true))
                                    return false;
                                if (!lokalGesehen || ziel.vorher.isEmpty())
                                    return playlisten(ziel, nullptr);
                                const Auswahlsuche suche(ziel.vorher);
                                return playlisten(ziel, &suche);
                            }
                            if (gleich(schluessel, "lokal"))
                                return !std::exchange(lokalGesehen, true) && lokal(ziel.vorher);
                            return wertUeberspringen();
                        });
        leerraum();
        if (spaeterMarkieren)
            auswahlMarkieren(ziel);
        return ok && p_ == ende_;
    }

private:
    static constexpr int tiefeGrenze = 64;

    // The bytes between the quotes of a text, and whether an escape is among them.
    struct Text {
        const char* anfang = nullptr;
        const char* ende = nullptr;
        bool roh = true;
    };

    void leerraum()
    {
        while (p_ < ende_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }
    // After blanks: whether `z` comes next (it is not taken).
    bool vorn(char z)
    {
        leerraum();
        return p_ < ende_ && *p_ == z;
    }
    // After blanks: takes `z` if it comes next.
    bool zeichen(char z)
    {
        if (!vorn(z))
            return false;
        ++p_;
        return true;
    }

    bool text(Text& t)
    {
        if (!zeichen('"'))
            return false;
        t.anfang = p_;
        t.roh = true;
        while (p_ < ende_) {
            const auto z = static_cast<unsigned char>(*p_);
            if (z == '"') {
                t.ende = p_++;
                return true;
            }
            if (z == '\\') {
                t.roh = false;
                if (!escape())
                    return false;
            } else if (z < 0x20) {
                return false;
            } else if (z < 0x80) {
                ++p_;
            } else {
                const int laenge = utf8Laenge(reinterpret_cast<const unsigned char*>(p_),
                                              reinterpret_cast<const unsigned char*>(ende_));
                if (laenge == 0)
                    return false;
                p_ += laenge;
            }
        }
        return false;
    }

    // At a backslash: takes the escape, a surrogate pair as one.
    bool escape()
    {
        if (ende_ - p_ < 2)
            return false;
        const char art = p_[1];
        if (art != 'u') {
            p_ += 2;
            return std::strchr("\"\\/bfnrt", art) != nullptr && art != '\0';
        }
        unsigned wert = 0;
        if (ende_ - p_ < 6 || !vierHex(p_ + 2, wert))
            return false;
        p_ += 6;
        if (wert >= 0xDC00 && wert <= 0xDFFF)
            return false;
        if (wert < 0xD800 || wert > 0xDBFF)
            return true;
        unsigned tief = 0;
        if (ende_ - p_ < 6 || p_[0] != '\\' || p_[1] != 'u' || !vierHex(p_ + 2, tief) || tief < 0xDC00 || tief > 0xDFFF)
            return false;
        p_ += 6;
        return true;
    }

    // The text of a checked Text.
    static QString dekodiert(const Text& t)
    {
        if (t.roh)
            return QString::fromUtf8(t.anfang, t.ende - t.anfang);
        QString ergebnis;
        ergebnis.reserve(t.ende - t.anfang);
        const char* stueck = t.anfang;
        const char* p = t.anfang;
        while (p < t.ende) {
            if (*p != '\\') {
                ++p;
                continue;
            }
            ergebnis += QString::fromUtf8(stueck, p - stueck);
            const char art = p[1];
            if (art == 'u') {
                unsigned wert = 0;
                vierHex(p + 2, wert);
                ergebnis += QChar(char16_t(wert));
                p += 6;
            } else {
                static constexpr char von[] = "\"\\/bfnrt";
                static constexpr char16_t nach[] = u"\"\\/\b\f\n\r\t";
                ergebnis += QChar(nach[std::strchr(von, art) - von]);
                p += 2;
            }
            stueck = p;
        }
        ergebnis += QString::fromUtf8(stueck, p - stueck);
        return ergebnis;
    }

    template <std::size_t N>
    static bool gleich(const Text& t, const char (&wort)[N])
    {
        if (!t.roh)
            return dekodiert(t) == QLatin1StringView(wort, N - 1);
        return std::size_t(t.ende - t.anfang) == N - 1 && std::memcmp(t.anfang, wort, N - 1) == 0;
    }

    // A whole number of at most 15 digits in the plain JSON form; those the library
    // reads exactly, and as the same number.
    bool ganzeZahl(qint64& wert)
    {
        leerraum();
        const bool minus = p_ < ende_ && *p_ == '-';
        if (minus)
            ++p_;
        const char* ziffern = p_;
        wert = 0;
        while (p_ < ende_ && *p_ >= '0' && *p_ <= '9' && p_ - ziffern < 16) {
            wert = wert * 10 + (*p_ - '0');
            ++p_;
        }
        const qsizetype anzahl = p_ - ziffern;
        if (anzahl == 0 || anzahl > 15 || (*ziffern == '0' && anzahl > 1))
            return false;
        if (p_ < ende_ && (*p_ == '.' || *p_ == 'e' || *p_ == 'E'))
            return false;
        if (minus)
            wert = -wert;
        return true;
    }

    template <std::size_t N>
    bool wort(const char (&w)[N])
    {
        if (std::size_t(ende_ - p_) < N - 1 || std::memcmp(p_, w, N - 1) != 0)
            return false;
        p_ += N - 1;
        return true;
    }

    // A value without brackets.
    bool einfacherWert()
    {
        leerraum();
        if (p_ >= ende_)
            return false;
        Text t;
        qint64 zahl = 0;
        switch (*p_) {
        case '"':
            return text(t);
        case 't':
            return wort("true");
        case 'f':
            return wort("false");
        case 'n':
            return wort("null");
        default:
            return ganzeZahl(zahl);
        }
    }

    bool schluesselUndDoppelpunkt()
    {
        Text t;
        return text(t) && zeichen(':');
    }

    // Any value, checked and dropped.
    bool wertUeberspringen()
    {
        char offen[tiefeGrenze];
        int tiefe = 0;
        for (;;) {
            leerraum();
            if (p_ < ende_ && (*p_ == '{' || *p_ == '[')) {
                if (tiefe == tiefeGrenze)
                    return false;
                const bool objekt = *p_++ == '{';
                offen[tiefe++] = objekt ? '}' : ']';
                if (zeichen(offen[tiefe - 1]))
                    --tiefe;
                else if (!objekt || schluesselUndDoppelpunkt())
                    continue;
                else
                    return false;
            } else if (!einfacherWert()) {
                return false;
            }
            // After a value: the next member or element, or the ends of the open brackets.
            for (;;) {
                if (tiefe == 0)
                    return true;
                if (zeichen(',')) {
                    if (offen[tiefe - 1] == '}' && !schluesselUndDoppelpunkt())
                        return false;
                    break;
                }
                if (!zeichen(offen[tiefe - 1]))
                    return false;
                --tiefe;
            }
        }
    }

    // The members of the object that comes next; `wert` reads each value.
    template <typename Leseart>
    bool mitglieder(Leseart&& wert)
    {
        if (!zeichen('{'))
            return false;
        if (zeichen('}'))
            return true;
        for (;;) {
            Text schluessel;
            if (!text(schluessel) || !zeichen(':') || !wert(schluessel))
                return false;
            if (zeichen('}'))
                return true;
            if (!zeichen(','))
                return false;
        }
    }

    // The elements of the array that comes next; `element` reads each one.
    template <typename Leseart>
    bool elemente(Leseart&& element)
    {
        if (!zeichen('['))
            return false;
        if (zeichen(']'))
            return true;
        for (;;) {
            if (!element())
                return false;
            if (zeichen(']'))
                return true;
            if (!zeichen(','))
                return false;
        }
    }

    bool schluesselWert(Schluessel& ziel)
    {
        Text t;
        if (vorn('"')) {
            if (!text(t))
                return false;
            ziel = schluesselAusText(dekodiert(t));
            return true;
        }
        qint64 zahl = 0;
        if (!ganzeZahl(zahl))
            return false;
        ziel = {zahl, {}, true};
        return true;
    }

    bool textWert(QString& ziel)
    {
        Text t;
        if (!text(t))
            return false;
        ziel = dekodiert(t);
        return true;
    }

    bool eintrag(Playlisteintrag& e)
    {
        unsigned gesehen = 0;
        const auto einmal = [&gesehen](unsigned bit) { return !(std::exchange(gesehen, gesehen | bit) & bit); };
        return mitglieder([&](const Text& schluessel) {
            qint64 zahl = 0;
            if (gleich(schluessel, "id"))
                return einmal(1) && schluesselWert(e.id);
            if (gleich(schluessel, "eltern"))
                return einmal(2) && schluesselWert(e.eltern);
            if (gleich(schluessel, "uuid"))
                return einmal(4) && textWert(e.uuid);
            if (gleich(schluessel, "name")) {
                if (!einmal(8) || !textWert(e.name))
                    return false;
                e.name = begrenzt(e.name);
                return true;
            }
            if (gleich(schluessel, "ordner")) {
                if (!einmal(16))
                    return false;
                e.ordner = vorn('t');
                return wertUeberspringen();
            }
            if (gleich(schluessel, "titel")) {
                if (!einmal(32) || !ganzeZahl(zahl))
                    return false;
                e.titel = zahl;
                return true;
            }
            if (gleich(schluessel, "seq")) {
                if (!einmal(64) || !ganzeZahl(zahl))
                    return false;
                e.seq = double(zahl);
                return true;
            }
            return wertUeberspringen();
        });
    }

    bool playlisten(Playlistantwort& ziel, const Auswahlsuche* auswahl)
    {
        if (!vorn('['))
            return wertUeberspringen();
        std::size_t anzahl = 0;
        const bool ok = elemente([&] {
            if (!vorn('{'))
                return false;
            // Past the limit the entries are only checked, not kept: the answer is refused whole.
            if (++anzahl > Playlistantwort::hoechstens)
                return wertUeberspringen();
            Playlisteintrag& e = ziel.eintraege.emplace_back();
            if (!eintrag(e))
                return false;
            e.gewaehlt = auswahl && auswahl->enthaelt(e.uuid);
            return true;
        });
        if (anzahl > Playlistantwort::hoechstens) {
            ziel.eintraege = {};
            ziel.zuViele = true;
        }
        return ok;
    }

    bool lokal(QSet<QString>& vorher)
    {
        if (!vorn('{'))
            return wertUeberspringen();
        bool eigeneGesehen = false;
        return mitglieder([&](const Text& schluessel) {
            const std::size_t laenge = std::size_t(schluessel.ende - schluessel.anfang);
            const bool eigene = schluessel.roh
                                    ? laenge == std::size_t(geraetUtf8_.size())
                                          && std::memcmp(schluessel.anfang, geraetUtf8_.constData(), laenge) == 0
                                    : dekodiert(schluessel) == geraet_;
            if (!eigene)
                return wertUeberspringen();
            if (std::exchange(eigeneGesehen, true))
                return false;
            if (!vorn('['))
                return wertUeberspringen();
            bool nurTexte = true;
            const bool ok = elemente([&] {
                if (!vorn('"')) {
                    nurTexte = false;
                    return wertUeberspringen();
                }
                QString uuid;
                if (!textWert(uuid))
                    return false;
                vorher.insert(uuid);
                return true;
            });
            if (!nurTexte)
                vorher.clear();
            return ok;
        });
    }

    const char* p_;
    const char* ende_;
    const QString& geraet_;
    const QByteArray geraetUtf8_;
};

}  // namespace

Playlistantwort Playlistantwort::aus(const QJsonValue& antwort, const QString& geraet)
{
    Playlistantwort ergebnis;
    eintraegeAus(antwort, ergebnis);
    ergebnis.vorher = vorherAus(antwort, geraet);
    auswahlMarkieren(ergebnis);
    return ergebnis;
}

std::optional<Playlistantwort> Playlistantwort::direkt(const QByteArray& bytes, const QString& geraet)
{
    Playlistantwort antwort;
    if (!Leser(bytes, geraet).lesen(antwort))
        return std::nullopt;
    return antwort;
}

Playlistantwort Playlistantwort::lesen(const QByteArray& bytes, const QString& geraet)
{
    if (std::optional<Playlistantwort> antwort = direkt(bytes, geraet))
        return std::move(*antwort);
    const QJsonDocument dokument = QJsonDocument::fromJson(bytes);
    return aus(dokument.isObject() ? QJsonValue(dokument.object()) : QJsonValue(QJsonObject{}), geraet);
}
