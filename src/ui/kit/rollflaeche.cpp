#include "ui/kit/rollflaeche.h"

#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

Rollflaeche::Rollflaeche(QWidget* inhalt, QWidget* eltern) : QScrollArea(eltern)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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

int Rollflaeche::hoechstHoehe() const
{
    const QWidget* fenster = window();
    const QScreen* schirm = fenster->screen();
    if (!begrenzt_ || !schirm)
        return QWIDGETSIZE_MAX;
    // Before the window is mapped its frame is unknown: a title bar's height stands in.
    int drumherum = fenster->isVisible() ? fenster->frameGeometry().height() - fenster->height()
                                         : style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // A main window's menu bar takes its share of the height too.
    if (const auto* haupt = qobject_cast<const QMainWindow*>(fenster); haupt && haupt->menuWidget())
        drumherum += haupt->menuWidget()->sizeHint().height();
    return schirm->availableGeometry().height() - drumherum;
}

QSize Rollflaeche::sizeHint() const
{
    const QWidget* inhalt = widget();
    // A fixed width is part of the content's size, whatever its layout would like.
    QSize groesse = inhalt->sizeHint().expandedTo(inhalt->minimumSize()).boundedTo(inhalt->maximumSize());
    if (inhalt->hasHeightForWidth())
        groesse.setHeight(inhalt->heightForWidth(groesse.width()));
    const int hoechst = hoechstHoehe();
    if (groesse.height() <= hoechst)
        return groesse;
    return {groesse.width() + verticalScrollBar()->sizeHint().width(), hoechst};
}

QSize Rollflaeche::minimumSizeHint() const
{
    return sizeHint();
}

bool Rollflaeche::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (objekt == widget() && ereignis->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(objekt, ereignis);
}
