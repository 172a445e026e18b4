#pragma once
// The card's faint shadow: its rounded outline blurred and moved one pixel down. The
// blur is done once on a small corner tile whose edges are stretched to the card's
// size, so repainting a card (its spinner turns twelve times a second) costs no blur;
// cards of the same corners and shade share one tile.

#include <QGraphicsEffect>
#include <QPixmap>

class Karte;

class Kartenschatten : public QGraphicsEffect {
public:
    Kartenschatten(Karte* karte, qreal eckenradius);

    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* maler) override;

private:
    // The tile for a device pixel ratio and a shadow opacity, made on first need.
    QPixmap kachel(qreal pixelverhaeltnis, qreal deckkraft) const;

    Karte* karte_;
    qreal eckenradius_;
};
