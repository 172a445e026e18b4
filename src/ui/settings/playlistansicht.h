#pragma once
// The outline of the playlist tree in the settings sheet: a row is one check box, so a
// click anywhere on it ticks it, and no selection is drawn, since a selected row means
// nothing here.
#include <QTreeView>

class Playlistansicht : public QTreeView {
    Q_OBJECT
public:
    explicit Playlistansicht(QWidget* eltern = nullptr);

protected:
    void dataChanged(const QModelIndex& oben, const QModelIndex& unten, const QList<int>& rollen = {}) override;

private:
    // Whether the rows inside `ordner` are shown: the top level always, others when every
    // folder above them is open.
    bool gezeigt(QModelIndex ordner) const;
    // The tick of a visible row also reaches the accessibility bus.
    void hakenMelden(const QModelIndex& index);
};
