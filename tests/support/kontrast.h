#pragma once
// The contrast of two colours as the accessibility guidelines measure it: the ratio of
// their relative luminances, each plus 0.05, from 1 (equal) to 21 (black on white).
#include <QColor>
#include <QtMath>
#include <algorithm>

inline double leuchtdichte(QColor farbe)
{
    const auto linear = [](double kanal) {
        return kanal <= 0.04045 ? kanal / 12.92 : qPow((kanal + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(farbe.redF()) + 0.7152 * linear(farbe.greenF()) + 0.0722 * linear(farbe.blueF());
}

inline double kontrast(QColor a, QColor b)
{
    const double la = leuchtdichte(a);
    const double lb = leuchtdichte(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
