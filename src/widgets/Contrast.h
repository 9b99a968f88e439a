// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QtMath>

// Contrast between two colours as the web's accessibility guidelines measure it: from 1:1 (the
// same luminance) to 21:1 (black on white).
namespace Contrast {

inline double channel(double value)
{
    return value <= 0.04045 ? value / 12.92 : qPow((value + 0.055) / 1.055, 2.4);
}

inline double luminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF())
        + 0.0722 * channel(rgb.blueF());
}

inline double ratio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

inline bool isDark(const QColor &background)
{
    return luminance(background) < 0.2;
}

// The colour taken towards black on a light background, towards white on a dark one, until it
// stands out from the background by at least the ratio.
inline QColor standingOut(QColor color, const QColor &background, double minimum)
{
    const bool dark = isDark(background);
    for (int step = 0; step < 40 && ratio(color, background) < minimum; ++step)
        color = dark ? color.lighter(112) : color.darker(112);
    if (ratio(color, background) < minimum)
        color = dark ? QColor(Qt::white) : QColor(Qt::black);
    return color;
}

} // namespace Contrast
