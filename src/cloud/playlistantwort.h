#pragma once
// The Cloud's playlist answer (GET "/api/playlisten") as the tree needs it: the entries of
// "playlisten" and the choice stored for this computer in "lokal", decoded once from the
// answer's bytes.
#include <QByteArray>
#include <QSet>
#include <QString>
#include <cstdint>
#include <vector>

// An "id" or "eltern" as the answer wrote it: a number by its token ("12", "12.0" and
// "1e1" are three keys), a text by its content. Two keys match when those texts do, so
// the number 12 and the text "12" are one key. A whole number in plain decimal form, the
// usual id, is held as a number, which is much quicker to make, hash and compare than
// its text; any other value (true, null, an object) is no key and matches nothing.
struct Schluessel {
    enum class Art : std::uint8_t { Keiner, Zahl, Text };

    Art art = Art::Keiner;
    qint64 zahl = 0;
    QString text;  // only for Art::Text

    bool operator==(const Schluessel& anderer) const
    {
        return art == anderer.art && (art == Art::Zahl ? zahl == anderer.zahl : text == anderer.text);
    }

    QString alsText() const { return art == Art::Zahl ? QString::number(zahl) : text; }
};

size_t qHash(const Schluessel& s, size_t saat = 0);

// One element of "playlisten".
struct Playlisteintrag {
    Schluessel id;
    Schluessel eltern;
    QString uuid;
    QString name;
    bool ordner = false;
    // The uuid is in the answer's stored choice: marked while the answer is read, so the
    // tree does not look up every uuid again on the main thread.
    bool gewaehlt = false;
    std::int64_t titel = 0;
    double seq = 0;

    bool operator==(const Playlisteintrag&) const = default;
};

struct Playlistantwort {
    // A real library holds some tens of thousands. An answer naming more is refused
    // whole: built into the tree, millions of tiny entries would take gigabytes, and a
    // cut-off tree would lose the stored choice of what it leaves out.
    static constexpr std::size_t hoechstens = 200000;

    std::vector<Playlisteintrag> eintraege;
    QSet<QString> vorher;
    // "playlisten" names more than `hoechstens` entries; `eintraege` is empty then.
    bool zuViele = false;

    bool operator==(const Playlistantwort&) const = default;

    // The answer's bytes as the request layer hands them over for status 200, for the
    // device `geraet`; handed over, not shared, a large answer is read without a copy. What
    // is not JSON, or no object, reads as an empty object; of a member given twice the
    // last counts.
    static Playlistantwort lesen(QByteArray bytes, const QString& geraet);
};
