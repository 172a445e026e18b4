#pragma once
// The library's playlist tree as a checkable item model: built from the Cloud's
// playlist answer, keeps the check marks of folders and their contents consistent
// and yields the chosen set and its one-line summary.
#include "cloud/antworten.h"
#include "cloud/playlistantwort.h"
#include "ui/settings/knoten.h"

#include <QAbstractItemModel>
#include <QSet>
#include <QString>
#include <span>
#include <vector>

class Playlistbaum : public QAbstractItemModel {
    Q_OBJECT
public:
    static constexpr int zeilenhoehe = 22;
    // The name with the check mark, and beside it the number of titles of a playlist.
    static constexpr int spalteName = 0;
    static constexpr int spalteTitel = 1;

    explicit Playlistbaum(QObject* eltern = nullptr);

    // Replaces the tree with the answer's entries, whose texts it takes over; nodes in
    // its stored choice come up checked, and so does everything inside a checked folder.
    void einlesen(Playlistantwort antwort);

    std::span<Knoten> wurzeln() const { return wurzeln_; }
    // Every node of the given subtrees in pre-order.
    static std::vector<Knoten*> alle(std::span<Knoten> knoten);
    // uuids of all checked nodes, folders included.
    QSet<QString> gewaehlt() const;
    QString zusammenfassung(Betrieb betrieb) const;

    Knoten* knoten(const QModelIndex& index) const;
    QModelIndex indexVon(const Knoten* knoten) const;
    // Sets the node, gives its whole subtree the same mark and, when unchecked,
    // unchecks every folder above it.
    void hakenGeaendert(const QModelIndex& zeile, bool an);

    QModelIndex index(int zeile, int spalte, const QModelIndex& eltern = {}) const override;
    QModelIndex parent(const QModelIndex& kind) const override;
    int rowCount(const QModelIndex& eltern = {}) const override;
    int columnCount(const QModelIndex& eltern = {}) const override;
    bool hasChildren(const QModelIndex& eltern = {}) const override;
    QVariant data(const QModelIndex& index, int rolle = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& wert, int rolle = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle = Qt::DisplayRole) const override;

signals:
    void auswahlGeaendert();

private:
    std::span<Knoten> liste(const QModelIndex& eltern) const;

    // Reserved for all entries before the first node is made, so no node ever moves.
    std::vector<Knoten> knoten_;
    std::span<Knoten> wurzeln_;
};
