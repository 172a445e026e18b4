#include "ui/settings/playlistzugang.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QTreeView>

namespace {

// The name screen readers know a tick by; "Toggle", the item view's, is not among them.
const QString umschalten = QStringLiteral("toggle");

// One cell of a shown row. Its model index follows the row wherever the model moves it.
class Zelle final : public QAccessibleInterface,
                    public QAccessibleTableCellInterface,
                    public QAccessibleActionInterface {
public:
    Zelle(QTreeView* ansicht, const QModelIndex& index) : ansicht_(ansicht), index_(index) {}

    QModelIndex index() const { return index_; }

    bool isValid() const override { return ansicht_ && index_.isValid() && index_.model() == ansicht_->model(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(ansicht_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::TreeItem; }

    QString text(QAccessible::Text art) const override
    {
        if (art == QAccessible::Description)
            return index_.data(Qt::AccessibleDescriptionRole).toString();
        if (art != QAccessible::Name)
            return {};
        const QString worte = index_.data(Qt::AccessibleTextRole).toString();
        return worte.isEmpty() ? index_.data(Qt::DisplayRole).toString() : worte;
    }

    QRect rect() const override
    {
        const QRect feld = ansicht_->visualRect(index_);
        if (!feld.isValid())
            return {};
        return {ansicht_->viewport()->mapToGlobal(feld.topLeft()), feld.size()};
    }

    QAccessible::State state() const override
    {
        QAccessible::State zustand;
        const QRect feld = ansicht_->visualRect(index_);
        if (!feld.isValid() || !ansicht_->viewport()->rect().intersects(feld))
            zustand.invisible = zustand.offscreen = true;
        const Qt::ItemFlags merkmale = index_.flags();
        if (!(merkmale & Qt::ItemIsEnabled))
            zustand.disabled = true;
        if (merkmale & Qt::ItemIsSelectable)
            zustand.focusable = true;
        // The current row is the focused one; the view puts it aside while its focus is out.
        if (ansicht_->currentIndex() == index_)
            zustand.focused = true;
        if (merkmale & Qt::ItemIsUserCheckable) {
            zustand.checkable = true;
            zustand.checked = index_.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        }
        if (index_.model()->hasChildren(index_)) {
            zustand.expandable = true;
            zustand.expanded = ansicht_->isExpanded(index_);
            zustand.collapsed = !zustand.expanded;
        }
        return zustand;
    }

    void* interface_cast(QAccessible::InterfaceType art) override
    {
        if (art == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (art == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return index_.column(); }
    int rowIndex() const override;
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    QStringList actionNames() const override
    {
        return index_.flags() & Qt::ItemIsUserCheckable ? QStringList{umschalten} : QStringList{};
    }
    QString localizedActionName(const QString& name) const override
    {
        return name == umschalten ? QStringLiteral("Umschalten")
                                  : QAccessibleActionInterface::localizedActionName(name);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& name) override
    {
        if (name != umschalten || !actionNames().contains(name))
            return;
        const bool an = index_.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        ansicht_->model()->setData(index_, an ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

private:
    QPointer<QTreeView> ansicht_;
    QPersistentModelIndex index_;
};

// The tree, its shown rows one after the other as a table. Its parts are numbered as the
// item view numbers them in the events it sends itself, the header first even while it
// is hidden; the header has no element here.
class Baum final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit Baum(QTreeView* ansicht) : QAccessibleWidget(ansicht, QAccessible::Tree), ansicht_(ansicht)
    {
        // Opening and closing a folder changes the shown rows without the model changing.
        QObject::connect(ansicht, &QTreeView::expanded, ansicht, [this] { veraltet_ = true; });
        QObject::connect(ansicht, &QTreeView::collapsed, ansicht, [this] { veraltet_ = true; });
    }
    ~Baum() override
    {
        for (const QAccessible::Id id : std::as_const(zellen_))
            QAccessible::deleteAccessibleInterface(id);
    }

    // The place of `index`'s row among the shown rows, -1 for none.
    int zeileVon(const QModelIndex& index) const { return int(zeilen().indexOf(index.siblingAtColumn(0))); }

    void* interface_cast(QAccessible::InterfaceType art) override
    {
        if (art == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(art);
    }

    int childCount() const override { return (rowCount() + 1) * columnCount(); }
    QAccessibleInterface* child(int nummer) const override
    {
        const int spalten = columnCount();
        return spalten > 0 ? cellAt(nummer / spalten - 1, nummer % spalten) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* kind) const override
    {
        const QAccessibleTableCellInterface* zelle =
            kind ? const_cast<QAccessibleInterface*>(kind)->tableCellInterface() : nullptr;
        const int zeile = zelle && kind->parent() == this ? zelle->rowIndex() : -1;
        return zeile < 0 ? -1 : (zeile + 1) * columnCount() + zelle->columnIndex();
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint ort = ansicht_->viewport()->mapFromGlobal(QPoint(x, y));
        return zelleFuer(ansicht_->indexAt(ort));
    }
    QAccessibleInterface* focusChild() const override
    {
        return ansicht_->hasFocus() ? zelleFuer(ansicht_->currentIndex()) : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int zeile, int spalte) const override
    {
        const QList<QPersistentModelIndex>& alle = zeilen();
        if (zeile < 0 || zeile >= alle.size() || spalte < 0 || spalte >= columnCount())
            return nullptr;
        return zelleFuer(alle[zeile].sibling(alle[zeile].row(), spalte));
    }
    QString columnDescription(int spalte) const override
    {
        return ansicht_->model()->headerData(spalte, Qt::Horizontal).toString();
    }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return ansicht_->model() ? ansicht_->model()->columnCount() : 0; }
    int rowCount() const override { return int(zeilen().size()); }
    // Nothing is selected in the tree: a row's mark is its tick.
    int selectedCellCount() const override { return 0; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }

    void modelChange(QAccessibleTableModelChangeEvent* ereignis) override
    {
        if (ereignis->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
            veraltet_ = true;
    }

private:
    const QList<QPersistentModelIndex>& zeilen() const
    {
        if (veraltet_ || modell_ != ansicht_->model())
            auffrischen();
        return zeilen_;
    }

    // The shown rows anew; the cells of rows that are still there stay, the others go.
    void auffrischen() const
    {
        zeilen_.clear();
        modell_ = ansicht_->model();
        veraltet_ = false;
        if (modell_)
            for (QModelIndex i = modell_->index(0, 0); i.isValid(); i = ansicht_->indexBelow(i))
                zeilen_.append(i);
        QHash<QModelIndex, QAccessible::Id> bleibend;
        for (const QAccessible::Id id : std::as_const(zellen_)) {
            auto* zelle = static_cast<Zelle*>(QAccessible::accessibleInterface(id));
            if (zelle && zelle->isValid())
                bleibend.insert(zelle->index(), id);
            else if (zelle)
                QAccessible::deleteAccessibleInterface(id);
        }
        zellen_ = std::move(bleibend);
    }

    // The one element of the cell at `index`, made the first time it is asked for.
    QAccessibleInterface* zelleFuer(const QModelIndex& index) const
    {
        if (!index.isValid() || index.model() != ansicht_->model())
            return nullptr;
        zeilen();
        if (const auto treffer = zellen_.constFind(index); treffer != zellen_.constEnd())
            return QAccessible::accessibleInterface(*treffer);
        auto* zelle = new Zelle(ansicht_, index);
        zellen_.insert(index, QAccessible::registerAccessibleInterface(zelle));
        return zelle;
    }

    QTreeView* ansicht_;
    mutable QPointer<QAbstractItemModel> modell_;
    mutable bool veraltet_ = true;
    mutable QList<QPersistentModelIndex> zeilen_;  // column 0, top to bottom
    // Keyed by the index the cell had when the shown rows were last gathered; a change of
    // the model's rows gathers them anew.
    mutable QHash<QModelIndex, QAccessible::Id> zellen_;
};

int Zelle::rowIndex() const
{
    const QAccessibleInterface* baum = parent();
    return baum ? static_cast<const Baum*>(baum)->zeileVon(index_) : -1;
}

// The views that read as playlist trees, kept until they are destroyed. The views and the
// accessibility bridge live on the main thread only.
QSet<const QObject*>& baeume()
{
    static QSet<const QObject*> alle;
    return alle;
}

QAccessibleInterface* fabrik(const QString&, QObject* objekt)
{
    // A view being taken apart is a plain widget by then, and Qt may still ask for it.
    auto* ansicht = qobject_cast<QTreeView*>(objekt);
    return ansicht && baeume().contains(ansicht) ? new Baum(ansicht) : nullptr;
}

}  // namespace

void Playlistzugang::alsPlaylistbaum(QTreeView* ansicht)
{
    static const bool eingerichtet = [] {
        QAccessible::installFactory(fabrik);
        return true;
    }();
    Q_UNUSED(eingerichtet);
    baeume().insert(ansicht);
    QObject::connect(ansicht, &QObject::destroyed, [ansicht] { baeume().remove(ansicht); });
}
