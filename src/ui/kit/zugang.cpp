/*
 * Replaces what assistive technology reads for chosen widgets. Registering a widget stores an
 * entry under its address; when Qt asks for its accessible interface, the factory finds the entry
 * and builds a `Stueck` from it. Qt keeps an interface once made, so a widget should be registered
 * before it is first asked for.
 */
#include "ui/kit/zugang.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {

struct Eintrag {
    QAccessible::Role rolle = QAccessible::NoRole;
    std::function<QString()> name;  // empty: left out
};

// The views given a reading of their own, kept until they are destroyed. The views and
// the accessibility bridge live on the main thread only.
QHash<const QObject*, Eintrag>& eintraege()
{
    static QHash<const QObject*, Eintrag> alle;
    return alle;
}

class Stueck final : public QAccessibleWidget {
public:
    // An entry without a name function becomes a graphic, whatever its role.
    Stueck(QWidget* teil, const Eintrag& eintrag)
        : QAccessibleWidget(teil, eintrag.name ? eintrag.rolle : QAccessible::Graphic),
          name_(eintrag.name)
    {}

    QString text(QAccessible::Text art) const override
    {
        // Called at each query, so the name follows the current state.
        if (art == QAccessible::Name && name_)
            return name_();
        return QAccessibleWidget::text(art);
    }
    QAccessible::State state() const override
    {
        QAccessible::State zustand = QAccessibleWidget::state();
        if (!name_)
            zustand.invisible = true;
        return zustand;
    }
    // No children are reported, so labels inside the view are not read separately.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

private:
    std::function<QString()> name_;
};

QAccessibleInterface* fabrik(const QString&, QObject* objekt)
{
    const auto treffer = eintraege().constFind(objekt);
    // Null hands the object on to Qt's other factories.
    if (treffer == eintraege().constEnd() || !objekt->isWidgetType())
        return nullptr;
    return new Stueck(static_cast<QWidget*>(objekt), *treffer);
}

void eintragen(QWidget* teil, Eintrag eintrag)
{
    // A static's initialiser runs once, so the factory is installed with the first entry only.
    static const bool eingerichtet = [] {
        QAccessible::installFactory(fabrik);
        return true;
    }();
    Q_UNUSED(eingerichtet);
    eintraege().insert(teil, std::move(eintrag));
    // Without the removal, a later widget at the same address would inherit the entry.
    QObject::connect(teil, &QObject::destroyed, [teil] { eintraege().remove(teil); });
}

}  // namespace

void Zugang::alsEinStueck(QWidget* teil, QAccessible::Role rolle, std::function<QString()> name)
{
    eintragen(teil, {rolle, std::move(name)});
}

void Zugang::schmueckend(QWidget* teil)
{
    eintragen(teil, {});
}

void Zugang::nameGeaendert(QWidget* teil)
{
    // Says only that the name changed; the new one is fetched through `text`.
    QAccessibleEvent ereignis(teil, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&ereignis);
}
