// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DesignMode.h"
#include "StyleDocument.h"
#include "TColor.h"

#include <array>
#include <functional>
#include <optional>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

class BlinkerInputs;
class ColorInput;
class FaderInputs;
struct FaderPreset;

// What the designer does with its inputs, apart from the window that shows them: it owns the
// code slots and the preview document, runs each mode's generator (through the table of
// modes), remembers which one wrote the code in head, and derives from that the code for
// today's browsers, the design checks and the documents the previews show. The window hands it
// its inputs once and then reports what the user did.
class DesignSession : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesignSession)

public:
    // previewFolder: as for StyleDocument; empty means the program's own folder.
    explicit DesignSession(const QString &previewFolder = QString(), QObject *parent = nullptr);
    ~DesignSession() override;

    StyleDocument &document() { return m_document; }

    // The inputs, as the window holds them: the colour inputs of each mode in the order its
    // generator takes them, and the pages of the two script modes.
    void addColorInput(Generator generator, ColorInput &input);
    void setFaderInputs(FaderInputs &inputs);
    void setBlinkerInputs(BlinkerInputs &inputs);
    // The inputs are going away (the window is being destroyed): nothing reads or runs from now
    // on.
    void detachInputs();

    // Runs the generator with the inputs as they are now.
    void run(Generator generator);
    // The start: the sample page with a Standard 3D head in the converter's colour, an empty
    // head, and nothing run yet.
    void start();

    // What the window's pages report: each mode's table entry says whether it runs.
    void pageShown(Generator generator);
    void pageActivated(Generator generator);
    // The focus entered the page from outside it: the page's generator runs unless the code it
    // would write is already there.
    void pageEntered(Generator generator);

    void applyFaderPreset(const FaderPreset &preset);
    void pickFaderStartColor(TColor color);
    void blinkerCountChanged();

    // Running the generator again would write the very same code.
    bool codeIsCurrent(Generator generator) const;
    // The code for today's browsers of the design whose classic code is in head; empty where
    // the classic generator writes none.
    QString modernCode() const;
    // The contrast and motion warnings of that design, as the designer shows them.
    QStringList designWarnings() const;
    // The page the modern preview and "Open in browser" show: the modern code in a
    // standards-mode page around the preview's body, without the script's body tag (the modern
    // scripts start themselves).
    QByteArray modernDocument();

    // The whole document a colour in `input` would give, run against a draft of the slots;
    // none where the input's mode writes script (its preview reloads, it cannot follow a
    // dialog).
    using Draft = std::function<QString(TColor)>;
    Draft liveDraft(const ColorInput &input);

private:
    DesignInputs inputsOf(const DesignMode &mode) const;
    const std::vector<ColorInput *> &colorsOf(Generator generator) const;

    StyleDocument m_document;
    // Indexed by generator.
    std::array<std::vector<ColorInput *>, DesignMode::count> m_colors;
    FaderInputs *m_fader = nullptr;
    BlinkerInputs *m_blinker = nullptr;
    bool m_attached = true;
    // What ran last, and which mode wrote the code in head last.
    std::optional<Generator> m_lastGenerator;
    std::optional<Generator> m_lastCodeGenerator;
};
