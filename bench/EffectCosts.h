// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QTextStream>

// What the modern Fader and Blinker cost a visitor: the main thread's busy time over five
// seconds in headless Chromium on a page of 5,000 paragraphs, each effect running against the
// same page with the mode's static design, and the effect in a hidden tab against the page
// without code. Prints the table to `out` and gives the budget lines. Also on its own:
// `quendrel_bench --effect-costs`.
namespace EffectCosts {

QStringList measure(QTextStream &out, int repetitions);

} // namespace EffectCosts
