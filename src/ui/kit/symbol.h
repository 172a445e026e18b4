#pragma once
// The status symbols of the tray icon and the status card, drawn by us as vector shapes in one
// colour (the marks inside the filled ones are cut out), so they stay crisp at any size and scale.

#include "ui/kit/farbe.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>
#include <optional>

enum class Symbol {
    Wolke,
    WolkeHaken,
    WolkeAusruf,
    WolkeAusrufVoll,
    WolkeStrich,
    WolkePfeile,
    KreisHaken,
    KreisAusruf,
    AchteckAusruf,
    KreisPlay
};

// A `kante` × `kante` (device-independent) image for a screen of pixel ratio `dpr`.
QPixmap symbolBild(Symbol symbol, int kante, qreal dpr, QColor tint);
// The symbol as one outline on its 100 × 100 grid, the cut-outs taken away.
QPainterPath symbolForm(Symbol symbol);
// The symbol as a template (black, each size drawn for itself) named `symbolThemenname`.
QIcon symbolVorlage(Symbol symbol);
// The name of the symbol as a symbolic icon of the icon theme, "kistenweg-wolke-haken-symbolic".
QString symbolThemenname(Symbol symbol);
// A neutral German name of the shape, e.g. "Wolke mit Haken".
QString symbolBeschreibung(Symbol symbol);

// The 48 × 48 image view of the status card; draws its symbol at the widget's pixel ratio.
class Symbolbild : public QWidget {
    Q_OBJECT
public:
    explicit Symbolbild(QWidget* eltern = nullptr);

    // No symbol leaves the view empty.
    void setzen(std::optional<Symbol> symbol, Farbe tint);
    std::optional<Symbol> symbol() const;
    Farbe tint() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* ereignis) override;

private:
    std::optional<Symbol> symbol_;
    Farbe tint_;
};

// The application's own icon, from the same shapes: the cloud with the turning arrows of the sync
// symbol, white on a blue tile. Drawn with plain fills and strokes only, so a painter that writes
// SVG draws the same as one that fills pixels.
void programmSymbolMalen(QPainter& maler, qreal kante);
QImage programmSymbolBild(int kante);
// The window icon: the raster form at the usual sizes.
QIcon programmIcon();
