// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaderEffect.h"

#include "StyleDocument.h"

using namespace Qt::StringLiterals;

const std::array<FaderPreset, 10> FaderEffect::presets { {
    { "Default Blue", "2000050", "70", "13", "1", clBlue },
    { "Quick Green", "755555", "70", "10", "1", clGreen },
    { "Blink Yellow", "15987387", "70", "10", "1", clYellow },
    { "Fancy Red", "16675102", "700", "10", "1", clRed },
    { "Red - Fuchsia", "16466916", "70", "10", "1", clFuchsia },
    { "Cyan - Blue", "5550000", "700", "10", "1", 0xFCA836 },
    { "Slow Orange", "16418382", "700", "10", "1", 0x5B96F9 },
    { "Dark Phar", "16418382", "700099", "100", "10000", 0x1CC6E3 },
    { "Lime Phar", "1627970", "799999", "100", "10000", clMoneyGreen },
    { "Orange Phar", "16044777", "244400", "77", "20000", 0x01BFFE },
} };

QString FaderEffect::scriptLine(
    const QString &delay, const QString &start, const QString &range, const QString &step)
{
    return u" <script language=\"JavaScript\">var sleeping = "_s + delay + u";var starting="_s
        + start + u";var peep="_s + range
        + u";var maxing=starting+peep;var i = starting; function fader(){  if (document.all){i+="_s
        + step
        + u";if (i>maxing) {i=starting;}  document.body.style.scrollbarBaseColor = i;timer=setTimeout('fader()', sleeping );   }}</script>"_s;
}

QString FaderEffect::bodyAttribute()
{
    return u" onload=\"fader()\""_s;
}

QString FaderEffect::bodyTag()
{
    return u"<body"_s + bodyAttribute() + u'>';
}

void FaderEffect::generate(StyleDocument &document, const FaderInputs &inputs)
{
    document.effectBodyAttribute().clear();

    const QString start = inputs.fieldText(FaderField::Start);
    const QString range = inputs.fieldText(FaderField::Range);
    const QString delay = inputs.fieldText(FaderField::Delay);
    const QString step = inputs.fieldText(FaderField::Step);
    if (start.isEmpty() || range.isEmpty() || delay.isEmpty() || step.isEmpty())
        return;

    CodeSlot &head = document.head();
    head.clear();
    head.addLine(u" <head>"_s);
    head.addLine(scriptLine(delay, start, range, step));
    head.addLine(u" </head>"_s);
    document.body().setText(bodyTag() + document.sampleContent().text());
    document.effectBodyAttribute().setText(bodyAttribute());
    document.rebuildPreview();
}

void FaderEffect::applyPreset(FaderInputs &inputs, const FaderPreset &preset)
{
    inputs.setFieldText(FaderField::Start, QString::fromLatin1(preset.start));
    inputs.setFieldText(FaderField::Range, QString::fromLatin1(preset.range));
    inputs.setFieldText(FaderField::Delay, QString::fromLatin1(preset.delay));
    inputs.setFieldText(FaderField::Step, QString::fromLatin1(preset.step));
}

void FaderEffect::pickStartColor(StyleDocument &document, FaderInputs &inputs, TColor color)
{
    TJvRgbToHtml &converter = document.converter();
    converter.setRgbColor(color);
    inputs.setHtmlText(converter.htmlText());
    inputs.setDecimalText(faderColorFromHtml(converter.htmlText()));
    inputs.setFieldText(FaderField::Start, inputs.decimalText());
    generate(document, inputs);
}

void FaderEffect::toggleManualSettings(FaderInputs &inputs)
{
    for (int i = 0; i < FaderInputs::manualControlCount; ++i)
        inputs.setManualControlVisible(i, !inputs.isManualControlVisible(i));
}
