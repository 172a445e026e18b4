/*
 * Measures and paints the label's text with the same line-breaking routine, so the size reported
 * to the layout matches the lines drawn. Each call lays the text out anew from the label's current
 * text, font and alignment, and nothing is cached. QLabel keeps those properties, while its own
 * painting is replaced.
 */
#include "ui/kit/umbruchbeschriftung.h"

#include "ui/kit/zeilensatz.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>

Umbruchbeschriftung::Umbruchbeschriftung(const QString& text, int umbruch, QWidget* eltern)
    : QLabel(text, eltern),
      umbruch_(umbruch)
{
    setWordWrap(true);
    setMaximumWidth(umbruch);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

int Umbruchbeschriftung::umbruch() const
{
    return umbruch_;
}

QMargins Umbruchbeschriftung::raender() const
{
    // QLabel's margin() comes on top of the contents margins, on all four sides.
    return contentsMargins() + QMargins(margin(), margin(), margin(), margin());
}

int Umbruchbeschriftung::heightForWidth(int breite) const
{
    const QMargins r = raender();
    QTextLayout satz;
    // At least 1, so a width smaller than the margins still gives a usable line; the height is
    // rounded up so that the last line is not clipped.
    const qreal hoehe = zeilenSetzen(satz, text(), font(), alignment(), qMax(1, breite - r.left() - r.right()));
    return int(std::ceil(hoehe)) + r.top() + r.bottom();
}

QSize Umbruchbeschriftung::sizeHint() const
{
    const QMargins r = raender();
    const int innen = umbruch_ - r.left() - r.right();
    QTextLayout satz;
    zeilenSetzen(satz, text(), font(), alignment(), innen);
    // Rounding up could pass the wrap width by a pixel, hence the limit. With a wrap of 300, no
    // margins and a widest line of 180.4, the hint is 181.
    const int breite = qMin(int(std::ceil(breitesteZeile(satz))), innen) + r.left() + r.right();
    return QSize(breite, heightForWidth(breite));
}

QSize Umbruchbeschriftung::minimumSizeHint() const
{
    // As a wrapping label's own: the width of its longest word, but never more than the
    // wrap width, since a longer word breaks inside; the height it takes at its widest.
    return QSize(qMin(QLabel::minimumSizeHint().width(), umbruch_), heightForWidth(umbruch_));
}

void Umbruchbeschriftung::paintEvent(QPaintEvent*)
{
    const QRect feld = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    QTextLayout satz;
    const qreal hoehe = zeilenSetzen(satz, text(), font(), alignment(), feld.width());
    qreal oben = feld.top();
    // Without either flag the text stays at the top.
    if (alignment() & Qt::AlignVCenter)
        oben += (feld.height() - hoehe) / 2;
    else if (alignment() & Qt::AlignBottom)
        oben += feld.height() - hoehe;
    QPainter maler(this);
    maler.setPen(palette().color(foregroundRole()));
    satz.draw(&maler, QPointF(feld.left(), oben));
}
