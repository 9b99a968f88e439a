// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScrollbarCssStyles.h"

#include "ColorInput.h"
#include "StyleDocument.h"

using namespace Qt::StringLiterals;

namespace {

void addFrameStart(CodeSlot &head)
{
    head.addLine(u"<head>"_s);
    head.addLine(u"   <style>"_s);
    head.addLine(u"       BODY {"_s);
}

void addFrameEnd(CodeSlot &head)
{
    head.addLine(u"            }"_s);
    head.addLine(u"    </style>"_s);
    head.addLine(u"</head>"_s);
}

// Mirrors the input into its square and converts the square's colour.
QString convert(StyleDocument &document, ColorInput &input)
{
    TJvRgbToHtml &converter = document.converter();
    converter.setRgbColor(input.mirror());
    return converter.htmlText();
}

} // namespace

QString ScrollbarCssStyles::propertyLine(QStringView property, const QString &htmlColor)
{
    return u"              "_s + property.toString() + u':' + htmlColor + u';';
}

void ScrollbarCssStyles::writeStandard3DHead(StyleDocument &document, const QString &htmlColor)
{
    CodeSlot &head = document.head();
    head.clear();
    addFrameStart(head);
    head.addLine(propertyLine(u"scrollbar-base-color", htmlColor));
    addFrameEnd(head);
}

void ScrollbarCssStyles::standard3DGenerate(StyleDocument &document, ColorInput &overall)
{
    writeStandard3DHead(document, convert(document, overall));
    document.effectBodyAttribute().clear();
}

void ScrollbarCssStyles::flatStyleGenerate(StyleDocument &document, const FlatStyleInputs &inputs)
{
    CodeSlot &head = document.head();
    document.effectBodyAttribute().clear();
    head.clear();

    QString color = convert(document, inputs.arrow);
    addFrameStart(head);
    head.addLine(propertyLine(u"scrollbar-arrow-color", color));

    color = convert(document, inputs.color);
    head.addLine(propertyLine(u"scrollbar-3dlight-color", color));
    head.addLine(propertyLine(u"scrollbar-face-color", color));
    head.addLine(propertyLine(u"scrollbar-darkshadow-color", color));

    color = convert(document, inputs.trackbar);
    head.addLine(propertyLine(u"scrollbar-track-color", color));

    color = convert(document, inputs.border);
    head.addLine(propertyLine(u"scrollbar-highlight-color", color));
    head.addLine(propertyLine(u"scrollbar-shadow-color", color));
    addFrameEnd(head);
}

void ScrollbarCssStyles::advanced3DGenerate(StyleDocument &document, const Advanced3DInputs &inputs)
{
    CodeSlot &head = document.head();
    document.effectBodyAttribute().clear();
    head.clear();
    addFrameStart(head);

    const std::pair<QStringView, ColorInput *> properties[] = {
        { u"scrollbar-face-color", &inputs.face },
        { u"scrollbar-track-color", &inputs.trackbar },
        { u"scrollbar-3dlight-color", &inputs.light3d },
        { u"scrollbar-arrow-color", &inputs.arrow },
        { u"scrollbar-highlight-color", &inputs.highlight },
        { u"scrollbar-shadow-color", &inputs.shadow },
        { u"scrollbar-darkshadow-color", &inputs.darkShadow },
    };
    for (const auto &[property, input] : properties)
        head.addLine(propertyLine(property, convert(document, *input)));

    addFrameEnd(head);
}
