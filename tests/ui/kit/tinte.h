#pragma once
// Where a widget has ink, line by line of its font: what a test of a wrapping text looks at.

#include <QFontMetrics>
#include <QImage>
#include <QWidget>

// The rightmost inked column in the band of line `zeile` of the widget's text, -1 for none.
inline int tinteBis(QWidget* teil, int zeile)
{
    QImage bild(teil->size(), QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    teil->render(&bild, QPoint(), QRegion(), QWidget::DrawChildren);
    const int hoehe = QFontMetrics(teil->font()).lineSpacing();
    int rechts = -1;
    for (int y = zeile * hoehe; y < qMin((zeile + 1) * hoehe, bild.height()); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (qAlpha(bild.pixel(x, y)) > 96)
                rechts = qMax(rechts, x);
    return rechts;
}
