// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModernScrollbarCode.h"

#include "EffectSettings.h"
#include "ModernEffectScripts.h"
#include "ModernStyleSheet.h"

namespace ModernScrollbarCode {

QString standard3D(TColor overall)
{
    return ModernStyleSheet::of(ScrollbarColours::standard3DColors(overall));
}

QString flatStyle(TColor color, TColor trackbar, TColor border, TColor arrow)
{
    return ModernStyleSheet::of(ScrollbarColours::flatStyleColors(color, trackbar, border, arrow));
}

QString advanced3D(TColor face, TColor trackbar, TColor light3d, TColor arrow, TColor highlight,
    TColor shadow, TColor darkShadow)
{
    return ModernStyleSheet::of(ScrollbarColours::advanced3DColors(
        face, trackbar, light3d, arrow, highlight, shadow, darkShadow));
}

QString fader(const QString &delay, const QString &start, const QString &range, const QString &step)
{
    const std::optional<FaderSettings> settings = FaderSettings::read(delay, start, range, step);
    if (!settings)
        return QString();
    const WebRgb first = WebRgb(settings->start % 0x1000000);
    return ModernStyleSheet::of(ScrollbarColours::derivedColors(first))
        + ModernEffectScripts::fader(*settings);
}

QString blinker(
    const QString &countText, const QString &intervalText, const std::array<TColor, 12> &colors)
{
    const std::optional<BlinkerSettings> settings
        = BlinkerSettings::read(countText, intervalText, colors);
    if (!settings)
        return QString();
    return ModernStyleSheet::of(ScrollbarColours::derivedColors(settings->colors.first()))
        + ModernEffectScripts::blinker(*settings);
}

} // namespace ModernScrollbarCode
