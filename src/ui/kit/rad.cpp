/*
 * A timer moves a step counter round the spokes, and each repaint shades them by their distance
 * from that step. Starting, stopping, showing and hiding all end in `taktAnpassen`, the one place
 * that starts or stops the timer.
 */
#include "ui/kit/rad.h"

#include "ui/kit/farbe.h"

#include <QPainter>
#include <QTimer>

namespace {
constexpr int speichen = 12;
constexpr int kante = 32;
// One turn a second.
constexpr int taktMs = 1000 / speichen;
}  // namespace

Rad::Rad(QWidget* eltern) : QWidget(eltern), takt_(new QTimer(this))
{
    // Whole milliseconds: 1000 / 12 gives 83, so a turn takes 996 ms.
    takt_->setInterval(taktMs);
    connect(takt_, &QTimer::timeout, this, [this] {
        schritt_ = (schritt_ + 1) % speichen;
        update();
    });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Rad::starten()
{
    gestartet_ = true;
    taktAnpassen();
    update();
}

void Rad::anhalten()
{
    gestartet_ = false;
    taktAnpassen();
    // Clears the wheel, as a stopped one paints nothing.
    update();
}

bool Rad::dreht() const
{
    return gestartet_;
}

bool Rad::tickt() const
{
    return takt_->isActive();
}

QSize Rad::sizeHint() const
{
    return QSize(kante, kante);
}

void Rad::taktAnpassen()
{
    // A wheel started in a hidden window waits here; `showEvent` starts its timer later.
    if (gestartet_ && isVisible()) {
        // Starting a running timer again would begin its interval anew and delay the next step.
        if (!takt_->isActive())
            takt_->start();
    } else {
        takt_->stop();
    }
}

void Rad::showEvent(QShowEvent* ereignis)
{
    QWidget::showEvent(ereignis);
    taktAnpassen();
}

void Rad::hideEvent(QHideEvent* ereignis)
{
    QWidget::hideEvent(ereignis);
    taktAnpassen();
}

void Rad::paintEvent(QPaintEvent*)
{
    if (!gestartet_)
        return;
    QPainter maler(this);
    maler.setRenderHint(QPainter::Antialiasing);
    const qreal radius = qMin(width(), height()) / 2.0;
    maler.translate(width() / 2.0, height() / 2.0);
    QColor farbe = Farbe::system(Systemfarbe::Beschriftung).aufloesen(this);
    const qreal deckkraft = farbe.alphaF();
    for (int i = 0; i < speichen; ++i) {
        // The spoke at the current step is the darkest; the ones behind it fade out.
        const int abstand = (schritt_ - i + speichen) % speichen;
        // Runs from full opacity down to a quarter, on top of the colour's own alpha. At step 2,
        // spoke 11 lies (2 - 11 + 12) % 12 = 3 behind and gets about 0.80.
        farbe.setAlphaF(deckkraft * (1.0 - 0.75 * abstand / (speichen - 1)));
        maler.setPen(QPen(farbe, radius * 0.16, Qt::SolidLine, Qt::RoundCap));
        maler.save();
        maler.rotate(360.0 * i / speichen);
        maler.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.88));
        maler.restore();
    }
}
