#include "ui/kit/umbruchbeschriftung.h"

#include <QFontMetrics>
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
    return contentsMargins() + QMargins(margin(), margin(), margin(), margin());
}

qreal Umbruchbeschriftung::setzen(QTextLayout& satz, qreal breite) const
{
    QString zeilen = text();
    // As QPainter::drawText does: a line feed ends the line.
    zeilen.replace(u'\n', QChar::LineSeparator);
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    satz.setText(zeilen);
    satz.setFont(font());
    satz.setTextOption(option);
    const qreal abstand = fontMetrics().leading();
    qreal hoehe = 0;
    satz.beginLayout();
    for (QTextLine zeile = satz.createLine(); zeile.isValid(); zeile = satz.createLine()) {
        if (zeile.lineNumber() > 0)
            hoehe += abstand;
        zeile.setLineWidth(breite);
        zeile.setPosition(QPointF(0, hoehe));
        hoehe += zeile.height();
    }
    satz.endLayout();
    return hoehe;
}

int Umbruchbeschriftung::heightForWidth(int breite) const
{
    const QMargins r = raender();
    QTextLayout satz;
    const qreal hoehe = setzen(satz, qMax(1, breite - r.left() - r.right()));
    return int(std::ceil(hoehe)) + r.top() + r.bottom();
}

QSize Umbruchbeschriftung::sizeHint() const
{
    const QMargins r = raender();
    const int innen = umbruch_ - r.left() - r.right();
    QTextLayout satz;
    setzen(satz, innen);
    qreal breiteste = 0;
    for (int i = 0; i < satz.lineCount(); ++i)
        breiteste = qMax(breiteste, satz.lineAt(i).naturalTextWidth());
    const int breite = qMin(int(std::ceil(breiteste)), innen) + r.left() + r.right();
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
    const qreal hoehe = setzen(satz, feld.width());
    qreal oben = feld.top();
    if (alignment() & Qt::AlignVCenter)
        oben += (feld.height() - hoehe) / 2;
    else if (alignment() & Qt::AlignBottom)
        oben += feld.height() - hoehe;
    QPainter maler(this);
    maler.setPen(palette().color(foregroundRole()));
    satz.draw(&maler, QPointF(feld.left(), oben));
}
