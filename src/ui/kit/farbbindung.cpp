#include "ui/kit/farbbindung.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

Farbbindung::Farbbindung(QWidget* ziel, QPalette::ColorRole rolle, Farbe farbe)
    : QObject(ziel), ziel_(ziel), rolle_(rolle), farbe_(std::move(farbe))
{
    ziel->installEventFilter(this);
}

Farbbindung* Farbbindung::finden(const QWidget* ziel, QPalette::ColorRole rolle)
{
    const auto bindungen = ziel->findChildren<Farbbindung*>(QString(), Qt::FindDirectChildrenOnly);
    for (auto* b : bindungen)
        if (b->rolle_ == rolle)
            return b;
    return nullptr;
}

void Farbbindung::binden(QWidget* ziel, QPalette::ColorRole rolle, Farbe farbe)
{
    auto* bindung = finden(ziel, rolle);
    if (bindung)
        bindung->farbe_ = std::move(farbe);
    else
        bindung = new Farbbindung(ziel, rolle, std::move(farbe));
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
    return QObject::eventFilter(beobachtet, ereignis);
}

void Farbbindung::anwenden()
{
    // The widget's own palette carries the bound colour, so the look is read from where the
    // widget sits: its parent, or the application when it stands alone.
    const QWidget* umgebung = ziel_->parentWidget();
    const QColor farbe = farbe_.aufloesen(umgebung ? umgebung->palette() : QGuiApplication::palette());
    if (ziel_->palette().color(rolle_) == farbe && ziel_->palette().isBrushSet(QPalette::Active, rolle_))
        return;
    QPalette palette = ziel_->palette();
    palette.setColor(rolle_, farbe);
    ziel_->setPalette(palette);
}
