// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TColor.h"

#include <array>
#include <QString>

// The code for today's browsers that shows the same design as the classic code of each mode:
// the style sheet of the classic 3D bar (ModernStyleSheet) in the mode's colours
// (ScrollbarColours), and for the two script modes a short script that animates it
// (ModernEffectScripts). Each result is the text to put between <head> and </head>; it needs
// nothing in the body tag. An empty result means the classic generator writes no code either.
namespace ModernScrollbarCode {

QString standard3D(TColor overall);
QString flatStyle(TColor color, TColor trackbar, TColor border, TColor arrow);
QString advanced3D(TColor face, TColor trackbar, TColor light3d, TColor arrow, TColor highlight,
    TColor shadow, TColor darkShadow);
QString fader(
    const QString &delay, const QString &start, const QString &range, const QString &step);
QString blinker(
    const QString &countText, const QString &intervalText, const std::array<TColor, 12> &colors);

} // namespace ModernScrollbarCode
