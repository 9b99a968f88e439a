// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModernScrollbarCode.h"

#include "ModernEffectScripts.h"
#include "ModernStyleSheet.h"

#include <algorithm>
#include <bit>

using namespace Qt::StringLiterals;

namespace {

// The text between an element's tags in head code, with the line ends of a file.
QString elementText(const QString &code, const QString &tag)
{
    const QString open = u"<%1>\r\n"_s.arg(tag);
    const QString close = u"</%1>\r\n"_s.arg(tag);
    const qsizetype from = code.indexOf(open);
    const qsizetype to = code.indexOf(close, from);
    if (from < 0 || to < 0)
        return QString();
    QString text = code.mid(from + open.size(), to - from - open.size());
    text.replace(u"\r\n"_s, u"\n"_s);
    return text;
}

} // namespace

namespace ModernScrollbarCode {

QString standard3D(
    TColor overall, const ModernOptions &options, const std::optional<ScrollbarPartColors> &dark)
{
    return ModernStyleSheet::of(ScrollbarColours::standard3DColors(overall), options, dark);
}

QString flatStyle(TColor color, TColor trackbar, TColor border, TColor arrow,
    const ModernOptions &options, const std::optional<ScrollbarPartColors> &dark)
{
    return ModernStyleSheet::of(
        ScrollbarColours::flatStyleColors(color, trackbar, border, arrow), options, dark);
}

QString advanced3D(TColor face, TColor trackbar, TColor light3d, TColor arrow, TColor highlight,
    TColor shadow, TColor darkShadow, const ModernOptions &options,
    const std::optional<ScrollbarPartColors> &dark)
{
    return ModernStyleSheet::of(ScrollbarColours::advanced3DColors(
                                    face, trackbar, light3d, arrow, highlight, shadow, darkShadow),
        options, dark);
}

QString fader(const QString &delay, const QString &start, const QString &range, const QString &step,
    const ModernOptions &options)
{
    const std::optional<FaderSettings> settings = FaderSettings::read(delay, start, range, step);
    if (!settings)
        return QString();
    const WebRgb first = WebRgb(settings->start % 0x1000000);
    const QString sheet = ModernStyleSheet::of(ScrollbarColours::derivedColors(first), options);
    if (sheet.isEmpty() || !settings->changesColour())
        return sheet;
    return sheet + ModernEffectScripts::fader(*settings, options);
}

QString blinker(const QString &countText, const QString &intervalText,
    const std::array<TColor, 12> &colors, const ModernOptions &options)
{
    const std::optional<BlinkerSettings> settings
        = BlinkerSettings::read(countText, intervalText, colors);
    if (!settings)
        return QString();
    const QString sheet
        = ModernStyleSheet::of(ScrollbarColours::derivedColors(settings->colors.first()), options);
    if (sheet.isEmpty() || !settings->changesColour())
        return sheet;
    return sheet + ModernEffectScripts::blinker(*settings, options);
}

QList<ScrollbarPartColors> faderDesigns(const FaderSettings &settings)
{
    constexpr qint64 most = 65536;
    // The values the script steps through: start, start + step, ... up to start + range.
    const qint64 steps = settings.step > 0 ? settings.range / settings.step + 1 : 1;
    // Their colours come round every 2^24 / gcd(step, 2^24) steps: past that only repeats
    // follow, so the colours shown are those of the first steps up to that period, all of them
    // where there are few enough, evenly spread where not. Two are kept where the bar steps at
    // all, as one design alone is checked as a still bar.
    const int twos
        = settings.step > 0 ? std::min(24, std::countr_zero(quint64(settings.step))) : 24;
    const qint64 shown = std::min(steps, qint64(1) << (24 - twos));
    const qint64 stride = (shown + most - 1) / most;
    const qint64 kept = std::max(shown, std::min<qint64>(steps, 2));
    QList<ScrollbarPartColors> designs;
    for (qint64 k = 0; k < kept; k += stride) {
        const qint64 value = settings.start + k * settings.step;
        const qint64 colour = ((value % 0x1000000) + 0x1000000) % 0x1000000;
        designs << ScrollbarColours::derivedColors(WebRgb(colour));
    }
    return designs;
}

QList<ScrollbarPartColors> blinkerDesigns(const BlinkerSettings &settings)
{
    QList<ScrollbarPartColors> designs;
    for (const WebRgb colour : settings.colors)
        designs << ScrollbarColours::derivedColors(colour);
    return designs;
}

Files files(const QString &headCode)
{
    return { elementText(headCode, u"style"_s), elementText(headCode, u"script"_s) };
}

} // namespace ModernScrollbarCode
