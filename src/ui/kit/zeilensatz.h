#pragma once
// The line breaking of the wrapping labels and check boxes: between words where it can,
// inside a word only where that word alone is wider than the line, so no text runs past
// its edge.
#include <QString>
#include <Qt>

class QFont;
class QTextLayout;

// Lays `text` out in `satz` in lines of `breite`, a line feed ending a line; returns the
// height the lines take.
qreal zeilenSetzen(QTextLayout& satz, const QString& text, const QFont& schrift, Qt::Alignment ausrichtung,
                   qreal breite);
// The widest line of a laid out text.
qreal breitesteZeile(const QTextLayout& satz);
