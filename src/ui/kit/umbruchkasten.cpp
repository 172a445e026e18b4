/*
 * Splits the check box in two: the style draws the indicator without a label, and the text is laid
 * out and painted beside it. Size hints and painting go through the same `setzen`, so the lines
 * measured are the lines drawn. Widths passed around include the indicator; `setzen` takes it off.
 */
#include "ui/kit/umbruchkasten.h"

#include "ui/kit/zeilensatz.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>
#include <cmath>

Umbruchkasten::Umbruchkasten(const QString& text, int umbruch, QWidget* eltern)
    : QCheckBox(text, eltern),
      umbruch_(umbruch)
{
    QSizePolicy regel(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // The height depends on the width, and the layout must know this to give further lines their
    // room.
    regel.setHeightForWidth(true);
    setSizePolicy(regel);
    setMaximumWidth(umbruch);
}

int Umbruchkasten::einzug() const
{
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this)
           + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this);
}

int Umbruchkasten::kastenHoehe() const
{
    // The taller of indicator and text line, so the two can share one row.
    return qMax(style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this), fontMetrics().height());
}

qreal Umbruchkasten::setzen(QTextLayout& satz, int breite) const
{
    // At least 1 even where the width is smaller than the indent.
    return zeilenSetzen(satz, text(), font(), Qt::AlignLeft, qMax(1, breite - einzug()));
}

bool Umbruchkasten::hasHeightForWidth() const
{
    return true;
}

int Umbruchkasten::heightForWidth(int breite) const
{
    QTextLayout satz;
    return qMax(kastenHoehe(), int(std::ceil(setzen(satz, breite))));
}

QSize Umbruchkasten::sizeHint() const
{
    QTextLayout satz;
    setzen(satz, umbruch_);
    const int breite = qMin(umbruch_, einzug() + int(std::ceil(breitesteZeile(satz))));
    return {breite, heightForWidth(breite)};
}

QSize Umbruchkasten::minimumSizeHint() const
{
    // Keeps a layout from squeezing the box below its preferred size.
    return sizeHint();
}

void Umbruchkasten::paintEvent(QPaintEvent*)
{
    QStylePainter maler(this);
    // The style draws the box alone, beside the first line.
    QStyleOptionButton option;
    initStyleOption(&option);
    // Otherwise the style would draw the label too, on top of the lines below. Focus is taken out
    // as well, since its frame is drawn further down around the wrapped text.
    option.text.clear();
    option.state &= ~QStyle::State_HasFocus;
    option.rect = QRect(0, 0, width(), kastenHoehe());
    maler.drawControl(QStyle::CE_CheckBox, option);

    QTextLayout satz;
    const qreal hoehe = setzen(satz, width());
    // The first line stands in the middle of the box's height, as a one-line label does.
    const qreal oben = (kastenHoehe() - fontMetrics().height()) / 2.0;
    maler.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    satz.draw(&maler, QPointF(einzug(), qMax(0.0, oben)));
    if (hasFocus()) {
        QStyleOptionFocusRect fokus;
        fokus.initFrom(this);
        // Two pixels of air on each side of the widest line, hence the 4 added to the width.
        fokus.rect = QRect(einzug() - 2, 0, int(std::ceil(breitesteZeile(satz))) + 4, int(std::ceil(hoehe)) + 1);
        maler.drawPrimitive(QStyle::PE_FrameFocusRect, fokus);
    }
}

bool Umbruchkasten::hitButton(const QPoint& punkt) const
{
    // The whole widget reacts, lines below the first included.
    return rect().contains(punkt);
}
