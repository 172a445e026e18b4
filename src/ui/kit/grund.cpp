#include "ui/kit/grund.h"

#include "ui/kit/farbe.h"

#include <QPainter>

Grund::Grund(QWidget* eltern) : QWidget(eltern) {}

void Grund::paintEvent(QPaintEvent*)
{
    QPainter maler(this);
    maler.fillRect(rect(), Farbe::system(Systemfarbe::Fensterhintergrund).aufloesen(this));
}
