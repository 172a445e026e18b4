/*
 * Each colour is reduced to a luminance and two luminances to a ratio. The search for a readable
 * colour tests that ratio against the grounds, first for the colour itself, then for the target,
 * then for mixes of the two. Alpha never enters a luminance.
 */
#include "ui/kit/kontrast.h"

#include <QtMath>
#include <algorithm>

namespace {

double leuchtdichte(QColor farbe)
{
    // Undoes the sRGB curve, since the weighted sum holds only for linear light: a channel of 0.5
    // counts as about 0.214.
    const auto linear = [](double kanal) {
        return kanal <= 0.04045 ? kanal / 12.92 : qPow((kanal + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(farbe.redF()) + 0.7152 * linear(farbe.greenF()) + 0.0722 * linear(farbe.blueF());
}

QColor mischen(QColor a, QColor b, double anteil)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * anteil),
                            float(a.greenF() + (b.greenF() - a.greenF()) * anteil),
                            float(a.blueF() + (b.blueF() - a.blueF()) * anteil));
}

bool reicht(QColor farbe, const QList<QColor>& gruende, double mindestens)
{
    // True for an empty list, so without grounds `lesbar` hands the colour back, merely made
    // opaque.
    return std::all_of(gruende.begin(), gruende.end(),
                       [&](QColor grund) { return Kontrast::verhaeltnis(farbe, grund) >= mindestens; });
}

}  // namespace

double Kontrast::verhaeltnis(QColor a, QColor b)
{
    const double la = leuchtdichte(a);
    const double lb = leuchtdichte(b);
    // The lighter one goes on top, so the order of the arguments does not matter.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Kontrast::lesbar(QColor farbe, QColor ziel, const QList<QColor>& gruende, double mindestens)
{
    farbe.setAlpha(255);
    ziel.setAlpha(255);
    if (reicht(farbe, gruende, mindestens))
        return farbe;
    if (!reicht(ziel, gruende, mindestens))
        return ziel;
    // The first of even steps towards `ziel` that reads: along the way the contrast need
    // not grow steadily, where the mix passes a ground's luminance.
    constexpr int schritte = 64;
    // Both ends were tested above, which leaves the mixes from 1/64 to 63/64.
    for (int i = 1; i < schritte; ++i)
        if (const QColor probe = mischen(farbe, ziel, double(i) / schritte); reicht(probe, gruende, mindestens))
            return probe;
    return ziel;
}
