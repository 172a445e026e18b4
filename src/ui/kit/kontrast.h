#pragma once
// How well two colours tell apart, as the accessibility guidelines measure it, and a colour
// moved just far enough towards another that it reads against its grounds: the line of a
// control at 3:1 against what it sits on, whatever the palette of the desktop.
#include <QColor>
#include <QList>

namespace Kontrast {

// The ratio of the relative luminances, each plus 0.05: 1 for equal colours, 21 for black
// on white.
double verhaeltnis(QColor a, QColor b);

// `farbe` where it reaches `mindestens` against every one of `gruende` (opaque colours);
// otherwise the least mix of it with `ziel` that does, and `ziel` itself where none does.
QColor lesbar(QColor farbe, QColor ziel, const QList<QColor>& gruende, double mindestens);

}  // namespace Kontrast
