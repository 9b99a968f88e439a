// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EffectSettings.h"
#include "ModernOptions.h"

#include <QString>

// The scripts of the two animated modes for today's browsers: a short script that steps the
// style sheet's custom properties (ModernStyleSheet) on a timer, on the bar's parts in the
// options' scope alone, made of JavaScript units kept in the program's resources
// (resources/web/modern, and the preview's own colour derivation).
namespace ModernEffectScripts {

QString fader(const FaderSettings &settings, const ModernOptions &options = {});
QString blinker(const BlinkerSettings &settings, const ModernOptions &options = {});

// A JavaScript unit the scripts are made of ("modern/fader"), from the program's resources.
QString unit(const QString &name);

} // namespace ModernEffectScripts
