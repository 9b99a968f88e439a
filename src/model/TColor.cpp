// SPDX-License-Identifier: GPL-3.0-or-later
#include "TColor.h"

namespace {

// Indexes follow the order of the classic system colour table (scroll bar, desktop, active
// caption, ...); values are in the same blue-green-red layout as TColor.
constexpr std::array<TColor, 31> classicScheme { {
    clSilver, // 0 scroll bar
    clTeal, // 1 desktop
    clNavy, // 2 active caption
    clGray, // 3 inactive caption
    clSilver, // 4 menu
    clWhite, // 5 window
    clBlack, // 6 window frame
    clBlack, // 7 menu text
    clBlack, // 8 window text
    clWhite, // 9 caption text
    clSilver, // 10 active border
    clSilver, // 11 inactive border
    clGray, // 12 application workspace
    clNavy, // 13 highlight
    clWhite, // 14 highlight text
    clSilver, // 15 button face
    clGray, // 16 button shadow
    clGray, // 17 gray text
    clBlack, // 18 button text
    clSilver, // 19 inactive caption text
    clWhite, // 20 button highlight
    clBlack, // 21 3D dark shadow
    clSilver, // 22 3D light
    clBlack, // 23 info text
    rgbColor(0xFF, 0xFF, 0xE1), // 24 info background
    clSilver, // 25 (unused)
    rgbColor(0x00, 0x00, 0xFF), // 26 hot light
    rgbColor(0x10, 0x84, 0xD0), // 27 gradient active caption
    rgbColor(0xB5, 0xB5, 0xB5), // 28 gradient inactive caption
    clNavy, // 29 menu highlight
    clSilver, // 30 menu bar
} };

} // namespace

TColor systemColorValue(int index)
{
    if (index < 0 || index >= int(classicScheme.size()))
        return clBlack;
    return classicScheme[std::size_t(index)];
}

TColor colorToRgb(TColor color)
{
    if (!isSystemColor(color))
        return color;
    return systemColorValue(int(quint32(color) & 0x7FFFFFFFu));
}
