// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScrollbarColours.h"

#include <array>
#include <optional>
#include <QList>
#include <QString>

// The Fader's settings as the modern script runs them: the colour numbers it steps through.
struct FaderSettings
{
    qint64 delay = 0;
    qint64 start = 0;
    qint64 range = 0;
    qint64 step = 0;

    // The fields as typed; nothing when one is empty or not a whole number, as then the
    // classic code is missing too.
    static std::optional<FaderSettings> read(
        const QString &delay, const QString &start, const QString &range, const QString &step);

    // Whether the bar ever shows another colour: a step that reaches past the start within the
    // range and moves the colour number's low 24 bits.
    bool changesColour() const;
};

// The Blinker's settings as the modern script runs them: the count as the classic field reads
// it, the colours it shows (the first count of them, at most twelve) and the interval, raised
// to ScrollbarColours::flashGap when two colours shown one after the other would flash.
struct BlinkerSettings
{
    int count = 0;
    QList<WebRgb> colors;
    int interval = 0;
    int requestedInterval = 0;
    bool intervalRaised = false;

    // The fields as typed; nothing when the count leaves fewer than two colours to show.
    static std::optional<BlinkerSettings> read(const QString &countText,
        const QString &intervalText, const std::array<TColor, 12> &colors);

    // Whether the colours shown are not all the same.
    bool changesColour() const;
};
