// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EffectSettings.h"

#include <QList>
#include <QStringList>

// Checks of a design the author sees while designing; they only warn, never block. Contrast of
// the bar's parts (WCAG 2.2, 1.4.11: 3:1 for parts one must see), flashes (2.3.1: no more than
// three a second) and endless motion (2.2.2: motion past five seconds needs a pause).
class DesignChecks
{
public:
    static constexpr double minimumContrast = 3.0;
    // "2.9:1": cut to a tenth, never rounded up, so that a ratio below 3:1 never reads "3.0:1".
    static QString ratioText(double ratio);

    static QStringList contrastWarnings(const ScrollbarPartColors &colors);
    // The same over every set of colours an effect shows, at the lowest contrast among them.
    static QStringList contrastWarnings(const QList<ScrollbarPartColors> &designs);
    // The classic Blinker as written: its interval and its colours shown one after the other.
    static QStringList blinkerWarnings(const BlinkerSettings &settings);
    // The Fader's whole round, the jump back to its start included: two flashing changes
    // (general or red) closer than ScrollbarColours::flashGap.
    static bool faderFlashesTooOften(const FaderSettings &settings);
    static QStringList faderWarnings(const FaderSettings &settings);
    // Every script effect runs until the visitor leaves the page.
    static QString endlessMotionWarning();
    // An effect's modern code on every scroller of the page restyles all of them on each step.
    static QString everyScrollerEffectWarning();
};
