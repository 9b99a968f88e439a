// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class ColorInput;
class StyleDocument;

// The Blinker page as the generator sees it: the count and interval fields read as typed, and
// twelve colour slots numbered 1 to 12.
class BlinkerInputs
{
public:
    virtual ~BlinkerInputs() = default;

    virtual QString countText() const = 0;
    virtual QString intervalText() const = 0;
    virtual ColorInput &slotColor(int slot) = 0;
    // Shows or hides slot 3 to 12: its label, list and square together.
    virtual void setSlotVisible(int slot, bool visible) = 0;
};

// A script that cycles the scroll-bar base colour through 2 to 12 chosen colours.
class BlinkerEffect
{
public:
    static constexpr int slotCount = 12;
    static constexpr int minimumCount = 2;
    static constexpr int initialInterval = 255;
    static constexpr int minimumInterval = 1;
    static constexpr int maximumInterval = 999999;

    static void generate(StyleDocument &document, BlinkerInputs &inputs);
    static void countChanged(StyleDocument &document, BlinkerInputs &inputs);

    // The count field's numeric value: its text as a whole number, or the field's minimum
    // when the text is not one (an emptied field counts as 2).
    static int countValue(const QString &countText);
    // What the script's body tag carries (the document's effect body attribute), and the body tag
    // that starts the script.
    static QString bodyAttribute();
    static QString bodyTag();
};
