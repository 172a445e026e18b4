/*
 * Hangs a child object on a widget that filters its events and writes a Farbe into one role of its
 * palette. binden finds or creates the child for that role and applies the colour at once; later
 * palette and parent changes reach eventFilter, which applies it again. Setting the palette raises
 * a palette change itself, so anwenden must return early once the colours match, or the two would
 * call each other without end.
 */
#include "ui/kit/farbbindung.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

Farbbindung::Farbbindung(QWidget* ziel, QPalette::ColorRole rolle, Farbe farbe, std::optional<Farbe> gesperrt)
    : QObject(ziel),
      ziel_(ziel),
      rolle_(rolle),
      farbe_(std::move(farbe)),
      gesperrt_(std::move(gesperrt))
{
    ziel->installEventFilter(this);
}

Farbbindung* Farbbindung::finden(const QWidget* ziel, QPalette::ColorRole rolle)
{
    // Direct children only, so that a binding of a nested widget is not taken for one of `ziel`.
    const auto bindungen = ziel->findChildren<Farbbindung*>(QString(), Qt::FindDirectChildrenOnly);
    for (auto* b : bindungen)
        if (b->rolle_ == rolle)
            return b;
    return nullptr;
}

void Farbbindung::binden(QWidget* ziel, QPalette::ColorRole rolle, Farbe farbe, std::optional<Farbe> gesperrt)
{
    auto* bindung = finden(ziel, rolle);
    if (bindung) {
        bindung->farbe_ = std::move(farbe);
        bindung->gesperrt_ = std::move(gesperrt);
    } else {
        bindung = new Farbbindung(ziel, rolle, std::move(farbe), std::move(gesperrt));
    }
    bindung->anwenden();
}

std::optional<Farbe> Farbbindung::gebunden(const QWidget* ziel, QPalette::ColorRole rolle)
{
    if (const auto* bindung = finden(ziel, rolle))
        return bindung->farbe_;
    return std::nullopt;
}

bool Farbbindung::eventFilter(QObject* beobachtet, QEvent* ereignis)
{
    if (beobachtet == ziel_) {
        switch (ereignis->type()) {
        case QEvent::PaletteChange:
        case QEvent::ApplicationPaletteChange:
        case QEvent::ParentChange:
            anwenden();
            break;
        default:
            break;
        }
    }
    // The event is only watched, not consumed; the widget still handles it.
    return QObject::eventFilter(beobachtet, ereignis);
}

void Farbbindung::anwenden()
{
    // The widget's own palette carries the bound colour, so the look is read from where the
    // widget sits: its parent, or the application when it stands alone.
    const QWidget* umgebung = ziel_->parentWidget();
    const QPalette& aussen = umgebung ? umgebung->palette() : QGuiApplication::palette();
    const QColor farbe = farbe_.aufloesen(aussen);
    const QColor gesperrt = gesperrt_ ? gesperrt_->aufloesen(aussen) : aussen.color(QPalette::Disabled, rolle_);
    const QPalette& jetzt = ziel_->palette();
    // A matching colour that is merely inherited does not count as applied, hence the question
    // whether the brush is set.
    if (jetzt.color(QPalette::Active, rolle_) == farbe && jetzt.color(QPalette::Disabled, rolle_) == gesperrt
        && jetzt.isBrushSet(QPalette::Active, rolle_))
        return;
    QPalette palette = jetzt;
    // This sets the role in all colour groups, so the disabled colour has to be written after it.
    palette.setColor(rolle_, farbe);
    palette.setColor(QPalette::Disabled, rolle_, gesperrt);
    ziel_->setPalette(palette);
}
