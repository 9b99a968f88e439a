// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TColor.h"

#include <optional>
#include <QString>

// A colour as 0xRRGGBB, the order of the web's hex colours.
using WebRgb = quint32;

// The seven colours a classic 3D scroll bar is drawn with. Without a track colour the track is
// the checker of face and highlight.
struct ScrollbarPartColors
{
    WebRgb face = 0;
    WebRgb light3d = 0;
    WebRgb highlight = 0;
    WebRgb shadow = 0;
    WebRgb darkShadow = 0;
    WebRgb arrow = 0;
    std::optional<WebRgb> track;

    // The one colour that stands for the track where only a plain colour can be shown.
    WebRgb trackTone() const;

    friend bool operator==(const ScrollbarPartColors &, const ScrollbarPartColors &) = default;
};

// The colour maths of the modern code and the design checks: the part colours of each mode,
// the derivation of a bar from one base colour, and the WCAG luminance, contrast and flash
// rules. The preview's script and the exported scripts do the same sums in JavaScript
// (resources/web/layer/derive-colours.js, resources/web/modern/flash-limit.js); shared tables
// in tests/data check both sides.
namespace ScrollbarColours {

// Flash-prone colour changes are kept this many milliseconds apart (three a second).
inline constexpr int flashGap = 334;

WebRgb rgbOf(TColor color);
QString hexText(WebRgb rgb);

// The part colours each mode draws with.
ScrollbarPartColors standard3DColors(TColor overall);
ScrollbarPartColors flatStyleColors(TColor color, TColor trackbar, TColor border, TColor arrow);
ScrollbarPartColors advanced3DColors(TColor face, TColor trackbar, TColor light3d, TColor arrow,
    TColor highlight, TColor shadow, TColor darkShadow);

// The part colours of a bar given only its base colour, as the preview's script derives them:
// the HLS luminance L moves while hue and saturation stay.
ScrollbarPartColors derivedColors(WebRgb base);
WebRgb checkerTone(WebRgb face, WebRgb highlight);

// WCAG 2.2 relative luminance and contrast ratio, and the two flash thresholds of 2.3.1: the
// general one, a change of a tenth or more of the luminance where the darker colour is below 0.8;
// the red one (WCAG 2.2's working definition of a transition involving a saturated red), a change
// to or from a colour with R / (R + G + B) of 0.8 or more where max(0, R - G - B) x 320 moves by
// more than 20, in linear values. A change flashes when it passes either.
double relativeLuminance(WebRgb rgb);
double contrastRatio(WebRgb a, WebRgb b);
bool generalFlash(WebRgb from, WebRgb to);
bool redFlash(WebRgb from, WebRgb to);
bool flashes(WebRgb from, WebRgb to);

// What the flash rules read of one colour, worked out once for a walk through many changes.
struct FlashFacts
{
    double luminance = 0;
    bool saturatedRed = false;
    double redness = 0;
};
FlashFacts flashFacts(WebRgb rgb);
bool generalFlash(const FlashFacts &from, const FlashFacts &to);
bool redFlash(const FlashFacts &from, const FlashFacts &to);
bool flashes(const FlashFacts &from, const FlashFacts &to);

} // namespace ScrollbarColours
