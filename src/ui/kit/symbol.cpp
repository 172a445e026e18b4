/*
 * Draws each symbol through one set of template functions that work on either of two receivers:
 * `Zeichner` paints on a QPainter, `Formsammler` builds one outline by uniting and subtracting
 * paths. The order of their calls decides the picture, since a cut takes away only what was drawn
 * before it and a later stroke stays whole. `symbolBild` turns a symbol into pixels, and both the
 * template icon and the card's widget call it for the size and pixel ratio they need. The
 * application icon reuses the cloud and the arrows, but paints the arrows over the cloud in place
 * of cutting.
 */
#include "ui/kit/symbol.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// Every shape is laid out on a 100 × 100 grid and scaled to the requested size.
constexpr qreal raster = 100.0;
// Thickness of the cloud's outline in grid units, given as `rund`: at 16 pixels it comes to 16 × 6
// / 100, about one pixel.
constexpr qreal umriss = 6.0;

// A rounded bar with two circles on it. It spans 10…90 across and 20…80 down, which leaves room on
// the grid for growing it by `umriss`.
QPainterPath wolke()
{
    QPainterPath pfad;
    // The three parts overlap; under the default odd-even rule their overlaps would be holes.
    pfad.setFillRule(Qt::WindingFill);
    pfad.addRoundedRect(QRectF(10, 46, 80, 34), 17, 17);
    pfad.addEllipse(QPointF(34, 50), 16, 16);
    pfad.addEllipse(QPointF(55, 42), 22, 22);
    return pfad;
}

// Reaches from 4 to 96, so its edge stays clear of the image's border.
QPainterPath kreis()
{
    QPainterPath pfad;
    pfad.addEllipse(QPointF(50, 50), 46, 46);
    return pfad;
}

QPainterPath achteck()
{
    QPolygonF ecken;
    for (int i = 0; i < 8; ++i) {
        // Starting half a step round, at 22.5°, puts flat sides at the top, bottom, left and
        // right; from 0° a corner would stand there. The first corner lies at about (90.7, 66.8).
        const qreal winkel = qDegreesToRadians(22.5 + 45.0 * i);
        ecken << QPointF(50 + 44 * qCos(winkel), 50 + 44 * qSin(winkel));
    }
    QPainterPath pfad;
    pfad.addPolygon(ecken);
    pfad.closeSubpath();
    return pfad;
}

QPainterPath linie(std::initializer_list<QPointF> punkte)
{
    QPainterPath pfad;
    bool erster = true;
    // The path stays open. Its first point needs a moveTo, or the line would begin at the grid's
    // origin; an empty list gives an empty path.
    for (const QPointF& p : punkte) {
        if (erster)
            pfad.moveTo(p);
        else
            pfad.lineTo(p);
        erster = false;
    }
    return pfad;
}

QPainterPath punkt(QPointF mitte, qreal radius)
{
    QPainterPath pfad;
    pfad.addEllipse(mitte, radius, radius);
    return pfad;
}

// Two clockwise arcs with their heads, around `mitte`.
QPainterPath pfeilkreis(QPointF mitte, qreal radius, QPainterPath& spitzen)
{
    // The arcs are returned and the heads added to `spitzen`, because the caller strokes the
    // former and fills the latter. `spitzen` is not emptied first.
    QPainterPath boegen;
    const QRectF rahmen(mitte.x() - radius, mitte.y() - radius, 2 * radius, 2 * radius);
    // Qt counts angles counterclockwise from three o'clock, so a falling angle runs clockwise. The
    // arcs go from 160° to 35° and from -20° to -145°, which leaves two gaps of 55° for the heads.
    for (const qreal beginn : {160.0, -20.0}) {
        const qreal ende = beginn - 125.0;
        boegen.arcMoveTo(rahmen, beginn);
        boegen.arcTo(rahmen, beginn, ende - beginn);
        // The sine is subtracted because y grows downwards. With radius 12 around (50, 58), the
        // arc ending at 35° stops at about (59.8, 51.1).
        const qreal w = qDegreesToRadians(ende);
        const QPointF spitzeAn(mitte.x() + radius * qCos(w), mitte.y() - radius * qSin(w));
        // `vor` is the unit vector along the clockwise tangent, `aussen` the one pointing away
        // from the centre; the head is laid out on these two.
        const QPointF vor(qSin(w), qCos(w));
        const QPointF aussen(qCos(w), -qSin(w));
        QPolygonF dreieck;
        // The tip lies 6 ahead of the arc's end and the base, 12 wide, 1.5 behind it, so that head
        // and stroke overlap without a seam.
        dreieck << spitzeAn + vor * 6.0 << spitzeAn + aussen * 6.0 - vor * 1.5 << spitzeAn - aussen * 6.0 - vor * 1.5;
        spitzen.addPolygon(dreieck);
        spitzen.closeSubpath();
    }
    return boegen;
}

// Paints in the painter's current coordinates and keeps only a reference, so the painter must
// outlive it. Pen, brush and composition mode stay changed after each call.
class Zeichner {
public:
    Zeichner(QPainter& maler, QColor tint) : maler_(maler), tint_(tint) {}

    // Fills the shape grown by `rund` on every side (rounding its corners).
    void fuellen(const QPainterPath& form, qreal rund = 0.0)
    {
        // Set on each call, because a cut before it leaves the painter in Clear mode.
        maler_.setCompositionMode(QPainter::CompositionMode_SourceOver);
        zeichneFlaeche(form, rund, tint_);
    }

    void striche(const QPainterPath& linien, qreal breite)
    {
        maler_.setCompositionMode(QPainter::CompositionMode_SourceOver);
        zeichneStriche(linien, breite, tint_);
    }

    // Cuts shapes out of what is drawn so far, so the background shows through as in a template.
    void ausschneidenFlaeche(const QPainterPath& form, qreal rund = 0.0)
    {
        // Clear makes the covered pixels transparent whatever the source colour, so the black
        // below never shows. The target needs an alpha channel for this.
        maler_.setCompositionMode(QPainter::CompositionMode_Clear);
        zeichneFlaeche(form, rund, Qt::black);
    }

    void ausschneidenStriche(const QPainterPath& linien, qreal breite)
    {
        maler_.setCompositionMode(QPainter::CompositionMode_Clear);
        zeichneStriche(linien, breite, Qt::black);
    }

private:
    void zeichneFlaeche(const QPainterPath& form, qreal rund, QColor farbe)
    {
        // The pen runs centred on the edge, so only half its width lies outside: growing by 6
        // takes a pen of 12. At 0 the pen is left out, since Qt draws a pen of width 0 as a line
        // one pixel wide.
        maler_.setPen(rund > 0 ? QPen(farbe, 2 * rund, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin) : QPen(Qt::NoPen));
        maler_.setBrush(farbe);
        maler_.drawPath(form);
    }

    void zeichneStriche(const QPainterPath& linien, qreal breite, QColor farbe)
    {
        maler_.setPen(QPen(farbe, breite, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // With a brush, drawPath would also fill the area an open line encloses.
        maler_.setBrush(Qt::NoBrush);
        maler_.drawPath(linien);
    }

    QPainter& maler_;
    QColor tint_;
};

// Collects what a Zeichner draws as one outline: fills and strokes are added, cut-outs taken
// away. A vector format that knows no erasing (SVG) draws that outline with one fill.
class Formsammler {
public:
    // The methods match those of `Zeichner` in name and parameters, which is what lets the
    // templates below take either. There is no tint, as only the outline is kept.
    void fuellen(const QPainterPath& form, qreal rund = 0.0) { form_ = form_.united(gewachsen(form, rund)); }
    void striche(const QPainterPath& linien, qreal breite) { form_ = form_.united(strich(linien, breite)); }
    void ausschneidenFlaeche(const QPainterPath& form, qreal rund = 0.0)
    {
        form_ = form_.subtracted(gewachsen(form, rund));
    }
    void ausschneidenStriche(const QPainterPath& linien, qreal breite)
    {
        form_ = form_.subtracted(strich(linien, breite));
    }

    // Overlaps are resolved in the copy handed out; `form_` itself stays as collected.
    QPainterPath form() const { return form_.simplified(); }

private:
    // As the painter's pen draws them: round caps and joins.
    static QPainterPath strich(const QPainterPath& linien, qreal breite)
    {
        QPainterPathStroker stift;
        stift.setWidth(breite);
        stift.setCapStyle(Qt::RoundCap);
        stift.setJoinStyle(Qt::RoundJoin);
        return stift.createStroke(linien);
    }

    static QPainterPath gewachsen(const QPainterPath& form, qreal rund)
    {
        // The stroke covers `rund` on both sides of the edge; uniting it with the form leaves only
        // the outer half as growth.
        return rund > 0 ? form.united(strich(form, 2 * rund)) : form;
    }

    QPainterPath form_;
};

// A cloud drawn as its outline only.
template <typename Z>
void wolkenumriss(Z& z)
{
    // The band that stays lies wholly outside the original cloud, 6 units thick. The cut empties
    // the whole inside, so a mark has to be drawn after this.
    z.fuellen(wolke(), umriss);
    z.ausschneidenFlaeche(wolke());
}

// An exclamation mark cut out of what is drawn.
template <typename Z>
void ausrufAusschneiden(Z& z, const QPainterPath& strich, const QPainterPath& punkt, qreal breite)
{
    z.ausschneidenStriche(strich, breite);
    z.ausschneidenFlaeche(punkt);
}

// The cloud symbols: the outline with its mark, or the filled cloud with its mark cut out.
template <typename Z>
void wolkeZeichnen(Z& z, Symbol symbol)
{
    // With its round caps the bar, drawn 7 wide, reaches from 34.5 to 58.5; the dot begins at
    // 61.5, which leaves a gap of 3.
    const QPainterPath ausruf = linie({{50, 38}, {50, 55}});
    const QPainterPath ausrufPunkt = punkt({50, 66}, 4.5);
    if (symbol == Symbol::WolkeAusrufVoll) {
        z.fuellen(wolke(), umriss);
        ausrufAusschneiden(z, ausruf, ausrufPunkt, 7);
        return;
    }
    // The outline symbols share this start; plain `Wolke` matches no branch below and ends with
    // it.
    wolkenumriss(z);
    if (symbol == Symbol::WolkeHaken) {
        z.striche(linie({{39, 56}, {47, 64}, {62, 46}}), 6.5);
    } else if (symbol == Symbol::WolkeAusruf) {
        z.striche(ausruf, 7);
        z.fuellen(ausrufPunkt);
    } else if (symbol == Symbol::WolkeStrich) {
        const QPainterPath schraeg = linie({{20, 14}, {82, 88}});
        // The cut is 16 wide and the stroke 6, so 5 units stay free on each side of the slash.
        // Cutting second would erase the slash itself.
        z.ausschneidenStriche(schraeg, 6 + 2 * 5);
        z.striche(schraeg, 6);
    } else if (symbol == Symbol::WolkePfeile) {
        QPainterPath spitzen;
        const QPainterPath boegen = pfeilkreis({50, 58}, 12, spitzen);
        z.striche(boegen, 5);
        z.fuellen(spitzen, 1);
    }
}

// The filled shapes, their mark cut out.
template <typename Z>
void formZeichnen(Z& z, Symbol symbol)
{
    // A larger mark than the cloud's: drawn 10 wide, the bar reaches from 22 to 60 and the dot
    // starts at 64.5.
    const QPainterPath ausruf = linie({{50, 27}, {50, 55}});
    const QPainterPath ausrufPunkt = punkt({50, 71}, 6.5);
    if (symbol == Symbol::AchteckAusruf) {
        // Growing by 3 rounds the corners. This case returns before the circle is filled, which
        // would otherwise cover the octagon's cut-out mark.
        z.fuellen(achteck(), 3);
        ausrufAusschneiden(z, ausruf, ausrufPunkt, 10);
        return;
    }
    z.fuellen(kreis());
    if (symbol == Symbol::KreisHaken) {
        z.ausschneidenStriche(linie({{30, 52}, {44, 66}, {70, 37}}), 9);
    } else if (symbol == Symbol::KreisAusruf) {
        ausrufAusschneiden(z, ausruf, ausrufPunkt, 10);
    } else if (symbol == Symbol::KreisPlay) {
        QPainterPath dreieck;
        // Set to the right of the middle so that its centre of gravity, at x = 51, falls near the
        // circle's centre.
        dreieck.addPolygon(QPolygonF({QPointF(41, 32), QPointF(41, 68), QPointF(71, 50)}));
        dreieck.closeSubpath();
        z.ausschneidenFlaeche(dreieck, 3);
    }
}

// Passes each symbol to the group that shares its base shape. Without a default branch, a compiler
// that checks enum switches can report a symbol added but not listed here.
template <typename Z>
void zeichnen(Z& z, Symbol symbol)
{
    switch (symbol) {
    case Symbol::Wolke:
    case Symbol::WolkeHaken:
    case Symbol::WolkeAusruf:
    case Symbol::WolkeAusrufVoll:
    case Symbol::WolkeStrich:
    case Symbol::WolkePfeile:
        wolkeZeichnen(z, symbol);
        break;
    case Symbol::KreisHaken:
    case Symbol::KreisAusruf:
    case Symbol::AchteckAusruf:
    case Symbol::KreisPlay:
        formZeichnen(z, symbol);
        break;
    }
}

}  // namespace

QPixmap symbolBild(Symbol symbol, int kante, qreal dpr, QColor tint)
{
    // Size in real pixels: 16 at a ratio of 1.5 gives 24. The lower bound of 1 avoids a null
    // pixmap, on which no painter can begin.
    const int pixel = qMax(1, qRound(kante * dpr));
    QPixmap bild(pixel, pixel);
    // Set before the painter opens, which then works in device-independent units; the scale below
    // therefore leaves `dpr` out.
    bild.setDevicePixelRatio(dpr);
    // A new pixmap's content is undefined, and the transparent fill also gives it the alpha
    // channel the cut-outs need.
    bild.fill(Qt::transparent);
    QPainter maler(&bild);
    maler.setRenderHint(QPainter::Antialiasing);
    maler.scale(kante / raster, kante / raster);
    Zeichner z(maler, tint);
    zeichnen(z, symbol);
    return bild;
}

QPainterPath symbolForm(Symbol symbol)
{
    // The same drawing calls as for pixels, but left in grid units: scaling is up to the caller.
    Formsammler sammler;
    zeichnen(sammler, symbol);
    return sammler.form();
}

namespace {

// Draws every size it is asked for afresh, in black: a template whose coverage alone counts.
// It carries the name of the symbolic icon in the theme, so a tray can hand the name on to a
// host that looks icons up and draws them in its own colour.
class Vorlagenengine final : public QIconEngine {
public:
    explicit Vorlagenengine(Symbol symbol) : symbol_(symbol) {}

    void paint(QPainter* maler, const QRect& rahmen, QIcon::Mode, QIcon::State) override
    {
        // The largest square that fits, centred: a 30 × 20 frame gives a 20 unit symbol, moved 5
        // to the right. Mode and state are ignored, so a disabled icon looks the same.
        const int kante = qMin(rahmen.width(), rahmen.height());
        maler->drawPixmap(rahmen.x() + (rahmen.width() - kante) / 2, rahmen.y() + (rahmen.height() - kante) / 2,
                          symbolBild(symbol_, kante, maler->device()->devicePixelRatioF(), Qt::black));
    }

    // Asked in device pixels; QIcon sets the pixel ratio afterwards.
    QPixmap pixmap(const QSize& groesse, QIcon::Mode, QIcon::State) override
    {
        // `groesse` already counts device pixels, hence the ratio of 1.0 below; what a size that
        // is not square has left over stays transparent.
        const int kante = qMin(groesse.width(), groesse.height());
        QPixmap bild(groesse);
        bild.fill(Qt::transparent);
        QPainter maler(&bild);
        maler.drawPixmap((groesse.width() - kante) / 2, (groesse.height() - kante) / 2,
                         symbolBild(symbol_, kante, 1.0, Qt::black));
        return bild;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        // Offered as suggestions only, since any other size is drawn just as well.
        QList<QSize> groessen;
        for (const int kante : {16, 22, 24, 32, 48, 64})
            groessen << QSize(kante, kante);
        return groessen;
    }

    QString iconName() override { return symbolThemenname(symbol_); }
    // Names the kind of engine, so it is the same for every symbol.
    QString key() const override { return QStringLiteral("kistenweg-vorlage"); }
    // The symbol is the engine's whole state; the caller owns the copy.
    QIconEngine* clone() const override { return new Vorlagenengine(symbol_); }

private:
    Symbol symbol_;
};

}  // namespace

QIcon symbolVorlage(Symbol symbol)
{
    // QIcon takes ownership of the engine. The mask flag then tells the platform that it may
    // recolour the image.
    QIcon vorlage(new Vorlagenengine(symbol));
    vorlage.setIsMask(true);
    return vorlage;
}

QString symbolThemenname(Symbol symbol)
{
    const char* name = "";
    switch (symbol) {
    case Symbol::Wolke:
        name = "wolke";
        break;
    case Symbol::WolkeHaken:
        name = "wolke-haken";
        break;
    case Symbol::WolkeAusruf:
        name = "wolke-ausruf";
        break;
    case Symbol::WolkeAusrufVoll:
        name = "wolke-ausruf-voll";
        break;
    case Symbol::WolkeStrich:
        name = "wolke-strich";
        break;
    case Symbol::WolkePfeile:
        name = "wolke-pfeile";
        break;
    case Symbol::KreisHaken:
        name = "kreis-haken";
        break;
    case Symbol::KreisAusruf:
        name = "kreis-ausruf";
        break;
    case Symbol::AchteckAusruf:
        name = "achteck-ausruf";
        break;
    case Symbol::KreisPlay:
        name = "kreis-play";
        break;
    }
    // The switch yields only the middle part. The ending "-symbolic" is how icon themes mark icons
    // meant to be recoloured.
    return QStringLiteral("kistenweg-%1-symbolic").arg(QLatin1String(name));
}

QString symbolBeschreibung(Symbol symbol)
{
    // Fixed German words that do not pass through tr(); a value without a case gives a null
    // string.
    switch (symbol) {
    case Symbol::Wolke:
        return QStringLiteral("Wolke");
    case Symbol::WolkeHaken:
        return QStringLiteral("Wolke mit Haken");
    case Symbol::WolkeAusruf:
        return QStringLiteral("Wolke mit Ausrufezeichen");
    case Symbol::WolkeAusrufVoll:
        return QStringLiteral("Gefüllte Wolke mit Ausrufezeichen");
    case Symbol::WolkeStrich:
        return QStringLiteral("Durchgestrichene Wolke");
    case Symbol::WolkePfeile:
        return QStringLiteral("Wolke mit kreisenden Pfeilen");
    case Symbol::KreisHaken:
        return QStringLiteral("Kreis mit Haken");
    case Symbol::KreisAusruf:
        return QStringLiteral("Kreis mit Ausrufezeichen");
    case Symbol::AchteckAusruf:
        return QStringLiteral("Achteck mit Ausrufezeichen");
    case Symbol::KreisPlay:
        return QStringLiteral("Kreis mit Abspieldreieck");
    }
    return QString();
}

namespace {
// The symbol fills its box, as a 40-point symbol image scaled to fit 48 would.
constexpr int bildKante = 48;
}  // namespace

Symbolbild::Symbolbild(QWidget* eltern) : QWidget(eltern), tint_(Farbe::system(Systemfarbe::Beschriftung))
{
    // The size is fixed, so the layout keeps the place even while no symbol is set.
    setFixedSize(bildKante, bildKante);
}

void Symbolbild::setzen(std::optional<Symbol> symbol, Farbe tint)
{
    symbol_ = symbol;
    tint_ = std::move(tint);
    // Only schedules a repaint. The size does not depend on the symbol, so the layout need not be
    // told.
    update();
}

std::optional<Symbol> Symbolbild::symbol() const
{
    return symbol_;
}

Farbe Symbolbild::tint() const
{
    return tint_;
}

QSize Symbolbild::sizeHint() const
{
    return QSize(bildKante, bildKante);
}

void Symbolbild::paintEvent(QPaintEvent*)
{
    if (!symbol_)
        return;
    QPainter maler(this);
    // The tint becomes a QColor only here, at each paint. At a pixel ratio of 2 the symbol is
    // drawn with 96 pixels for its 48 units.
    maler.drawPixmap(QPointF(0, 0), symbolBild(*symbol_, bildKante, devicePixelRatioF(), tint_.aufloesen(this)));
}

namespace {

// Shared by the tile and the arrows: with two different blues the arrows would no longer look like
// openings in the cloud.
const QColor programmBlau(0x1c, 0x6c, 0xd4);

}  // namespace

// The SVG painter knows no cut-outs: the arrows are painted in the tile's colour where the status
// symbols would clear them.
void programmSymbolMalen(QPainter& maler, qreal kante)
{
    // The transform, pen and brush are changed and not restored; a caller that goes on painting
    // has to save the painter's state itself.
    maler.scale(kante / raster, kante / raster);
    maler.setPen(Qt::NoPen);
    maler.setBrush(programmBlau);
    maler.drawRoundedRect(QRectF(4, 4, 92, 92), 21, 21);

    // The grown cloud spans about 4…96 across and 14…86 down: centred on the tile with a margin.
    maler.translate(50, 50);
    // Between the two translations this shrinks around the tile's centre: 4…96 becomes about
    // 17…83, and 14…86 about 24…76.
    maler.scale(0.72, 0.72);
    maler.translate(-50, -50);
    Zeichner(maler, Qt::white).fuellen(wolke(), umriss);
    QPainterPath spitzen;
    const QPainterPath boegen = pfeilkreis({50, 58}, 12, spitzen);
    Zeichner pfeile(maler, programmBlau);
    pfeile.striche(boegen, 5);
    pfeile.fuellen(spitzen, 1);
}

QImage programmSymbolBild(int kante)
{
    QImage bild(kante, kante, QImage::Format_ARGB32_Premultiplied);
    // A new QImage is uninitialised; the area outside the tile's rounded corners keeps this
    // transparency.
    bild.fill(Qt::transparent);
    QPainter maler(&bild);
    maler.setRenderHint(QPainter::Antialiasing);
    programmSymbolMalen(maler, kante);
    return bild;
}

QIcon programmIcon()
{
    QIcon icon;
    // Each size is drawn from the shapes, not scaled from another. QPixmap needs the application
    // object, so this can run only once that exists.
    for (const int kante : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(programmSymbolBild(kante)));
    return icon;
}
