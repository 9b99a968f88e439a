// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesignMode.h"

#include "BlinkerEffect.h"
#include "ColorInput.h"
#include "DesignChecks.h"
#include "FaderEffect.h"
#include "ModernScrollbarCode.h"
#include "ModernStyleSheet.h"
#include "ScrollbarColours.h"
#include "ScrollbarCssStyles.h"
#include "StyleDocument.h"

namespace {

TColor color(const DesignInputs &inputs, std::size_t index)
{
    return inputs.colors.at(index)->colorValue();
}

ColorInput &input(const DesignInputs &inputs, std::size_t index)
{
    return *inputs.colors.at(index);
}

std::array<TColor, BlinkerEffect::slotCount> blinkerColors(const DesignInputs &inputs)
{
    std::array<TColor, BlinkerEffect::slotCount> colors {};
    for (int slot = 1; slot <= BlinkerEffect::slotCount; ++slot)
        colors.at(std::size_t(slot - 1)) = inputs.blinker->slotColor(slot).colorValue();
    return colors;
}

QString faderField(const DesignInputs &inputs, FaderField field)
{
    return inputs.fader->fieldText(field);
}

QString noCode(
    const DesignInputs &, const ModernOptions &, const std::optional<ScrollbarPartColors> &)
{
    return QString();
}

QList<ScrollbarPartColors> noDesigns(const DesignInputs &)
{
    return {};
}

QStringList noChecks(const DesignInputs &)
{
    return {};
}

void standard3DGenerate(StyleDocument &document, const DesignInputs &inputs)
{
    ScrollbarCssStyles::standard3DGenerate(document, input(inputs, 0));
}

QString standard3DModern(const DesignInputs &inputs, const ModernOptions &options,
    const std::optional<ScrollbarPartColors> &dark)
{
    return ModernScrollbarCode::standard3D(color(inputs, 0), options, dark);
}

QList<ScrollbarPartColors> standard3DDesigns(const DesignInputs &inputs)
{
    return { ScrollbarColours::standard3DColors(color(inputs, 0)) };
}

QStringList standard3DChecks(const DesignInputs &inputs)
{
    return DesignChecks::contrastWarnings(ScrollbarColours::standard3DColors(color(inputs, 0)));
}

void flatStyleGenerate(StyleDocument &document, const DesignInputs &inputs)
{
    ScrollbarCssStyles::flatStyleGenerate(
        document, { input(inputs, 0), input(inputs, 1), input(inputs, 2), input(inputs, 3) });
}

QString flatStyleModern(const DesignInputs &inputs, const ModernOptions &options,
    const std::optional<ScrollbarPartColors> &dark)
{
    return ModernScrollbarCode::flatStyle(
        color(inputs, 0), color(inputs, 1), color(inputs, 2), color(inputs, 3), options, dark);
}

QList<ScrollbarPartColors> flatStyleDesigns(const DesignInputs &inputs)
{
    return { ScrollbarColours::flatStyleColors(
        color(inputs, 0), color(inputs, 1), color(inputs, 2), color(inputs, 3)) };
}

QStringList flatStyleChecks(const DesignInputs &inputs)
{
    return DesignChecks::contrastWarnings(ScrollbarColours::flatStyleColors(
        color(inputs, 0), color(inputs, 1), color(inputs, 2), color(inputs, 3)));
}

void advanced3DGenerate(StyleDocument &document, const DesignInputs &inputs)
{
    ScrollbarCssStyles::advanced3DGenerate(document,
        { input(inputs, 0), input(inputs, 1), input(inputs, 2), input(inputs, 3), input(inputs, 4),
            input(inputs, 5), input(inputs, 6) });
}

QString advanced3DModern(const DesignInputs &inputs, const ModernOptions &options,
    const std::optional<ScrollbarPartColors> &dark)
{
    return ModernScrollbarCode::advanced3D(color(inputs, 0), color(inputs, 1), color(inputs, 2),
        color(inputs, 3), color(inputs, 4), color(inputs, 5), color(inputs, 6), options, dark);
}

QList<ScrollbarPartColors> advanced3DDesigns(const DesignInputs &inputs)
{
    return { ScrollbarColours::advanced3DColors(color(inputs, 0), color(inputs, 1),
        color(inputs, 2), color(inputs, 3), color(inputs, 4), color(inputs, 5), color(inputs, 6)) };
}

QStringList advanced3DChecks(const DesignInputs &inputs)
{
    return DesignChecks::contrastWarnings(
        ScrollbarColours::advanced3DColors(color(inputs, 0), color(inputs, 1), color(inputs, 2),
            color(inputs, 3), color(inputs, 4), color(inputs, 5), color(inputs, 6)));
}

void faderGenerate(StyleDocument &document, const DesignInputs &inputs)
{
    FaderEffect::generate(document, *inputs.fader);
}

QString faderModern(const DesignInputs &inputs, const ModernOptions &options,
    const std::optional<ScrollbarPartColors> &)
{
    return ModernScrollbarCode::fader(faderField(inputs, FaderField::Delay),
        faderField(inputs, FaderField::Start), faderField(inputs, FaderField::Range),
        faderField(inputs, FaderField::Step), options);
}

QList<ScrollbarPartColors> faderDesigns(const DesignInputs &inputs)
{
    const auto settings = FaderSettings::read(faderField(inputs, FaderField::Delay),
        faderField(inputs, FaderField::Start), faderField(inputs, FaderField::Range),
        faderField(inputs, FaderField::Step));
    return settings ? ModernScrollbarCode::faderDesigns(*settings) : QList<ScrollbarPartColors>();
}

QStringList faderChecks(const DesignInputs &inputs)
{
    const auto settings = FaderSettings::read(faderField(inputs, FaderField::Delay),
        faderField(inputs, FaderField::Start), faderField(inputs, FaderField::Range),
        faderField(inputs, FaderField::Step));
    if (!settings)
        return {};
    QStringList warnings
        = DesignChecks::contrastWarnings(ModernScrollbarCode::faderDesigns(*settings));
    warnings << DesignChecks::faderWarnings(*settings);
    warnings << DesignChecks::endlessMotionWarning();
    return warnings;
}

void blinkerGenerate(StyleDocument &document, const DesignInputs &inputs)
{
    BlinkerEffect::generate(document, *inputs.blinker);
}

QString blinkerModern(const DesignInputs &inputs, const ModernOptions &options,
    const std::optional<ScrollbarPartColors> &)
{
    return ModernScrollbarCode::blinker(inputs.blinker->countText(), inputs.blinker->intervalText(),
        blinkerColors(inputs), options);
}

QList<ScrollbarPartColors> blinkerDesigns(const DesignInputs &inputs)
{
    const auto settings = BlinkerSettings::read(
        inputs.blinker->countText(), inputs.blinker->intervalText(), blinkerColors(inputs));
    return settings ? ModernScrollbarCode::blinkerDesigns(*settings) : QList<ScrollbarPartColors>();
}

QStringList blinkerChecks(const DesignInputs &inputs)
{
    const auto settings = BlinkerSettings::read(
        inputs.blinker->countText(), inputs.blinker->intervalText(), blinkerColors(inputs));
    if (!settings)
        return {};
    QStringList warnings
        = DesignChecks::contrastWarnings(ModernScrollbarCode::blinkerDesigns(*settings));
    warnings << DesignChecks::blinkerWarnings(*settings);
    warnings << DesignChecks::endlessMotionWarning();
    return warnings;
}

void previewColorsGenerate(StyleDocument &document, const DesignInputs &inputs)
{
    // Inputs in table order: text colour, then background.
    document.applyPreviewColors(input(inputs, 1), input(inputs, 0));
}

using Writes = DesignMode::Writes;

// In the order of Generator. The Fader page has no show handler of its own: becoming the
// current page runs it, as it does the Blinker.
const std::array<DesignMode, DesignMode::count> modes { {
    { Generator::Standard3D, Writes::StyleSheet, true, false, standard3DGenerate, standard3DModern,
        standard3DDesigns, true, standard3DChecks, nullptr },
    { Generator::FlatStyle, Writes::StyleSheet, true, false, flatStyleGenerate, flatStyleModern,
        flatStyleDesigns, true, flatStyleChecks, nullptr },
    { Generator::Advanced3D, Writes::StyleSheet, true, false, advanced3DGenerate, advanced3DModern,
        advanced3DDesigns, true, advanced3DChecks, nullptr },
    { Generator::Fader, Writes::Script, false, true, faderGenerate, faderModern, faderDesigns,
        false, faderChecks, FaderEffect::bodyTag },
    { Generator::Blinker, Writes::Script, true, true, blinkerGenerate, blinkerModern,
        blinkerDesigns, false, blinkerChecks, BlinkerEffect::bodyTag },
    { Generator::PreviewColors, Writes::BodyColors, false, false, previewColorsGenerate, noCode,
        noDesigns, false, noChecks, nullptr },
} };

} // namespace

const std::array<DesignMode, DesignMode::count> &DesignMode::all()
{
    return modes;
}

const DesignMode &DesignMode::of(Generator generator)
{
    const DesignMode &mode = modes.at(std::size_t(generator));
    Q_ASSERT(mode.generator == generator);
    return mode;
}
