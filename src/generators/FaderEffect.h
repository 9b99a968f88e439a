// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TColor.h"

#include <array>
#include <QString>

class StyleDocument;

enum class FaderField { Start, Range, Delay, Step };

// The Fader page as the generator sees it: four numeric fields read as typed, the two hidden
// fields that carry a picked start colour, and the eight controls that "Manual Settings"
// shows and hides (the four fields, then their four labels).
class FaderInputs
{
public:
    static constexpr int manualControlCount = 8;

    virtual ~FaderInputs() = default;

    virtual QString fieldText(FaderField field) const = 0;
    // The page runs Fader generate whenever a field's text changes.
    virtual void setFieldText(FaderField field, const QString &text) = 0;

    virtual void setHtmlText(const QString &text) = 0;
    virtual QString decimalText() const = 0;
    virtual void setDecimalText(const QString &text) = 0;

    virtual bool isManualControlVisible(int index) const = 0;
    virtual void setManualControlVisible(int index, bool visible) = 0;
};

struct FaderPreset
{
    const char *caption;
    const char *start;
    const char *range;
    const char *delay;
    const char *step;
    TColor buttonColor;
};

// A script that steps the scroll-bar base colour through a numeric range on a timer.
class FaderEffect
{
public:
    static constexpr int fieldMaximum = 99999999;

    static const std::array<FaderPreset, 10> presets;

    static void generate(StyleDocument &document, const FaderInputs &inputs);
    static void applyPreset(FaderInputs &inputs, const FaderPreset &preset);
    static void pickStartColor(StyleDocument &document, FaderInputs &inputs, TColor color);
    static void toggleManualSettings(FaderInputs &inputs);

    static QString scriptLine(
        const QString &delay, const QString &start, const QString &range, const QString &step);
    // What the script's body tag carries (the document's effect body attribute), and the body tag
    // that starts the script.
    static QString bodyAttribute();
    static QString bodyTag();
};
