// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TColor.h"

#include <QColor>

// Colour values travel as TColor (red in the low byte); Qt paints with QColor.
inline QColor toQColor(TColor color)
{
    const TColor plain = colorToRgb(color);
    return QColor(redOf(plain), greenOf(plain), blueOf(plain));
}

inline QColor accentColor()
{
    return toQColor(clAccent);
}

inline TColor fromQColor(const QColor &color)
{
    return rgbColor(color.red(), color.green(), color.blue());
}
