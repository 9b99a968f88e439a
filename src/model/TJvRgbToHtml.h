// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TColor.h"

#include <QString>

// Turns a colour value into HTML colour text: six upper-case hex digits RRGGBB without '#'.
// One converter is shared by all generators; each sets a colour and reads the text at once.
class TJvRgbToHtml
{
public:
    // The colour last set (known as RgbColor) and its HTML text (known as HtmlColor).
    TColor rgbColor() const { return m_rgbColor; }
    void setRgbColor(TColor color);
    QString htmlText() const { return m_htmlText; }

    // Converts without touching any converter state.
    static QString toHtml(TColor color);

private:
    TColor m_rgbColor = 0;
    QString m_htmlText = QStringLiteral("000000");
};

// The decimal number the Fader script uses for an HTML colour text ("1E84B2" -> "2000050").
// Text that is not a hexadecimal number gives "0".
QString faderColorFromHtml(const QString &htmlColor);
