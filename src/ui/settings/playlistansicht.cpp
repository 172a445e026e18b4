#include "ui/settings/playlistansicht.h"

#include "ui/settings/playlistbaum.h"
#include "ui/settings/playlistzugang.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace {

// Takes the whole row as the check box: the press and a double click are taken in, so
// they neither select nor open a folder, and the release toggles the mark. The press
// makes the row the current one, as a press on an item view's row does, so a screen
// reader follows the click and Space goes on from there. Space on the current row is
// left to the standard handling.
class Hakenzeile : public QStyledItemDelegate {
public:
    explicit Hakenzeile(QAbstractItemView* ansicht) : QStyledItemDelegate(ansicht), ansicht_(ansicht) {}

    bool editorEvent(QEvent* ereignis, QAbstractItemModel* modell, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        const QEvent::Type art = ereignis->type();
        if (art != QEvent::MouseButtonPress && art != QEvent::MouseButtonRelease && art != QEvent::MouseButtonDblClick)
            return QStyledItemDelegate::editorEvent(ereignis, modell, option, index);
        const auto* maus = static_cast<const QMouseEvent*>(ereignis);
        // The count beside the name belongs to the row's check box too.
        const QModelIndex haken = index.siblingAtColumn(Playlistbaum::spalteName);
        const Qt::ItemFlags merkmale = haken.flags();
        if (maus->button() != Qt::LeftButton || !option.rect.contains(maus->position().toPoint())
            || !(merkmale & Qt::ItemIsUserCheckable) || !(merkmale & Qt::ItemIsEnabled))
            return false;
        if (art == QEvent::MouseButtonPress) {
            // Without scrolling: a row half in view would move away from under the
            // pointer before the release.
            const bool rollen = ansicht_->hasAutoScroll();
            ansicht_->setAutoScroll(false);
            ansicht_->setCurrentIndex(haken);
            ansicht_->setAutoScroll(rollen);
        }
        if (art != QEvent::MouseButtonRelease)
            return true;
        const bool an = haken.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return modell->setData(haken, an ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

private:
    QAbstractItemView* ansicht_;
};

}  // namespace

Playlistansicht::Playlistansicht(QWidget* eltern) : QTreeView(eltern)
{
    Playlistzugang::alsPlaylistbaum(this);
    setItemDelegate(new Hakenzeile(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    // The focus mark goes round the whole row, the check box it stands for.
    setAllColumnsShowFocus(true);
}

QAccessibleInterface* Playlistansicht::zelle(const QModelIndex& index)
{
    const QRect feld = visualRect(index);
    QAccessibleInterface* baum = QAccessible::queryAccessibleInterface(this);
    if (!baum || !feld.isValid() || !viewport()->rect().intersects(feld))
        return nullptr;
    const QPoint mitte = viewport()->mapToGlobal(feld.center());
    return baum->childAt(mitte.x(), mitte.y());
}

// The item view reports a changed range as a change of the table, which the bus passes
// on as nothing a screen reader says: the current row's new mark, where the range holds
// it, goes out as its own event.
void Playlistansicht::hakenMelden(const QModelIndex& index)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* ziel = zelle(index);
    if (!ziel)
        return;
    QAccessible::State geaendert;
    geaendert.checked = true;
    // The mark in words changes with it, but goes out as no event of its own: the bus
    // bridge sends the element where a reader looks for the new words, and the reader
    // fails on it.
    QAccessibleStateChangeEvent ereignis(ziel, geaendert);
    QAccessible::updateAccessibility(&ereignis);
}

void Playlistansicht::zeileMelden()
{
    if (!QAccessible::isActive() || !hasFocus())
        return;
    if (QAccessibleInterface* ziel = zelle(currentIndex())) {
        QAccessibleEvent ereignis(ziel, QAccessible::Focus);
        QAccessible::updateAccessibility(&ereignis);
    }
}

bool Playlistansicht::gezeigt(QModelIndex ordner) const
{
    for (; ordner.isValid(); ordner = ordner.parent()) {
        if (!isExpanded(ordner))
            return false;
    }
    return true;
}

void Playlistansicht::dataChanged(const QModelIndex& oben, const QModelIndex& unten, const QList<int>& rollen)
{
    // A check mark changes neither a row's height nor whether it has children, so the
    // tree's own look-up of every changed range among the shown rows is left out. Rows
    // inside a closed folder are not shown: nothing to repaint and nothing for the
    // accessibility bus. The item view would still look each of them up among the shown
    // rows, a search through all of them, which made a tick of an open folder of many
    // closed folders grow with the square of their number. For shown rows the item view's
    // handling stays: it repaints and tells the bus of the new mark.
    if (rollen.size() == 1 && rollen.front() == Qt::CheckStateRole) {
        if (!gezeigt(oben.parent()))
            return;
        QAbstractItemView::dataChanged(oben, unten, rollen);
        const QModelIndex jetzt = currentIndex().siblingAtColumn(Playlistbaum::spalteName);
        if (jetzt.isValid() && jetzt.parent() == oben.parent() && jetzt.row() >= oben.row()
            && jetzt.row() <= unten.row() && oben.column() <= jetzt.column() && jetzt.column() <= unten.column())
            hakenMelden(jetzt);
        return;
    }
    QTreeView::dataChanged(oben, unten, rollen);
}

// The current row goes when the focus goes, since the bus marks the current cell as the
// focused one, and comes back with the focus; where there was none, the first row
// becomes the current one. Qt announces the tree itself once its focus is in, after
// this: the row follows it.
void Playlistansicht::focusInEvent(QFocusEvent* ereignis)
{
    if (!selectionModel()) {
        QTreeView::focusInEvent(ereignis);
        return;
    }
    if (zuletzt_.isValid())
        selectionModel()->setCurrentIndex(zuletzt_, QItemSelectionModel::NoUpdate);
    zuletzt_ = QPersistentModelIndex();
    QTreeView::focusInEvent(ereignis);
    if (!currentIndex().isValid() && model() && ereignis->reason() != Qt::MouseFocusReason)
        if (const QModelIndex erste = model()->index(0, Playlistbaum::spalteName); erste.isValid())
            selectionModel()->setCurrentIndex(erste, QItemSelectionModel::NoUpdate);
    QMetaObject::invokeMethod(this, &Playlistansicht::zeileMelden, Qt::QueuedConnection);
}

void Playlistansicht::focusOutEvent(QFocusEvent* ereignis)
{
    if (selectionModel()) {
        zuletzt_ = currentIndex();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    QTreeView::focusOutEvent(ereignis);
}
