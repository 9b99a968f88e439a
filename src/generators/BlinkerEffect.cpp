// SPDX-License-Identifier: GPL-3.0-or-later
#include "BlinkerEffect.h"

#include "ColorInput.h"
#include "StyleDocument.h"

using namespace Qt::StringLiterals;

int BlinkerEffect::countValue(const QString &countText)
{
    bool ok = false;
    const int value = countText.toInt(&ok);
    return ok ? value : minimumCount;
}

QString BlinkerEffect::bodyAttribute()
{
    return u" onload=\"blinker()\""_s;
}

QString BlinkerEffect::bodyTag()
{
    return u"<body"_s + bodyAttribute() + u'>';
}

void BlinkerEffect::generate(StyleDocument &document, BlinkerInputs &inputs)
{
    document.effectBodyAttribute().clear();
    for (int slot = 1; slot <= slotCount; ++slot)
        inputs.slotColor(slot).mirror();

    if (countValue(inputs.countText()) <= 1)
        return;

    TJvRgbToHtml &converter = document.converter();
    const auto colorOf = [&](int slot) {
        converter.setRgbColor(inputs.slotColor(slot).colorValue());
        return converter.htmlText();
    };

    CodeSlot &head = document.head();
    head.clear();
    head.addLine(u" <head>"_s);
    head.addLine(
        u"<script language=\"JavaScript\">var i = 0;function blinker(){   if (document.all){i++;"_s);
    head.addLine(u"if (i>"_s + inputs.countText()
        + u") i=0; if (i==1) document.body.style.scrollbarBaseColor = \""_s + colorOf(1)
        + u"\";"_s);
    for (int slot = 2; slot <= slotCount; ++slot) {
        head.addLine(u"if (i=="_s + QString::number(slot)
            + u") document.body.style.scrollbarBaseColor = \""_s + colorOf(slot) + u"\";"_s);
    }
    head.addLine(u"timer=setTimeout('blinker()', "_s + inputs.intervalText() + u");"_s);
    head.addLine(u" } }</script>"_s);
    head.addLine(u"</head>"_s);

    document.body().setText(bodyTag() + document.sampleContent().text());
    document.effectBodyAttribute().setText(bodyAttribute());
    document.rebuildPreview();
}

void BlinkerEffect::countChanged(StyleDocument &document, BlinkerInputs &inputs)
{
    const int count = countValue(inputs.countText());
    if (count >= minimumCount && count <= slotCount) {
        for (int slot = 3; slot <= slotCount; ++slot)
            inputs.setSlotVisible(slot, slot <= count);
    }
    generate(document, inputs);
}
