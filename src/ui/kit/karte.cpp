/*
 * Paints a rounded panel behind content stacked in a vertical layout; fill and shadow share one
 * radius, so their outlines match.
 */
#include "ui/kit/karte.h"

#include "ui/kit/kartenschatten.h"

#include <QVBoxLayout>

namespace {
constexpr qreal eckenradius = 14.0;
}

Karte::Karte(QWidget* eltern) : QWidget(eltern), fuellung_(Farbe::system(Systemfarbe::Steuerhintergrund))
{
    // The shadow lies outside the card's own rectangle, which only an effect may paint into.
    setGraphicsEffect(new Kartenschatten(this, eckenradius));
}

void Karte::setzeFuellung(Farbe fuellung)
{
    fuellung_ = std::move(fuellung);
    update();
}

Farbe Karte::fuellung() const
{
    return fuellung_;
}

void Karte::einsetzen(QWidget* inhalt, int rand, int oben)
{
    // The first call creates the layout. Later calls add their content below, and their margins
    // replace the earlier ones for the whole card.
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
    rundFuellen(this, fuellung_, eckenradius);
}
