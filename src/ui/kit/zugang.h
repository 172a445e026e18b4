#pragma once
// How views built of several widgets read on the accessibility bus: as one piece that
// says what its parts show together (a number with its caption, a pill), or not at all
// where a view only decorates what a label beside it already says (a status symbol).
#include <QAccessible>
#include <QString>
#include <functional>

class QWidget;

namespace Zugang {

// `teil` reads as one element of `rolle` whose name `name` gives each time it is asked;
// its parts are not read on their own.
void alsEinStueck(QWidget* teil, QAccessible::Role rolle, std::function<QString()> name);
// `teil` is left out of what a screen reader reads.
void schmueckend(QWidget* teil);
// After the parts of a piece changed: the piece tells the bus its new name.
void nameGeaendert(QWidget* teil);

}  // namespace Zugang
