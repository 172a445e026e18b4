#pragma once
// A light and a dark palette with known values, so tests can switch the look and predict colours.

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QWidget>
#include <QtMath>

inline QPalette hellePalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(236, 236, 236));
    p.setColor(QPalette::WindowText, QColor(0, 0, 0));
    p.setColor(QPalette::Base, QColor(255, 255, 255));
    p.setColor(QPalette::Highlight, QColor(0, 122, 255));
    p.setColor(QPalette::Link, QColor(0, 104, 218));
    p.setColor(QPalette::ButtonText, QColor(0, 0, 0));
    return p;
}

inline QPalette dunklePalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(40, 40, 40));
    p.setColor(QPalette::WindowText, QColor(255, 255, 255));
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::Highlight, QColor(10, 132, 255));
    p.setColor(QPalette::Link, QColor(65, 156, 255));
    p.setColor(QPalette::ButtonText, QColor(255, 255, 255));
    return p;
}

// `oben` drawn with its alpha over the opaque `unten`.
inline QColor ueber(QColor oben, QColor unten)
{
    const qreal a = oben.alphaF();
    return QColor::fromRgbF(oben.redF() * a + unten.redF() * (1 - a), oben.greenF() * a + unten.greenF() * (1 - a),
                            oben.blueF() * a + unten.blueF() * (1 - a));
}

inline bool nahe(QColor a, QColor b, int toleranz = 2)
{
    return qAbs(a.red() - b.red()) <= toleranz && qAbs(a.green() - b.green()) <= toleranz
           && qAbs(a.blue() - b.blue()) <= toleranz && qAbs(a.alpha() - b.alpha()) <= toleranz;
}

// Pixels whose coverage differs by more than a soft edge may.
inline int deckungAbweichend(const QImage& a, const QImage& b)
{
    int zahl = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            zahl += qAbs(a.pixelColor(x, y).alpha() - b.pixelColor(x, y).alpha()) > 100;
    return zahl;
}

// The widget drawn on a transparent image, without the window background a grab would add.
inline QImage ohneHintergrund(QWidget* widget)
{
    QImage bild(widget->size(), QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    widget->render(&bild, QPoint(), QRegion(), QWidget::DrawChildren);
    return bild;
}

// The colour at a point given in device-independent pixels of a grabbed image.
inline QColor farbeBei(const QImage& bild, int x, int y)
{
    const qreal dpr = bild.devicePixelRatio();
    return bild.pixelColor(qFloor(x * dpr), qFloor(y * dpr));
}
