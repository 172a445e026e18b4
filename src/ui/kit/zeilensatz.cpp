/*
 * Breaks a text into lines, stacks them from the top and reports their height and greatest width.
 * The caller owns the QTextLayout and can draw it afterwards; `breitesteZeile` needs it laid out
 * first.
 */
#include "ui/kit/zeilensatz.h"

#include <QFontMetricsF>
#include <QTextLayout>

qreal zeilenSetzen(QTextLayout& satz, const QString& text, const QFont& schrift, Qt::Alignment ausrichtung,
                   qreal breite)
{
    QString zeilen = text;
    // As QPainter::drawText does: a line feed ends the line.
    zeilen.replace(u'\n', QChar::LineSeparator);
    QTextOption option(ausrichtung & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    satz.setText(zeilen);
    satz.setFont(schrift);
    satz.setTextOption(option);
    const qreal abstand = QFontMetricsF(schrift).leading();
    qreal hoehe = 0;
    satz.beginLayout();
    for (QTextLine zeile = satz.createLine(); zeile.isValid(); zeile = satz.createLine()) {
        // The font's leading goes between lines only: three lines of 16 with a leading of 1 take
        // 50.
        if (zeile.lineNumber() > 0)
            hoehe += abstand;
        zeile.setLineWidth(breite);
        zeile.setPosition(QPointF(0, hoehe));
        hoehe += zeile.height();
    }
    satz.endLayout();
    return hoehe;
}

qreal breitesteZeile(const QTextLayout& satz)
{
    qreal breiteste = 0;
    // Counts the width the text itself takes, not the line width it was given; no lines give 0.
    for (int i = 0; i < satz.lineCount(); ++i)
        breiteste = qMax(breiteste, satz.lineAt(i).naturalTextWidth());
    return breiteste;
}
