#include "ui/kit/rollflaeche.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

Rollflaeche::Rollflaeche(QWidget* inhalt, QWidget* eltern) : QScrollArea(eltern)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    // No stop of its own in the focus chain: Tab goes from control to control, and the
    // area scrolls to the one that takes the focus.
    setFocusPolicy(Qt::NoFocus);
    // The window's own background shows through.
    viewport()->setAutoFillBackground(false);
    inhalt->setAutoFillBackground(false);
    setWidget(inhalt);
    inhalt->installEventFilter(this);
}

void Rollflaeche::setzeBegrenzt(bool begrenzt)
{
    begrenzt_ = begrenzt;
    updateGeometry();
}

void Rollflaeche::anpassen()
{
    if (QLayout* ordnung = widget()->layout())
        ordnung->activate();
    updateGeometry();
    if (QLayout* ordnung = window()->layout())
        ordnung->activate();
}

void Rollflaeche::fensterHalten(QLayout* fensterOrdnung)
{
    nachgiebig_ = QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
    // There the window's least size comes from the layout and its largest from the area,
    // so where the content fits both are the size asked for.
    fensterOrdnung->setSizeConstraint(nachgiebig_ ? QLayout::SetMinimumSize : QLayout::SetFixedSize);
    folgen(fensterOrdnung->parentWidget());
    updateGeometry();
}

QSize Rollflaeche::hoechstGroesse() const
{
    const QWidget* fenster = window();
    const QScreen* schirm = fenster->screen();
    if (!begrenzt_ || !schirm)
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    // Before the window is mapped its frame is unknown: a title bar's height stands in,
    // and the sides are taken as frameless.
    QSize drumherum = fenster->isVisible() ? fenster->frameGeometry().size() - fenster->size()
                                           : QSize(0, style()->pixelMetric(QStyle::PM_TitleBarHeight));
    // A main window's menu bar takes its share of the height too.
    if (const auto* haupt = qobject_cast<const QMainWindow*>(fenster); haupt && haupt->menuWidget())
        drumherum.rheight() += haupt->menuWidget()->sizeHint().height();
    return schirm->availableGeometry().size() - drumherum;
}

QSize Rollflaeche::inhaltGroesse() const
{
    const QWidget* inhalt = widget();
    // A fixed width is part of the content's size, whatever its layout would like.
    QSize groesse = inhalt->sizeHint().expandedTo(inhalt->minimumSize()).boundedTo(inhalt->maximumSize());
    if (inhalt->hasHeightForWidth())
        groesse.setHeight(inhalt->heightForWidth(groesse.width()));
    return groesse;
}

QSize Rollflaeche::sizeHint() const
{
    const QSize groesse = inhaltGroesse();
    const QSize hoechst = hoechstGroesse();
    // A scroll bar in one direction takes room from the other, which may then need its
    // own bar as well.
    const int senkrecht = verticalScrollBar()->sizeHint().width();
    const int waagrecht = horizontalScrollBar()->sizeHint().height();
    bool hoch = groesse.height() > hoechst.height();
    const bool breit = groesse.width() + (hoch ? senkrecht : 0) > hoechst.width();
    hoch = hoch || (breit && groesse.height() + waagrecht > hoechst.height());
    const QSize mitLeisten(groesse.width() + (hoch ? senkrecht : 0), groesse.height() + (breit ? waagrecht : 0));
    return mitLeisten.boundedTo(hoechst);
}

QSize Rollflaeche::minimumSizeHint() const
{
    const QSize hinweis = sizeHint();
    if (!nachgiebig_ || hinweis.height() >= inhaltGroesse().height())
        return hinweis;
    return {hinweis.width(), hinweis.height() / 2};
}

bool Rollflaeche::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (objekt == widget() && ereignis->type() == QEvent::LayoutRequest)
        updateGeometry();
    if (objekt == fenster_ && (ereignis->type() == QEvent::Resize || ereignis->type() == QEvent::Show))
        einpassen();
    // Before the layout sets the least size, which then never passes the largest.
    if (objekt == fenster_ && nachgiebig_ && ereignis->type() == QEvent::LayoutRequest && fenster_->layout())
        fenster_->setMaximumSize(fenster_->layout()->totalSizeHint());
    return QScrollArea::eventFilter(objekt, ereignis);
}

void Rollflaeche::showEvent(QShowEvent* ereignis)
{
    // The window is known for certain only once the area is shown in it.
    folgen(window());
    QScrollArea::showEvent(ereignis);
}

void Rollflaeche::folgen(QWidget* fenster)
{
    if (fenster_ == fenster)
        return;
    if (fenster_)
        fenster_->removeEventFilter(this);
    fenster_ = fenster;
    fenster_->installEventFilter(this);
}

void Rollflaeche::einpassen()
{
    const QScreen* schirm = fenster_->screen();
    if (!begrenzt_ || !schirm)
        return;
    const QRect frei = schirm->availableGeometry();
    const QRect rahmen = fenster_->frameGeometry();
    const QPoint ziel(qMax(frei.left(), qMin(rahmen.left(), frei.right() + 1 - rahmen.width())),
                      qMax(frei.top(), qMin(rahmen.top(), frei.bottom() + 1 - rahmen.height())));
    if (ziel != rahmen.topLeft())
        fenster_->move(ziel);
}
