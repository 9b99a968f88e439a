// SPDX-License-Identifier: GPL-3.0-or-later
#include "EffectSettings.h"

#include "BlinkerEffect.h"

#include <algorithm>

namespace {

bool readWholeNumber(const QString &text, qint64 &value)
{
    bool ok = false;
    value = text.trimmed().toLongLong(&ok);
    return ok && value >= 0 && !text.trimmed().isEmpty();
}

} // namespace

std::optional<FaderSettings> FaderSettings::read(
    const QString &delay, const QString &start, const QString &range, const QString &step)
{
    FaderSettings settings;
    if (!readWholeNumber(delay, settings.delay) || !readWholeNumber(start, settings.start)
        || !readWholeNumber(range, settings.range) || !readWholeNumber(step, settings.step))
        return std::nullopt;
    return settings;
}

bool FaderSettings::changesColour() const
{
    return step > 0 && range >= step && step % 0x1000000 != 0;
}

bool BlinkerSettings::changesColour() const
{
    return std::any_of(
        colors.cbegin(), colors.cend(), [this](WebRgb colour) { return colour != colors.first(); });
}

std::optional<BlinkerSettings> BlinkerSettings::read(
    const QString &countText, const QString &intervalText, const std::array<TColor, 12> &colors)
{
    BlinkerSettings settings;
    settings.count = BlinkerEffect::countValue(countText);
    if (settings.count <= 1)
        return std::nullopt;
    const int shownCount = std::min(settings.count, BlinkerEffect::slotCount);
    for (int slot = 0; slot < shownCount; ++slot)
        settings.colors << ScrollbarColours::rgbOf(colors[std::size_t(slot)]);
    // The field's rules: a text that is no whole number counts as the minimum, and a value
    // out of range is brought into it.
    bool ok = false;
    const int interval = intervalText.toInt(&ok);
    settings.interval = std::clamp(ok ? interval : BlinkerEffect::minimumInterval,
        BlinkerEffect::minimumInterval, BlinkerEffect::maximumInterval);
    settings.requestedInterval = settings.interval;
    if (settings.interval < ScrollbarColours::flashGap) {
        for (int k = 0; k < shownCount; ++k) {
            if (ScrollbarColours::flashes(
                    settings.colors[k], settings.colors[(k + 1) % shownCount])) {
                settings.interval = ScrollbarColours::flashGap;
                settings.intervalRaised = true;
                break;
            }
        }
    }
    return settings;
}
