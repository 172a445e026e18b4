/*
 * Turns a Farbe, which holds either a light/dark pair or a system role with an opacity, into a
 * QColor for a given palette. The factories only store the choice; aufloesen makes it on each
 * call, asking dunkel for the look and then taking one side of the pair, a signal shade or a
 * palette colour. No result is kept, so the same Farbe gives the matching colour after a palette
 * change.
 */
#include "ui/kit/farbe.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace {

// Fixed light/dark pairs for the signal colours: the Linux desktops have no named green,
// orange or red, so these shades are ours.
const QColor gruenHell(52, 199, 89);
const QColor gruenDunkel(48, 209, 88);
const QColor orangeHell(255, 149, 0);
const QColor orangeDunkel(255, 159, 10);
const QColor rotHell(255, 59, 48);
const QColor rotDunkel(255, 69, 58);

// Qt's own default link colour is a pure blue that no desktop chooses and that clashes
// with the accent of the symbols; where a palette still carries it, links take the
// accent. A desktop's own link colour is kept.
QColor verweisfarbe(const QPalette& palette)
{
    const QColor link = palette.color(QPalette::Link);
    return link == QColor(Qt::blue) ? palette.color(QPalette::Highlight) : link;
}

QColor mitAlpha(QColor farbe, qreal alpha)
{
    // Multiplies instead of replacing, so a colour that is already translucent stays so: 0.5 taken
    // at 0.14 ends at 0.07.
    farbe.setAlphaF(farbe.alphaF() * alpha);
    return farbe;
}

}  // namespace

Farbe::Farbe(std::variant<Paar, Rolle> art) : art_(std::move(art)) {}

Farbe Farbe::gut()
{
    // On a light look this is a darker green than gruenHell, which gutWeich uses; on a dark look
    // both start from gruenDunkel.
    return dynamisch(QColor(36, 138, 61), gruenDunkel);
}
Farbe Farbe::warn()
{
    return dynamisch(QColor(178, 80, 0), orangeDunkel);
}
Farbe Farbe::krit()
{
    return dynamisch(QColor(215, 0, 21), rotDunkel);
}
Farbe Farbe::gutWeich()
{
    return system(Systemfarbe::Gruen, 0.14);
}
Farbe Farbe::warnWeich()
{
    return system(Systemfarbe::Orange, 0.15);
}
Farbe Farbe::kritWeich()
{
    return system(Systemfarbe::Rot, 0.13);
}

Farbe Farbe::dynamisch(QColor hell, QColor dunkel)
{
    return Farbe(Paar{hell, dunkel});
}
Farbe Farbe::system(Systemfarbe rolle, qreal alpha)
{
    return Farbe(Rolle{rolle, alpha});
}
Farbe Farbe::fest(QColor farbe)
{
    // With equal sides the look makes no difference.
    return Farbe(Paar{farbe, farbe});
}

bool Farbe::dunkel(const QPalette& palette)
{
    // Needs no desktop setting: a window of lightness 0.2 under text of 0.9 is dark. Equal
    // lightness counts as light.
    return palette.color(QPalette::Window).lightnessF() < palette.color(QPalette::WindowText).lightnessF();
}

QColor Farbe::aufloesen(const QWidget* fuer) const
{
    return aufloesen(fuer ? fuer->palette() : QGuiApplication::palette());
}

QColor Farbe::aufloesen(const QPalette& palette) const
{
    const bool nacht = dunkel(palette);
    // A pair is returned with the alpha of its own colours. Past this branch art_ holds a Rolle,
    // so the std::get below cannot fail.
    if (const auto* paar = std::get_if<Paar>(&art_))
        return nacht ? paar->dunkel : paar->hell;
    const auto& [rolle, alpha] = std::get<Rolle>(art_);
    switch (rolle) {
    case Systemfarbe::Gruen:
        return mitAlpha(nacht ? gruenDunkel : gruenHell, alpha);
    case Systemfarbe::Orange:
        return mitAlpha(nacht ? orangeDunkel : orangeHell, alpha);
    case Systemfarbe::Rot:
        return mitAlpha(nacht ? rotDunkel : rotHell, alpha);
    case Systemfarbe::Akzent:
        return mitAlpha(palette.color(QPalette::Highlight), alpha);
    case Systemfarbe::Beschriftung:
        return mitAlpha(palette.color(QPalette::WindowText), alpha);
    case Systemfarbe::Zweitbeschriftung:
        // Half the opacity of the ordinary label text, on top of the requested one: an alpha of
        // 0.8 gives 0.4.
        return mitAlpha(palette.color(QPalette::WindowText), 0.5 * alpha);
    case Systemfarbe::Steuerhintergrund:
        return mitAlpha(palette.color(QPalette::Base), alpha);
    case Systemfarbe::Fensterhintergrund:
        return mitAlpha(palette.color(QPalette::Window), alpha);
    case Systemfarbe::Verweis:
        return mitAlpha(verweisfarbe(palette), alpha);
    }
    // Reached only with a value outside the enumeration, since the switch names every enumerator;
    // a new one without a case would end up here as label text.
    return mitAlpha(palette.color(QPalette::WindowText), alpha);
}

// Call it from the widget's paint event; Qt does not let a painter open a widget at other times.
void rundFuellen(QWidget* flaeche, const Farbe& farbe, qreal radius)
{
    QPainter maler(flaeche);
    maler.setRenderHint(QPainter::Antialiasing);
    maler.setPen(Qt::NoPen);
    maler.setBrush(farbe.aufloesen(flaeche));
    maler.drawRoundedRect(QRectF(flaeche->rect()), radius, radius);
}
