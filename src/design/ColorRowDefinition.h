// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Generator.h"
#include "TColor.h"

#include <array>

// One colour input of the designer: the generator it feeds, its caption, its first colour and
// the name a screen reader says for it, which tells what the colour is for.
struct ColorRowDefinition
{
    Generator generator;
    const char *label;
    TColor initial;
    const char *spokenName;
};

// Every colour input of the designer, in creation order. The order within a mode is the order
// its generator takes the inputs in.
inline constexpr std::array<ColorRowDefinition, 26> colorRowTable { {
    { Generator::Standard3D, "Overall Color:", clGray, "Overall color" },
    { Generator::FlatStyle, "Color:", clRed, "Bar color" },
    { Generator::FlatStyle, "Trackbar Color:", clSilver, "Trackbar color" },
    { Generator::FlatStyle, "Border Color:", clWhite, "Border color" },
    { Generator::FlatStyle, "Arrow Color:", clWhite, "Arrow color" },
    { Generator::Advanced3D, "Face Color:", clSilver, "Face color" },
    { Generator::Advanced3D, "Trackbar Color:", clGray, "Trackbar color" },
    { Generator::Advanced3D, "3D-light Color:", clBlack, "3D-light color" },
    { Generator::Advanced3D, "Arrow Color:", clRed, "Arrow color" },
    { Generator::Advanced3D, "Highlight Color:", clMoneyGreen, "Highlight color" },
    { Generator::Advanced3D, "Shadow Color:", clAqua, "Shadow color" },
    { Generator::Advanced3D, "3D-shadow Color:", clGreen, "3D-shadow color" },
    { Generator::Blinker, "1:", clSilver, "Blinker color 1" },
    { Generator::Blinker, "2:", clSilver, "Blinker color 2" },
    { Generator::Blinker, "3:", clSilver, "Blinker color 3" },
    { Generator::Blinker, "4:", clSilver, "Blinker color 4" },
    { Generator::Blinker, "5:", clSilver, "Blinker color 5" },
    { Generator::Blinker, "6:", clSilver, "Blinker color 6" },
    { Generator::Blinker, "7:", clSilver, "Blinker color 7" },
    { Generator::Blinker, "8:", clSilver, "Blinker color 8" },
    { Generator::Blinker, "9:", clSilver, "Blinker color 9" },
    { Generator::Blinker, "10:", clSilver, "Blinker color 10" },
    { Generator::Blinker, "11:", clSilver, "Blinker color 11" },
    { Generator::Blinker, "12:", clSilver, "Blinker color 12" },
    { Generator::PreviewColors, "Text Color:", clBlack, "Preview text color" },
    { Generator::PreviewColors, "Background:", clWhite, "Preview background color" },
} };
