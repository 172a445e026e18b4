#include "ui/kit/kurzbeschriftung.h"

#include <QPainter>

Kurzbeschriftung::Kurzbeschriftung(const QString& text, QWidget* eltern) : QLabel(text, eltern)
{
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

QString Kurzbeschriftung::gezeigt() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize Kurzbeschriftung::minimumSizeHint() const
{
    // Room for the ellipsis alone: the row may give it anything from there to the whole text.
    const QMargins raender = contentsMargins();
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + raender.left() + raender.right(),
            QLabel::minimumSizeHint().height()};
}

void Kurzbeschriftung::paintEvent(QPaintEvent*)
{
    QPainter maler(this);
    maler.setPen(palette().color(foregroundRole()));
    maler.drawText(contentsRect(), int(alignment()), gezeigt());
}
