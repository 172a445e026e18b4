#include "ui/kit/kartenschatten.h"

#include "ui/kit/karte.h"

#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QtMath>
#include <algorithm>
#include <array>
#include <vector>

namespace {

// Black at 8 % of the card's own opacity, a blur of radius 3 (σ 1.5), one pixel down.
constexpr qreal schattenDeckkraft = 0.08;
constexpr qreal sigma = 1.5;
constexpr qreal versatz = 1.0;
// How far the blur reaches beyond the outline: past 3.3 σ it adds nothing visible.
constexpr qreal reichweite = 5.0;

// A normalised Gaussian kernel of half-width `halb` device pixels.
std::vector<float> kern(int halb, qreal s)
{
    std::vector<float> k(static_cast<std::size_t>(2 * halb + 1));
    float summe = 0;
    for (int i = -halb; i <= halb; ++i) {
        const float w = static_cast<float>(qExp(-(i * i) / (2 * s * s)));
        k[static_cast<std::size_t>(i + halb)] = w;
        summe += w;
    }
    for (float& w : k)
        w /= summe;
    return k;
}

// One pass of the separable blur over a square of `seite` values, along rows or columns.
std::vector<float> falten(const std::vector<float>& werte, int seite, const std::vector<float>& k, bool zeilen)
{
    const int halb = static_cast<int>(k.size() / 2);
    std::vector<float> ergebnis(werte.size(), 0.0f);
    for (int y = 0; y < seite; ++y)
        for (int x = 0; x < seite; ++x) {
            float summe = 0;
            for (int i = -halb; i <= halb; ++i) {
                const int xx = zeilen ? x + i : x;
                const int yy = zeilen ? y : y + i;
                if (xx >= 0 && xx < seite && yy >= 0 && yy < seite)
                    summe += werte[static_cast<std::size_t>(yy * seite + xx)] * k[static_cast<std::size_t>(i + halb)];
            }
            ergebnis[static_cast<std::size_t>(y * seite + x)] = summe;
        }
    return ergebnis;
}

}  // namespace

Kartenschatten::Kartenschatten(Karte* karte, qreal eckenradius)
    : QGraphicsEffect(karte),
      karte_(karte),
      eckenradius_(eckenradius)
{}

QRectF Kartenschatten::boundingRectFor(const QRectF& rect) const
{
    return rect.united(rect.translated(0, versatz).adjusted(-reichweite, -reichweite, reichweite, reichweite));
}

// The tile holds the shadow of a rounded square just large enough that its corners
// and the straight middle of each edge are the shadow of any larger card: its outer
// band is the blur's reach, then the corner radius and the reach again inside.
QPixmap Kartenschatten::kachel(qreal pixelverhaeltnis, qreal deckkraft) const
{
    // Every digit of the three numbers, so two looks never share a tile.
    const QString schluessel = QStringLiteral("kistenweg-kartenschatten-%1-%2-%3")
                                   .arg(eckenradius_, 0, 'g', 17)
                                   .arg(pixelverhaeltnis, 0, 'g', 17)
                                   .arg(deckkraft, 0, 'g', 17);
    QPixmap fertig;
    if (QPixmapCache::find(schluessel, &fertig))
        return fertig;
    const int band = qCeil(reichweite * pixelverhaeltnis);
    const int innen = qCeil(eckenradius_ * pixelverhaeltnis) + band;
    const int seite = 2 * (band + innen) + 1;

    QImage umriss(seite, seite, QImage::Format_Alpha8);
    umriss.fill(0);
    {
        QPainter maler(&umriss);
        maler.setRenderHint(QPainter::Antialiasing);
        maler.setPen(Qt::NoPen);
        maler.setBrush(Qt::black);
        const qreal radius = eckenradius_ * pixelverhaeltnis;
        maler.drawRoundedRect(QRectF(band, band, 2 * innen + 1, 2 * innen + 1), radius, radius);
    }
    std::vector<float> werte(static_cast<std::size_t>(seite * seite));
    for (int y = 0; y < seite; ++y) {
        const uchar* zeile = umriss.constScanLine(y);
        for (int x = 0; x < seite; ++x)
            werte[static_cast<std::size_t>(y * seite + x)] = zeile[x] / 255.0f;
    }
    const std::vector<float> k = kern(band, sigma * pixelverhaeltnis);
    werte = falten(falten(werte, seite, k, true), seite, k, false);

    QImage schatten(seite, seite, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < seite; ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(schatten.scanLine(y));
        for (int x = 0; x < seite; ++x) {
            const float a = werte[static_cast<std::size_t>(y * seite + x)] * static_cast<float>(deckkraft);
            zeile[x] = qRgba(0, 0, 0, qBound(0, qRound(a * 255.0f), 255));
        }
    }
    fertig = QPixmap::fromImage(schatten);
    QPixmapCache::insert(schluessel, fertig);
    return fertig;
}

void Kartenschatten::draw(QPainter* maler)
{
    const qreal deckkraft = schattenDeckkraft * karte_->fuellung().aufloesen(karte_).alphaF();
    if (deckkraft > 0) {
        const qreal verhaeltnis = maler->device() ? maler->device()->devicePixelRatio() : 1.0;
        const QPixmap bild = kachel(verhaeltnis, deckkraft);
        const qreal seite = bild.width();
        const qreal rand = (seite - 1) / 2;  // device pixels up to the tile's middle line
        const QRectF ziel =
            QRectF(karte_->rect()).translated(0, versatz).adjusted(-reichweite, -reichweite, reichweite, reichweite);

        // Three spans per direction: a corner piece, the stretched middle line, a corner
        // piece; on a card smaller than two corners these shrink to half its size each.
        const auto spannen = [&](qreal anfang, qreal laenge) {
            const qreal ecke = std::min(rand / verhaeltnis, laenge / 2);
            const qreal quelle = ecke * verhaeltnis;
            struct Spanne {
                qreal ziel, zielLaenge, quelle, quelleLaenge;
            };
            return std::array<Spanne, 3>{Spanne{anfang, ecke, 0, quelle},
                                         Spanne{anfang + ecke, laenge - 2 * ecke, rand, 1},
                                         Spanne{anfang + laenge - ecke, ecke, seite - quelle, quelle}};
        };
        const auto waagrecht = spannen(ziel.left(), ziel.width());
        const auto senkrecht = spannen(ziel.top(), ziel.height());
        for (const auto& y : senkrecht)
            for (const auto& x : waagrecht)
                if (x.zielLaenge > 0 && y.zielLaenge > 0)
                    maler->drawPixmap(QRectF(x.ziel, y.ziel, x.zielLaenge, y.zielLaenge), bild,
                                      QRectF(x.quelle, y.quelle, x.quelleLaenge, y.quelleLaenge));
    }
    drawSource(maler);
}
