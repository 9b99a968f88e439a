// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <QString>
#include <QtGlobal>

// A colour value as the designer keeps it: red in bits 0-7, green in 8-15, blue in 16-23.
// Bit 31 marks a system colour whose index is held in bits 0-30.
using TColor = qint32;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;

// The accent of the program's panels and strips.
constexpr TColor clAccent = 0xF7DFD6;

constexpr TColor clLtGray = clSilver;
constexpr TColor clDkGray = clGray;

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// System colours: the flag bit plus the index of the entry in the system colour table.
constexpr TColor clSystemColor = TColor(0x80000000u);
constexpr TColor systemColor(int index)
{
    return TColor(quint32(clSystemColor) | quint32(index));
}
constexpr bool isSystemColor(TColor color)
{
    return color < 0;
}

struct StandardColor
{
    TColor value;
    const char *name;
};

// The twenty colours every colour list offers, in list order.
inline constexpr std::array<StandardColor, 20> standardColors { {
    { clBlack, "Black" },
    { clMaroon, "Maroon" },
    { clGreen, "Green" },
    { clOlive, "Olive" },
    { clNavy, "Navy" },
    { clPurple, "Purple" },
    { clTeal, "Teal" },
    { clGray, "Gray" },
    { clSilver, "Silver" },
    { clRed, "Red" },
    { clLime, "Lime" },
    { clYellow, "Yellow" },
    { clBlue, "Blue" },
    { clFuchsia, "Fuchsia" },
    { clAqua, "Aqua" },
    { clWhite, "White" },
    { clMoneyGreen, "Money Green" },
    { clSkyBlue, "Sky Blue" },
    { clCream, "Cream" },
    { clMedGray, "Medium Gray" },
} };

// The colour that stands behind a system colour index: the classic desktop scheme (silver
// controls, navy title bars, white windows). Unknown indexes resolve to black.
TColor systemColorValue(int index);

// Resolves a system colour to its current plain value; plain colours come back unchanged.
TColor colorToRgb(TColor color);

inline int redOf(TColor color)
{
    return color & 0xFF;
}
inline int greenOf(TColor color)
{
    return (color >> 8) & 0xFF;
}
inline int blueOf(TColor color)
{
    return (color >> 16) & 0xFF;
}
constexpr TColor rgbColor(int red, int green, int blue)
{
    return TColor((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
