// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A designer document without the designer window: the generators write the slots of a
// StyleDocument whose preview file goes to a temporary folder.

#include "BlinkerEffect.h"
#include "ColorInput.h"
#include "FaderEffect.h"
#include "FakePages.h"
#include "ScrollbarCssStyles.h"
#include "StyleDocument.h"

#include <array>
#include <QTemporaryDir>

enum class Mode { Start, Standard3D, FlatStyle, Fader, Blinker };

class GeneratorFixture
{
public:
    GeneratorFixture()
        : document(folder.path())
    { }

    void generate(Mode mode)
    {
        switch (mode) {
        case Mode::Start:
            break;
        case Mode::Standard3D: {
            ColorValueInput overall(clGray);
            ScrollbarCssStyles::standard3DGenerate(document, overall);
            break;
        }
        case Mode::FlatStyle: {
            ColorValueInput color(clSilver), trackbar(clWhite), border(clGray), arrow(clBlack);
            ScrollbarCssStyles::flatStyleGenerate(document, { color, trackbar, border, arrow });
            break;
        }
        case Mode::Fader: {
            FakeFaderPage page(document);
            FaderEffect::applyPreset(page, FaderEffect::presets[0]);
            break;
        }
        case Mode::Blinker: {
            // Three colours shown, the twelve slots holding the first twelve list colours.
            FakeBlinkerPage page;
            page.count = QStringLiteral("3");
            for (std::size_t i = 0; i < page.colors.size(); ++i)
                page.colors[i] = ColorValueInput(standardColors[i].value);
            BlinkerEffect::generate(document, page);
            break;
        }
        }
        document.flushPreview();
    }

    QTemporaryDir folder;
    StyleDocument document;
};
