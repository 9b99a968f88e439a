// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EffectSettings.h"
#include "ModernOptions.h"
#include "TColor.h"

#include <array>
#include <optional>
#include <QList>
#include <QString>

// The code for today's browsers that shows the same design as the classic code of each mode:
// the style sheet (ModernStyleSheet) in the mode's colours (ScrollbarColours), drawn as the
// options say, and for the two script modes a short script that animates it
// (ModernEffectScripts), left out where the settings never change the colour. Each result is the
// text to put between <head> and </head>; it needs nothing in the body tag. An empty result means
// the classic generator writes no code either (or the options' selector cannot be written). `dark`
// is the design's set for dark colour schemes, written when the options ask for it.
namespace ModernScrollbarCode {

QString standard3D(TColor overall, const ModernOptions &options = {},
    const std::optional<ScrollbarPartColors> &dark = {});
QString flatStyle(TColor color, TColor trackbar, TColor border, TColor arrow,
    const ModernOptions &options = {}, const std::optional<ScrollbarPartColors> &dark = {});
QString advanced3D(TColor face, TColor trackbar, TColor light3d, TColor arrow, TColor highlight,
    TColor shadow, TColor darkShadow, const ModernOptions &options = {},
    const std::optional<ScrollbarPartColors> &dark = {});
QString fader(const QString &delay, const QString &start, const QString &range, const QString &step,
    const ModernOptions &options = {});
QString blinker(const QString &countText, const QString &intervalText,
    const std::array<TColor, 12> &colors, const ModernOptions &options = {});

// Every set of part colours an effect shows: the Fader's whole range (65536 evenly spread
// samples of a longer one), each colour once where they come round again, the Blinker's
// colours in turn.
QList<ScrollbarPartColors> faderDesigns(const FaderSettings &settings);
QList<ScrollbarPartColors> blinkerDesigns(const BlinkerSettings &settings);

// The head code as files for a site: the style sheet's text for a .css file and the effect's
// script for a .js file (empty for the modes without one), with the line ends of such files.
struct Files
{
    QString css;
    QString script;
};
Files files(const QString &headCode);

} // namespace ModernScrollbarCode
