#pragma once
// The Cloud's playlist answer as the tree needs it: the entries of "playlisten" and the
// choice stored for this computer in "lokal", read straight from the answer's bytes.
#include <QByteArray>
#include <QJsonValue>
#include <QSet>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// An "id" or "eltern" value as the grouping compares it: by its text. Whole numbers, the
// usual ids, are held as numbers, and so is a text that is exactly the decimal form of
// one; both compare equal exactly when their texts do, and a number is much quicker to
// make, hash and compare than its text.
struct Schluessel {
    qint64 zahl = 0;
    QString text;  // only when the text is no plain whole number
    bool istZahl = false;

    // Numbers first: most keys are numbers, and their empty texts need no comparing.
    bool operator==(const Schluessel& anderer) const
    {
        return istZahl == anderer.istZahl && (istZahl ? zahl == anderer.zahl : text == anderer.text);
    }

    QString alsText() const { return istZahl ? QString::number(zahl) : text; }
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
    // device `geraet`. The usual answer is read in one pass without a JSON document;
    // any other (another shape, a repeated member, a number or text that pass does not
    // take, a fault) goes through the JSON library, with the same result: what is not
    // JSON reads as an empty object.
    static Playlistantwort lesen(const QByteArray& bytes, const QString& geraet);
    // The one pass alone: nothing when the answer is not of the shape it reads.
    static std::optional<Playlistantwort> direkt(const QByteArray& bytes, const QString& geraet);
    // The same from a parsed answer.
    static Playlistantwort aus(const QJsonValue& antwort, const QString& geraet);
};
