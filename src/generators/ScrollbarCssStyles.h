// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class ColorInput;
class StyleDocument;

// The three style-sheet modes: scroll-bar colours as properties of the page's BODY rule.
// Each writes its head code and empties the body attribute; the body slot stays as it is.
class ScrollbarCssStyles
{
public:
    struct FlatStyleInputs
    {
        ColorInput &color;
        ColorInput &trackbar;
        ColorInput &border;
        ColorInput &arrow;
    };

    struct Advanced3DInputs
    {
        ColorInput &face;
        ColorInput &trackbar;
        ColorInput &light3d;
        ColorInput &arrow;
        ColorInput &highlight;
        ColorInput &shadow;
        ColorInput &darkShadow;
    };

    static void standard3DGenerate(StyleDocument &document, ColorInput &overall);
    static void flatStyleGenerate(StyleDocument &document, const FlatStyleInputs &inputs);
    static void advanced3DGenerate(StyleDocument &document, const Advanced3DInputs &inputs);

    // The seven Standard 3D lines for an already converted colour.
    static void writeStandard3DHead(StyleDocument &document, const QString &htmlColor);

    static QString propertyLine(QStringView property, const QString &htmlColor);
};
