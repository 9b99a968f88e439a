// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScrollbarColours.h"

#include "TJvRgbToHtml.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// JavaScript's Math.round for the non-negative values used here.
double roundHalfUp(double value)
{
    const double floor = std::floor(value);
    return value - floor >= 0.5 ? floor + 1 : floor;
}

struct Hls
{
    double h = 0;
    double l = 0;
    double s = 0;
};

// The same steps, in the same order, as toHls in the preview's derive-colours unit, so that
// both give the same bits.
Hls toHls(WebRgb colour)
{
    const double r = ((colour >> 16) & 255) / 255.0;
    const double g = ((colour >> 8) & 255) / 255.0;
    const double b = (colour & 255) / 255.0;
    const double max = std::max({ r, g, b });
    const double min = std::min({ r, g, b });
    const double l = (max + min) / 2;
    if (max == min)
        return { 0, l, 0 };
    const double d = max - min;
    const double s = l > 0.5 ? d / (2 - max - min) : d / (max + min);
    double h = 0;
    if (max == r)
        h = (g - b) / d + (g < b ? 6 : 0);
    else if (max == g)
        h = (b - r) / d + 2;
    else
        h = (r - g) / d + 4;
    return { h / 6, l, s };
}

WebRgb fromHls(double h, double l, double s)
{
    const auto channel = [](double p, double q, double t) {
        if (t < 0)
            t += 1;
        if (t > 1)
            t -= 1;
        if (t < 1.0 / 6)
            return p + (q - p) * 6 * t;
        if (t < 1.0 / 2)
            return q;
        if (t < 2.0 / 3)
            return p + (q - p) * (2.0 / 3 - t) * 6;
        return p;
    };
    double r = l;
    double g = l;
    double b = l;
    if (s > 0) {
        const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
        const double p = 2 * l - q;
        r = channel(p, q, h + 1.0 / 3);
        g = channel(p, q, h);
        b = channel(p, q, h - 1.0 / 3);
    }
    const auto byte
        = [](double v) { return WebRgb(std::min(255.0, std::max(0.0, roundHalfUp(v * 255)))); };
    return (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

// The linear values of a colour's channels, as relative luminance weighs them; each byte's
// value is worked out once.
std::array<double, 3> linearChannels(WebRgb rgb)
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> values {};
        for (std::size_t byte = 0; byte < values.size(); ++byte) {
            const double c = double(byte) / 255.0;
            values[byte] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return values;
    }();
    return { table[(rgb >> 16) & 255], table[(rgb >> 8) & 255], table[rgb & 255] };
}

} // namespace

WebRgb ScrollbarPartColors::trackTone() const
{
    return track ? *track : ScrollbarColours::checkerTone(face, highlight);
}

namespace ScrollbarColours {

WebRgb rgbOf(TColor color)
{
    return TJvRgbToHtml::toHtml(color).toUInt(nullptr, 16);
}

QString hexText(WebRgb rgb)
{
    return u"#"_s + u"%1"_s.arg(uint(rgb & 0xFFFFFF), 6, 16, QLatin1Char('0')).toUpper();
}

ScrollbarPartColors derivedColors(WebRgb base)
{
    const Hls hls = toHls(base);
    const double l = hls.l;
    ScrollbarPartColors colors;
    colors.face = base;
    colors.light3d = fromHls(hls.h, l + (1 - l) / 4, hls.s);
    colors.highlight = fromHls(hls.h, l + (1 - l) * 3 / 4, hls.s);
    colors.shadow = fromHls(hls.h, l * 3 / 5, hls.s);
    colors.darkShadow = fromHls(hls.h, l / 4, hls.s);
    colors.arrow = l >= 0.5 ? 0x000000 : 0xFFFFFF;
    return colors;
}

WebRgb checkerTone(WebRgb face, WebRgb highlight)
{
    WebRgb tone = 0;
    for (const int shift : { 16, 8, 0 })
        tone |= ((((face >> shift) & 255) + ((highlight >> shift) & 255) + 1) >> 1) << shift;
    return tone;
}

ScrollbarPartColors standard3DColors(TColor overall)
{
    return derivedColors(rgbOf(overall));
}

ScrollbarPartColors flatStyleColors(TColor color, TColor trackbar, TColor border, TColor arrow)
{
    ScrollbarPartColors colors;
    colors.face = colors.light3d = colors.darkShadow = rgbOf(color);
    colors.highlight = colors.shadow = rgbOf(border);
    colors.arrow = rgbOf(arrow);
    colors.track = rgbOf(trackbar);
    return colors;
}

ScrollbarPartColors advanced3DColors(TColor face, TColor trackbar, TColor light3d, TColor arrow,
    TColor highlight, TColor shadow, TColor darkShadow)
{
    ScrollbarPartColors colors;
    colors.face = rgbOf(face);
    colors.track = rgbOf(trackbar);
    colors.light3d = rgbOf(light3d);
    colors.arrow = rgbOf(arrow);
    colors.highlight = rgbOf(highlight);
    colors.shadow = rgbOf(shadow);
    colors.darkShadow = rgbOf(darkShadow);
    return colors;
}

double relativeLuminance(WebRgb rgb)
{
    const auto [r, g, b] = linearChannels(rgb);
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

double contrastRatio(WebRgb a, WebRgb b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

FlashFacts flashFacts(WebRgb rgb)
{
    const auto [r, g, b] = linearChannels(rgb);
    FlashFacts facts;
    facts.luminance = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    facts.saturatedRed = r + g + b > 0 && r / (r + g + b) >= 0.8;
    facts.redness = std::max(0.0, r - g - b) * 320;
    return facts;
}

bool generalFlash(const FlashFacts &from, const FlashFacts &to)
{
    return std::abs(from.luminance - to.luminance) >= 0.1
        && std::min(from.luminance, to.luminance) < 0.8;
}

bool redFlash(const FlashFacts &from, const FlashFacts &to)
{
    return (from.saturatedRed || to.saturatedRed) && std::abs(from.redness - to.redness) > 20;
}

bool flashes(const FlashFacts &from, const FlashFacts &to)
{
    return generalFlash(from, to) || redFlash(from, to);
}

bool generalFlash(WebRgb from, WebRgb to)
{
    return generalFlash(flashFacts(from), flashFacts(to));
}

bool redFlash(WebRgb from, WebRgb to)
{
    return redFlash(flashFacts(from), flashFacts(to));
}

bool flashes(WebRgb from, WebRgb to)
{
    return flashes(flashFacts(from), flashFacts(to));
}

} // namespace ScrollbarColours
