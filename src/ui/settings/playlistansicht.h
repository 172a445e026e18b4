#pragma once
// The outline of the playlist tree in the settings sheet: a row is one check box, so a
// click anywhere on it ticks it, and no selection is drawn, since a selected row means
// nothing here. A screen reader hears it as a DJ meets it: the row the focus comes to,
// the new mark of the row a tick changed, and no row as focused while the focus is
// elsewhere.
#include <QPersistentModelIndex>
#include <QTreeView>

class QAccessibleInterface;

class Playlistansicht : public QTreeView {
    Q_OBJECT
public:
    explicit Playlistansicht(QWidget* eltern = nullptr);

protected:
    void dataChanged(const QModelIndex& oben, const QModelIndex& unten, const QList<int>& rollen = {}) override;
    void focusInEvent(QFocusEvent* ereignis) override;
    void focusOutEvent(QFocusEvent* ereignis) override;

private:
    // Whether the rows inside `ordner` are shown: the top level always, others when every
    // folder above them is open.
    bool gezeigt(QModelIndex ordner) const;
    // The accessible cell of a visible row, nullptr for none.
    QAccessibleInterface* zelle(const QModelIndex& index);
    // The tick of the current row also reaches the accessibility bus.
    void hakenMelden(const QModelIndex& index);
    // The current row is announced as the focus, after the tree's own focus event.
    void zeileMelden();

    // The current row while the focus is elsewhere.
    QPersistentModelIndex zuletzt_;
};
