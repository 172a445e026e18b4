#include "ui/kit/zahlbeschriftung.h"

#include <QPainter>

namespace {

// Half a layout point in font points, and the smallest face: that of the captions below.
constexpr qreal schritt = 0.5 * 72.0 / 96.0;
constexpr qreal kleinsteGroesse = 11 * 72.0 / 96.0;
// Glyph advances round differently at a device pixel ratio of 2; this much room keeps the
// last digit whole there too.
constexpr qreal spielraum = 2;

}  // namespace

Zahlbeschriftung::Zahlbeschriftung(const QString& text, QWidget* eltern) : QLabel(text, eltern)
{
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    // The column decides the width; the text adapts to it, not the other way round.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QFont Zahlbeschriftung::passendeSchrift() const
{
    const qreal platz = contentsRect().width() - spielraum;
    QFont schrift = font();
    while (QFontMetricsF(schrift).horizontalAdvance(text()) > platz
           && schrift.pointSizeF() - schritt >= kleinsteGroesse - 0.001)
        schrift.setPointSizeF(schrift.pointSizeF() - schritt);
    return schrift;
}

QSize Zahlbeschriftung::sizeHint() const
{
    const QMargins raender = contentsMargins();
    const QFontMetrics metrik(font());
    return {metrik.horizontalAdvance(text()) + raender.left() + raender.right(),
            metrik.height() + raender.top() + raender.bottom()};
}

QSize Zahlbeschriftung::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void Zahlbeschriftung::paintEvent(QPaintEvent*)
{
    const QRectF feld = contentsRect();
    const QFont schrift = passendeSchrift();
    const QFontMetricsF metrik(schrift);
    QPainter maler(this);
    maler.setFont(schrift);
    maler.setPen(palette().color(foregroundRole()));
    const qreal breite = metrik.horizontalAdvance(text());
    const qreal grundlinie = feld.top() + QFontMetricsF(font()).ascent();
    maler.drawText(QPointF(feld.left() + (feld.width() - breite) / 2, grundlinie), text());
}
