// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Generator.h"
#include "TColor.h"

#include <array>

// One colour input of the designer: the generator it feeds, its caption and its first colour.
struct ColorRowDefinition
{
    Generator generator;
    const char *label;
    TColor initial;
};

// Every colour input of the designer, in creation order. The order within a mode is the order
// its generator takes the inputs in.
inline constexpr std::array<ColorRowDefinition, 26> colorRowTable { {
    { Generator::Standard3D, "Overall Color:", clGray },
    { Generator::FlatStyle, "Color:", clRed },
    { Generator::FlatStyle, "Trackbar Color:", clSilver },
    { Generator::FlatStyle, "Border Color:", clWhite },
    { Generator::FlatStyle, "Arrow Color:", clWhite },
    { Generator::Advanced3D, "Face Color:", clSilver },
    { Generator::Advanced3D, "Trackbar Color:", clGray },
    { Generator::Advanced3D, "3D-light Color:", clBlack },
    { Generator::Advanced3D, "Arrow Color:", clRed },
    { Generator::Advanced3D, "Highlight Color:", clMoneyGreen },
    { Generator::Advanced3D, "Shadow Color:", clAqua },
    { Generator::Advanced3D, "3D-shadow Color:", clGreen },
    { Generator::Blinker, "1:", clSilver },
    { Generator::Blinker, "2:", clSilver },
    { Generator::Blinker, "3:", clSilver },
    { Generator::Blinker, "4:", clSilver },
    { Generator::Blinker, "5:", clSilver },
    { Generator::Blinker, "6:", clSilver },
    { Generator::Blinker, "7:", clSilver },
    { Generator::Blinker, "8:", clSilver },
    { Generator::Blinker, "9:", clSilver },
    { Generator::Blinker, "10:", clSilver },
    { Generator::Blinker, "11:", clSilver },
    { Generator::Blinker, "12:", clSilver },
    { Generator::PreviewColors, "Text Color:", clBlack },
    { Generator::PreviewColors, "Background:", clWhite },
} };
