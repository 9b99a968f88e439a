#pragma once

#include "Generator.h"
#include "ModernOptions.h"

#include <array>
#include <optional>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class BlinkerInputs;
class ColorInput;
class FaderInputs;
class StyleDocument;

// What a mode reads: its colour inputs in the order its generator takes them, and the pages of
// the two script modes.
struct DesignInputs
{
    const std::vector<ColorInput *> &colors;
    FaderInputs *fader = nullptr;
    BlinkerInputs *blinker = nullptr;
};

// One mode of the designer as the design session runs it: what it writes, when its page runs
// it, its classic generator, the code for today's browsers of the same design and the checks of
// that design. The table of modes, all(), is the one place that tells the modes apart.
struct DesignMode
{
    enum class Writes {
        // Head code; the body stays as it is.
        StyleSheet,
        // Head code and a body tag that starts the script: the body is the mode's own, and a
        // preview of it reloads (it cannot follow a colour dialog).
        Script,
        // The body tag's colours alone; no code in head.
        BodyColors,
    };

    Generator generator;
    Writes writes;
    // Its page runs it each time the page is shown, or each time it becomes the current page.
    bool runsWhenShown;
    bool runsWhenActivated;
    void (*generate)(StyleDocument &document, const DesignInputs &inputs);
    // Empty where the classic generator writes no code either. `dark` is the design's set for
    // dark colour schemes, for the modes that have one.
    QString (*modernCode)(const DesignInputs &inputs, const ModernOptions &options,
        const std::optional<ScrollbarPartColors> &dark);
    // Every set of part colours the design shows: one for a static bar, the whole run of an
    // effect; none where no code is written.
    QList<ScrollbarPartColors> (*designs)(const DesignInputs &inputs);
    // Its colours can have a second set for dark colour schemes (the static bars; an effect's
    // script sets the colours itself).
    bool hasDarkScheme;
    QStringList (*checks)(const DesignInputs &inputs);
    // The body tag the script mode writes; none for the other modes.
    QString (*bodyTag)();

    bool writesHeadCode() const { return writes != Writes::BodyColors; }

    static constexpr std::size_t count = 6;
    static const std::array<DesignMode, count> &all();
    static const DesignMode &of(Generator generator);
};
