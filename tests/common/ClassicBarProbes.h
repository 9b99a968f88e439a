// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

// Where a classic 16-pixel vertical scroll bar shows each part's colour: the up button (face in
// the corner the glyph leaves free, the glyph's widest row, the four rings at its edges) and the
// thumb right below it. One definition for every test that reads a drawn bar, whatever engine
// drew it. Offsets are from the up button's top-left pixel.
namespace ClassicBarProbes {

constexpr int thickness = 16;

enum class Part { Face, Arrow, Light3d, Highlight, Shadow, DarkShadow };

struct Probe
{
    const char *name;
    int dx;
    int dy;
    Part part;
};

inline constexpr std::array<Probe, 18> upper { {
    { "button face", 3, 3, Part::Face },
    { "button face", 12, 12, Part::Face },
    { "arrow glyph", 7, 6, Part::Arrow },
    { "arrow glyph", 4, 9, Part::Arrow },
    { "arrow glyph", 10, 9, Part::Arrow },
    { "button 3D-light ring (left)", 0, 5, Part::Light3d },
    { "button 3D-light ring (top)", 5, 0, Part::Light3d },
    { "button highlight ring (left)", 1, 5, Part::Highlight },
    { "button highlight ring (top)", 5, 1, Part::Highlight },
    { "button shadow ring (right)", 14, 5, Part::Shadow },
    { "button shadow ring (bottom)", 5, 14, Part::Shadow },
    { "button 3D-shadow ring (right)", 15, 5, Part::DarkShadow },
    { "button 3D-shadow ring (bottom)", 5, 15, Part::DarkShadow },
    { "thumb face", 7, thickness + 4, Part::Face },
    { "thumb 3D-light ring", 0, thickness + 4, Part::Light3d },
    { "thumb highlight ring", 1, thickness + 4, Part::Highlight },
    { "thumb shadow ring", 14, thickness + 4, Part::Shadow },
    { "thumb 3D-shadow ring", 15, thickness + 4, Part::DarkShadow },
} };

// Whether three track pixels (two side by side, one below the first) show the track: its own
// colour where one is set, else the classic checker of face and highlight (which is plain where
// the two are alike).
template<typename Colour>
bool trackMatches(const Colour &a, const Colour &b, const Colour &below, const Colour *track,
    const Colour &face, const Colour &highlight)
{
    if (track)
        return a == *track && b == *track && below == *track;
    if (face == highlight)
        return a == face && b == face && below == face;
    return (a == face || a == highlight) && (b == face || b == highlight) && a != b && below == b;
}

} // namespace ClassicBarProbes
