#include "platform/plisttiefe.h"

#include <QByteArrayView>

#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The binary form: "bplist00", the objects, the offset table, and a trailer of 32
// bytes: 6 unused, the size of an offset, the size of a reference, then the number
// of objects, the top object and the offset of the offset table (8 bytes each, big-endian).
constexpr qsizetype kopfLaenge = 8;
constexpr qsizetype schlussLaenge = 32;

class Binaerliste {
public:
    explicit Binaerliste(const QByteArray& daten)
        : d_(daten),
          ende_(daten.size() < schlussLaenge ? 0 : std::uint64_t(daten.size() - schlussLaenge))
    {}

    bool pruefen() const
    {
        if (d_.size() < kopfLaenge + schlussLaenge)
            return false;
        const auto offsetGroesse = std::uint8_t(d_[ende_ + 6]);
        const auto refGroesse = std::uint8_t(d_[ende_ + 7]);
        const std::uint64_t anzahl = zahl(ende_ + 8, 8);
        const std::uint64_t oben = zahl(ende_ + 16, 8);
        const std::uint64_t tabelle = zahl(ende_ + 24, 8);
        if (offsetGroesse < 1 || offsetGroesse > 8 || refGroesse < 1 || refGroesse > 8)
            return false;
        if (anzahl == 0 || oben >= anzahl || tabelle < kopfLaenge || tabelle >= ende_
            || anzahl > (ende_ - tabelle) / offsetGroesse)
            return false;

        std::vector<std::pair<std::uint64_t, int>> offen{{oben, 1}};
        int knoten = 1;
        while (!offen.empty()) {
            const auto [objekt, tiefe] = offen.back();
            offen.pop_back();
            const std::uint64_t stelle = zahl(tabelle + objekt * offsetGroesse, offsetGroesse);
            if (stelle < kopfLaenge || stelle >= ende_)
                return false;
            const auto kinder = verweise(stelle);
            if (!kinder)
                return false;
            const auto [erster, zahlVerweise] = *kinder;
            if (zahlVerweise == 0)
                continue;
            if (tiefe + 1 > Plisttiefe::hoechstTiefe || zahlVerweise > std::uint64_t(Plisttiefe::hoechstKnoten - knoten)
                || zahlVerweise > (ende_ - erster) / refGroesse)
                return false;
            knoten += int(zahlVerweise);
            for (std::uint64_t i = 0; i < zahlVerweise; ++i) {
                const std::uint64_t kind = zahl(erster + i * refGroesse, refGroesse);
                if (kind >= anzahl)
                    return false;
                offen.emplace_back(kind, tiefe + 1);
            }
        }
        return true;
    }

private:
    // Big-endian unsigned number of `laenge` bytes at `stelle`; the caller checked the range.
    std::uint64_t zahl(std::uint64_t stelle, unsigned laenge) const
    {
        std::uint64_t wert = 0;
        for (unsigned i = 0; i < laenge; ++i)
            wert = (wert << 8) | std::uint8_t(d_[qsizetype(stelle + i)]);
        return wert;
    }

    // Where the references of the object at `stelle` begin and how many there are (a
    // dictionary's keys and values both); zero for anything but a container, none
    // when the object's own header runs past the data.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> verweise(std::uint64_t stelle) const
    {
        const auto marke = std::uint8_t(d_[qsizetype(stelle)]);
        const unsigned art = marke >> 4;
        const bool woerterbuch = art == 0xD;
        if (art != 0xA && art != 0xC && !woerterbuch)
            return std::pair<std::uint64_t, std::uint64_t>{0, 0};
        std::uint64_t anzahl = marke & 0xF;
        std::uint64_t erster = stelle + 1;
        if (anzahl == 0xF) {
            // The count follows as an integer object: marker 0x1n, then 2^n bytes.
            if (erster >= ende_)
                return std::nullopt;
            const auto zahlMarke = std::uint8_t(d_[qsizetype(erster)]);
            const unsigned laenge = 1u << (zahlMarke & 0xF);
            if ((zahlMarke >> 4) != 0x1 || laenge > 8 || laenge > ende_ - erster - 1)
                return std::nullopt;
            anzahl = zahl(erster + 1, laenge);
            erster += 1 + laenge;
        }
        if (woerterbuch) {
            if (anzahl > UINT64_MAX / 2)
                return std::nullopt;
            anzahl *= 2;
        }
        return std::pair{erster, anzahl};
    }

    const QByteArray& d_;
    const std::uint64_t ende_;  // where the trailer begins
};

// The XML form: every element counts, whatever its name; a closing tag must match the
// open one. Comments, CDATA sections and processing instructions end where XML ends
// them, so a ">" or "<" inside them is no tag; other declarations end at their first ">".
bool xmlFlachGenug(QByteArrayView d)
{
    const auto ueberspringen = [&](qsizetype i) -> qsizetype {
        for (const auto& [anfang, ende] : {std::pair{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}}) {
            if (d.sliced(i).startsWith(anfang)) {
                const qsizetype stelle = d.indexOf(ende, i + qsizetype(std::strlen(anfang)));
                return stelle < 0 ? -1 : stelle + qsizetype(std::strlen(ende));
            }
        }
        return 0;
    };
    std::vector<QByteArrayView> offen;
    for (qsizetype i = d.indexOf('<'); i >= 0; i = d.indexOf('<', i)) {
        if (const qsizetype danach = ueberspringen(i)) {
            if (danach < 0)
                return true;  // unterminated: the parser fails on it at this depth
            i = danach;
            continue;
        }
        const qsizetype schluss = d.indexOf('>', i);
        if (schluss < 0)
            return true;
        const QByteArrayView marke = d.sliced(i + 1, schluss - i - 1);
        i = schluss + 1;
        if (marke.startsWith('!'))
            continue;
        if (marke.endsWith('/'))
            continue;
        qsizetype nameEnde = 0;
        const bool schliessend = marke.startsWith('/');
        const QByteArrayView rest = schliessend ? marke.sliced(1) : marke;
        while (nameEnde < rest.size() && rest[nameEnde] != ' ' && rest[nameEnde] != '\t' && rest[nameEnde] != '\n'
               && rest[nameEnde] != '\r')
            ++nameEnde;
        const QByteArrayView name = rest.first(nameEnde);
        if (schliessend) {
            if (offen.empty() || offen.back() != name)
                return false;
            offen.pop_back();
        } else {
            offen.push_back(name);
            if (offen.size() > std::size_t(Plisttiefe::hoechstTiefe))
                return false;
        }
    }
    return true;
}

}  // namespace

bool Plisttiefe::unbedenklich(const QByteArray& inhalt)
{
    // The parser takes the binary form exactly when the data begins with this magic.
    if (inhalt.startsWith("bplist00"))
        return Binaerliste(inhalt).pruefen();
    return xmlFlachGenug(inhalt);
}
