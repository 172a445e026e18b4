#include "ui/kit/grund.h"

#include "ui/kit/farbe.h"

#include <QPainter>

Grund::Grund(QWidget* eltern) : QWidget(eltern)
{
    // The paint event covers every pixel with an opaque colour. Saying so spares Qt the
    // erase before each paint, and a grab of the panel becomes an opaque image: its PNG
    // carries no alpha channel that would only ever read 255.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Grund::paintEvent(QPaintEvent*)
{
    QPainter maler(this);
    maler.fillRect(rect(), Farbe::system(Systemfarbe::Fensterhintergrund).aufloesen(this));
}
