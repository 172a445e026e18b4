#include "ui/settings/playlistbaum.h"

#include "core/format.h"
#include "ui/kit/bausteine.h"

#include <QHash>
#include <QHashFunctions>
#include <QSize>
#include <algorithm>
#include <utility>

namespace {

// Parent keys to group numbers. Numbers, the usual keys, sit in one flat table of open
// addressing, where a lookup is one look into a small array and QHash would go through a
// span to a node, both far apart in a large library; texts, rare as keys, keep a QHash.
class Gruppennummern {
public:
    // -1 for a key not entered.
    int finden(const Schluessel& s) const
    {
        if (s.art != Schluessel::Art::Zahl)
            return texte_.value(s, -1);
        for (std::size_t i = ort(s.zahl);; i = (i + 1) & (plaetze_.size() - 1)) {
            if (plaetze_[i].nummer < 0 || plaetze_[i].zahl == s.zahl)
                return plaetze_[i].nummer;
        }
    }

    // For a key not entered yet.
    void eintragen(const Schluessel& s, int nummer)
    {
        if (s.art != Schluessel::Art::Zahl) {
            texte_.insert(s, nummer);
            return;
        }
        if (2 * (belegt_ + 1) > plaetze_.size())
            wachsen();
        setzen({s.zahl, nummer});
        ++belegt_;
    }

private:
    struct Platz {
        qint64 zahl = 0;
        int nummer = -1;
    };

    // The process's random seed keeps an answer from crowding its ids onto one place.
    std::size_t ort(qint64 zahl) const { return qHash(zahl, saat_) & (plaetze_.size() - 1); }

    void setzen(Platz platz)
    {
        std::size_t i = ort(platz.zahl);
        while (plaetze_[i].nummer >= 0)
            i = (i + 1) & (plaetze_.size() - 1);
        plaetze_[i] = platz;
    }

    void wachsen()
    {
        std::vector<Platz> alt = std::exchange(plaetze_, std::vector<Platz>(2 * plaetze_.size()));
        for (const Platz& p : alt) {
            if (p.nummer >= 0)
                setzen(p);
        }
    }

    const std::size_t saat_ = QHashSeed::globalSeed();
    std::vector<Platz> plaetze_ = std::vector<Platz>(64);
    std::size_t belegt_ = 0;
    // Texts and the one key that is none.
    QHash<Schluessel, int> texte_;
};

// The entries of one parent as a chain through `naechster`, in answer order: a group
// costs no list of its own, which a library of many small folders would pay for.
struct Gruppe {
    int erster = -1;
    int letzter = -1;
    bool istId = false;
    bool eingehaengt = false;
};

struct Gruppen {
    // In the order their keys first appear; reserved for the most there can be, so a
    // group never moves.
    std::vector<Gruppe> liste;
    std::vector<int> naechster;
    // The group whose parent key is the entry's id: a folder's content.
    std::vector<Gruppe*> inhalt;
};

Gruppen gruppieren(const std::vector<Playlisteintrag>& eintraege)
{
    Gruppen gruppen{.liste = {},
                    .naechster = std::vector<int>(eintraege.size(), -1),
                    .inhalt = std::vector<Gruppe*>(eintraege.size(), nullptr)};
    gruppen.liste.reserve(eintraege.size());
    Gruppennummern nummern;
    // Entries of one parent usually follow each other; reusing the last group saves a
    // lookup per entry, which is what a large library spends its time on here.
    const Schluessel* letzterSchluessel = nullptr;
    Gruppe* letzteGruppe = nullptr;
    for (int i = 0; i < int(eintraege.size()); ++i) {
        const Schluessel& eltern = eintraege[std::size_t(i)].eltern;
        if (!letzterSchluessel || *letzterSchluessel != eltern) {
            const int nummer = nummern.finden(eltern);
            if (nummer >= 0) {
                letzteGruppe = &gruppen.liste[std::size_t(nummer)];
            } else {
                nummern.eintragen(eltern, int(gruppen.liste.size()));
                letzteGruppe = &gruppen.liste.emplace_back();
            }
            letzterSchluessel = &eltern;
        }
        if (letzteGruppe->erster < 0)
            letzteGruppe->erster = i;
        else
            gruppen.naechster[std::size_t(letzteGruppe->letzter)] = i;
        letzteGruppe->letzter = i;
    }
    // Only the few group keys matter, so the ids are looked up rather than collected.
    for (std::size_t i = 0; i < eintraege.size(); ++i) {
        // An entry without an id is no one's parent.
        const int nummer = eintraege[i].id.art == Schluessel::Art::Keiner ? -1 : nummern.finden(eintraege[i].id);
        if (nummer >= 0) {
            gruppen.liste[std::size_t(nummer)].istId = true;
            gruppen.inhalt[i] = &gruppen.liste[std::size_t(nummer)];
        }
    }
    return gruppen;
}

// The top-level groups in the text order of their keys. QString's operator< compares
// UTF-16 units, which differs from code-point order above U+FFFF; comparing the UCS-4
// forms keeps the plain text order.
std::vector<std::pair<QList<uint>, Gruppe*>> obenGeordnet(const std::vector<Playlisteintrag>& eintraege,
                                                          std::vector<Gruppe>& gruppen)
{
    std::vector<std::pair<QList<uint>, Gruppe*>> oben;
    for (Gruppe& gruppe : gruppen) {
        if (!gruppe.istId)
            oben.emplace_back(eintraege[std::size_t(gruppe.erster)].eltern.alsText().toUcs4(), &gruppe);
    }
    std::stable_sort(oben.begin(), oben.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return oben;
}

// The nodes of the tree, with its top level in `wurzeln`. Each group is attached at most
// once, so every entry appears at most once; a folder whose "id" repeats that of a
// folder reached earlier in display order (an ancestor included, which would otherwise
// close a cycle) stays empty.
std::vector<Knoten> anlegen(std::vector<Playlisteintrag>& eintraege, Gruppen& gruppen, std::span<Knoten>& wurzeln)
{
    std::vector<Knoten> knoten;
    knoten.reserve(eintraege.size());
    struct Offen {
        Knoten* ordner;
        Gruppe* inhalt;
    };
    std::vector<Offen> offen;
    // The entries of the nodes made since `anfang`, in their order.
    std::vector<Playlisteintrag*> reihe;
    // Most groups arrive in order, and a stable sort allocates its buffer even for one entry.
    const auto nachSeq = [](const Playlisteintrag* a, const Playlisteintrag* b) { return a->seq < b->seq; };
    // Appends the group's entries as nodes, counting their rows from `anfang`.
    auto einhaengen = [&](Gruppe* gruppe, Knoten* elternKnoten, std::size_t anfang) {
        if (!gruppe || gruppe->eingehaengt)
            return;
        gruppe->eingehaengt = true;
        const std::size_t hier = reihe.size();
        for (int i = gruppe->erster; i >= 0; i = gruppen.naechster[std::size_t(i)])
            reihe.push_back(&eintraege[std::size_t(i)]);
        if (!std::is_sorted(reihe.begin() + std::ptrdiff_t(hier), reihe.end(), nachSeq))
            std::stable_sort(reihe.begin() + std::ptrdiff_t(hier), reihe.end(), nachSeq);
        const bool geerbt = elternKnoten && elternKnoten->haken;
        for (std::size_t i = hier; i < reihe.size(); ++i) {
            Playlisteintrag& e = *reihe[i];
            Knoten& k = knoten.emplace_back(std::move(e.uuid), std::move(e.name), e.ordner, e.titel);
            k.eltern = elternKnoten;
            k.zeile = int(knoten.size() - 1 - anfang);
            k.haken = geerbt || e.gewaehlt;
        }
    };
    // The run from `anfang` is complete; its folders go on the stack reversed, so that
    // it hands them out in display order.
    auto abschliessen = [&](std::size_t anfang) {
        for (std::size_t i = knoten.size(); i-- > anfang;) {
            if (knoten[i].ordner)
                offen.push_back({&knoten[i], gruppen.inhalt[std::size_t(reihe[i - anfang] - eintraege.data())]});
        }
        return std::span<Knoten>(knoten).subspan(anfang);
    };

    // No group below the top is anyone's content, so all top-level nodes are made first,
    // and the folders are filled in display order after them.
    for (const auto& [text, gruppe] : obenGeordnet(eintraege, gruppen.liste))
        einhaengen(gruppe, nullptr, 0);
    wurzeln = abschliessen(0);
    while (!offen.empty()) {
        const Offen dran = offen.back();
        offen.pop_back();
        const std::size_t anfang = knoten.size();
        reihe.clear();
        einhaengen(dran.inhalt, dran.ordner, anfang);
        dran.ordner->kinder = abschliessen(anfang);
    }
    return knoten;
}

}  // namespace

Playlistbaum::Playlistbaum(QObject* eltern) : QAbstractItemModel(eltern) {}

void Playlistbaum::einlesen(Playlistantwort antwort)
{
    Gruppen gruppen = gruppieren(antwort.eintraege);
    beginResetModel();
    // The old tree goes before the new one is made, so the two are never held at once.
    wurzeln_ = {};
    knoten_ = std::vector<Knoten>();
    knoten_ = anlegen(antwort.eintraege, gruppen, wurzeln_);
    endResetModel();
}

std::vector<Knoten*> Playlistbaum::alle(std::span<Knoten> knoten)
{
    std::vector<Knoten*> ergebnis;
    std::vector<Knoten*> stapel;
    for (auto it = knoten.rbegin(); it != knoten.rend(); ++it)
        stapel.push_back(&*it);
    while (!stapel.empty()) {
        Knoten* k = stapel.back();
        stapel.pop_back();
        ergebnis.push_back(k);
        for (auto it = k->kinder.rbegin(); it != k->kinder.rend(); ++it)
            stapel.push_back(&*it);
    }
    return ergebnis;
}

QSet<QString> Playlistbaum::gewaehlt() const
{
    QSet<QString> auswahl;
    for (const Knoten* k : alle(wurzeln_))
        if (k->haken)
            auswahl.insert(k->uuid);
    return auswahl;
}

QString Playlistbaum::zusammenfassung(Betrieb betrieb) const
{
    long long anzahl = 0;
    // Summed as a double: fZahl takes one, and a sum past the 64-bit range stays defined.
    double summe = 0;
    for (const Knoten* k : alle(wurzeln_)) {
        if (k->haken && !k->ordner) {
            ++anzahl;
            summe += double(k->titel);
        }
    }
    if (anzahl == 0)
        return QStringLiteral("Keine Playlist ausgewählt – alle Titel kommen von der Musikplatte.");
    return QString::number(anzahl) + (anzahl == 1 ? QStringLiteral(" Playlist") : QStringLiteral(" Playlisten"))
           + QStringLiteral(" ausgewählt (") + fZahl(summe) + QStringLiteral(" Einträge).")
           + (betrieb == Betrieb::Schatten ? QStringLiteral(" Kopiert wird ab dem Ende des Probebetriebs.")
                                           : QStringLiteral(" Kopiert wird beim nächsten Abgleich."));
}

Knoten* Playlistbaum::knoten(const QModelIndex& index) const
{
    return index.isValid() && index.model() == this ? static_cast<Knoten*>(index.internalPointer()) : nullptr;
}

QModelIndex Playlistbaum::indexVon(const Knoten* knoten) const
{
    return knoten ? createIndex(knoten->zeile, 0, const_cast<Knoten*>(knoten)) : QModelIndex();
}

void Playlistbaum::hakenGeaendert(const QModelIndex& zeile, bool an)
{
    Knoten* knoten = this->knoten(zeile);
    if (!knoten)
        return;
    const QList<int> rollen{Qt::CheckStateRole};
    knoten->haken = an;
    emit dataChanged(zeile, zeile, rollen);

    // One signal per sibling range keeps a click on a large folder cheap for the view.
    std::vector<Knoten*> ordner{knoten};
    while (!ordner.empty()) {
        Knoten* o = ordner.back();
        ordner.pop_back();
        if (o->kinder.empty())
            continue;
        for (Knoten& kind : o->kinder) {
            kind.haken = an;
            if (!kind.kinder.empty())
                ordner.push_back(&kind);
        }
        emit dataChanged(indexVon(&o->kinder.front()), indexVon(&o->kinder.back()), rollen);
    }

    if (!an) {
        for (Knoten* oben = knoten->eltern; oben; oben = oben->eltern) {
            if (oben->haken) {
                oben->haken = false;
                const QModelIndex i = indexVon(oben);
                emit dataChanged(i, i, rollen);
            }
        }
    }
    emit auswahlGeaendert();
}

std::span<Knoten> Playlistbaum::liste(const QModelIndex& eltern) const
{
    const Knoten* k = knoten(eltern);
    return k ? k->kinder : wurzeln_;
}

QModelIndex Playlistbaum::index(int zeile, int spalte, const QModelIndex& eltern) const
{
    const std::span<Knoten> kinder = liste(eltern);
    if (spalte < spalteName || spalte > spalteTitel || zeile < 0 || std::size_t(zeile) >= kinder.size()
        || (eltern.isValid() && eltern.column() != spalteName))
        return {};
    return createIndex(zeile, spalte, &kinder[std::size_t(zeile)]);
}

QModelIndex Playlistbaum::parent(const QModelIndex& kind) const
{
    const Knoten* k = knoten(kind);
    return k ? indexVon(k->eltern) : QModelIndex();
}

int Playlistbaum::rowCount(const QModelIndex& eltern) const
{
    if (eltern.isValid() && eltern.column() != 0)
        return 0;
    return int(liste(eltern).size());
}

int Playlistbaum::columnCount(const QModelIndex&) const
{
    return 2;
}

bool Playlistbaum::hasChildren(const QModelIndex& eltern) const
{
    const Knoten* k = knoten(eltern);
    // A folder can be opened even when empty, as in the library itself.
    return k ? k->ordner && eltern.column() == spalteName : !wurzeln_.empty();
}

QVariant Playlistbaum::data(const QModelIndex& index, int rolle) const
{
    const Knoten* k = knoten(index);
    if (!k)
        return {};
    // The count stands in its own column, right-aligned, so a long name elides alone;
    // read aloud with its unit.
    if (index.column() == spalteTitel) {
        switch (rolle) {
        case Qt::DisplayRole:
            return k->ordner ? QString() : fZahl(double(k->titel));
        case Qt::AccessibleTextRole:
            return k->ordner ? QString() : fZahl(double(k->titel)) + QStringLiteral(" Titel");
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::FontRole:
            return schrift(13);
        default:
            // No size of its own: the column is as wide as the widest count needs.
            return {};
        }
    }
    switch (rolle) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return k->name;
    case Qt::CheckStateRole:
        return k->haken ? Qt::Checked : Qt::Unchecked;
    case Qt::AccessibleDescriptionRole:
        // The bus bridge names a cell's check mark only while it is set, so a reader
        // could not tell an unticked row from a plain one; in words both are heard.
        return k->haken ? QStringLiteral("angehakt") : QStringLiteral("nicht angehakt");
    case Qt::FontRole:
        return schrift(13, k->ordner ? QFont::DemiBold : QFont::Normal);
    case Qt::SizeHintRole:
        return QSize(0, zeilenhoehe);
    default:
        return {};
    }
}

bool Playlistbaum::setData(const QModelIndex& index, const QVariant& wert, int rolle)
{
    if (rolle != Qt::CheckStateRole || index.column() != spalteName || !knoten(index))
        return false;
    hakenGeaendert(index, wert.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags Playlistbaum::flags(const QModelIndex& index) const
{
    if (!knoten(index))
        return Qt::NoItemFlags;
    if (index.column() != spalteName)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

// The header is not shown; its names are what the columns are called when read aloud.
QVariant Playlistbaum::headerData(int abschnitt, Qt::Orientation richtung, int rolle) const
{
    if (richtung != Qt::Horizontal || rolle != Qt::DisplayRole)
        return {};
    if (abschnitt == spalteName)
        return QStringLiteral("Playlist");
    if (abschnitt == spalteTitel)
        return QStringLiteral("Titel");
    return {};
}
