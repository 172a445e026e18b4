#include "ui/kit/karte.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr qreal eckenradius = 14.0;
}

Karte::Karte(QWidget* eltern) : QWidget(eltern), fuellung_(Farbe::system(Systemfarbe::Steuerhintergrund))
{
    // The shadow lies outside the card's own rectangle, which only an effect may paint into.
    auto* schatten = new QGraphicsDropShadowEffect(this);
    schatten->setColor(QColor(0, 0, 0, qRound(0.08 * 255)));
    schatten->setBlurRadius(3.0);
    schatten->setOffset(0.0, 1.0);
    setGraphicsEffect(schatten);
}

void Karte::setzeFuellung(Farbe fuellung)
{
    fuellung_ = std::move(fuellung);
    update();
}

Farbe Karte::fuellung() const { return fuellung_; }

void Karte::einsetzen(QWidget* inhalt, int rand, int oben)
{
    auto* ordnung = qobject_cast<QVBoxLayout*>(layout());
    if (!ordnung) {
        ordnung = new QVBoxLayout(this);
        ordnung->setSpacing(0);
    }
    ordnung->setContentsMargins(rand, oben, rand, oben);
    ordnung->addWidget(inhalt);
}

void Karte::paintEvent(QPaintEvent*)
{
    QPainter maler(this);
    maler.setRenderHint(QPainter::Antialiasing);
    maler.setPen(Qt::NoPen);
    maler.setBrush(fuellung_.aufloesen(this));
    maler.drawRoundedRect(QRectF(rect()), eckenradius, eckenradius);
}
