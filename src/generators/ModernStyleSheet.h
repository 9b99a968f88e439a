// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ModernOptions.h"
#include "ScrollbarColours.h"

#include <optional>
#include <QString>

// The style sheet that draws a design's bar in today's browsers: ::-webkit-scrollbar rules for
// Chromium-based browsers and Safari, the classic 3D bar drawn from the bar's geometry
// (BarGeometry) or the flat one, and scrollbar-color for Firefox, on the elements the options
// choose. The colours reach the rules through custom properties on the root element, so that a
// script can change them without rewriting a rule:
//   --scrollbar-face, -3dlight, -highlight, -shadow, -darkshadow, -arrow and -track (the track
//   tone: the track where a plain colour stands for it, and Firefox's track by default);
//   --scrollbar-hover and --scrollbar-active when the options set the thumb's colours under the
//   pointer and held down.
// Each rule is written once; the layers the classic bar repeats are named once (--sb*), from the
// part properties, on the thumb and the buttons that draw them.
namespace ModernStyleSheet {

// Where an effect sets the part properties so that a step restyles the bar alone: the bar's
// pseudo-elements in the options' scope; for Firefox (no such pseudo-elements) the elements its
// scrollbar-color rule is on, where the effect sets that property itself (the root element's
// part properties would outweigh a rule for every element).
struct EffectRule
{
    QString barParts;
    QString firefoxBars;
};
EffectRule effectRule(const ModernOptions &options);

// The sheet's text, for a .css file; empty where the options' selector cannot be written.
QString css(const ScrollbarPartColors &colors, const ModernOptions &options = {},
    const std::optional<ScrollbarPartColors> &dark = {});
// The same in a style element, for a page's head.
QString of(const ScrollbarPartColors &colors, const ModernOptions &options = {},
    const std::optional<ScrollbarPartColors> &dark = {});

} // namespace ModernStyleSheet
