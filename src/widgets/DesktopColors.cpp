// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopColors.h"

#include "Contrast.h"
#include "QtColors.h"

#include <QPalette>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

namespace DesktopColors {

bool isDark(const QPalette &palette)
{
    return Contrast::luminance(palette.color(QPalette::WindowText))
        > Contrast::luminance(palette.color(QPalette::Window));
}

QColor accent(const QPalette &palette)
{
    const QColor light = toQColor(clAccent);
    if (!isDark(palette))
        return light;
    // The same hue, dark enough for the palette's light text to read on it.
    const QColor text = palette.color(QPalette::WindowText);
    QColor dark = QColor::fromHslF(light.hslHueF(), 0.35f, 0.24f);
    for (int step = 0; step < 20 && Contrast::ratio(text, dark) < 7.0; ++step)
        dark = dark.darker(110);
    return dark;
}

QColor page(const QPalette &palette)
{
    return isDark(palette) ? palette.color(QPalette::Base) : QColor(Qt::white);
}

QColor readableOn(const QColor &color, const QColor &background, double ratio)
{
    if (Contrast::ratio(color, background) >= ratio)
        return color;
    const bool lighten = Contrast::isDark(background);
    const float hue = color.hslHueF();
    const float saturation = color.hslSaturationF();
    float lightness = color.lightnessF();
    QColor candidate = color;
    for (int step = 0; step < 100 && Contrast::ratio(candidate, background) < ratio; ++step) {
        lightness = qBound(0.0f, lightness + (lighten ? 0.01f : -0.01f), 1.0f);
        candidate = QColor::fromHslF(hue < 0 ? 0 : hue, saturation, lightness);
    }
    return candidate;
}

void fitLexer(QsciLexer &lexer, const QPalette &palette)
{
    if (!isDark(palette))
        return;
    const QColor paper = palette.color(QPalette::Base);
    lexer.setDefaultPaper(paper);
    lexer.setPaper(paper, -1);
    lexer.setDefaultColor(palette.color(QPalette::Text));
    for (int style = 0; style < 128; ++style) {
        if (lexer.description(style).isEmpty())
            continue;
        lexer.setPaper(paper, style);
        // A little over 4.5:1, which the colour's rounding to whole channels keeps.
        lexer.setColor(readableOn(lexer.color(style), paper, 4.7), style);
    }
}

void fitEditor(QsciScintilla &editor, const QPalette &palette)
{
    if (!isDark(palette))
        return;
    editor.setMarginsBackgroundColor(palette.color(QPalette::Window));
    editor.setMarginsForegroundColor(palette.color(QPalette::WindowText));
    editor.setCaretForegroundColor(palette.color(QPalette::Text));
    editor.setSelectionBackgroundColor(palette.color(QPalette::Highlight));
    editor.setSelectionForegroundColor(palette.color(QPalette::HighlightedText));
}

} // namespace DesktopColors
