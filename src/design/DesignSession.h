#pragma once

#include "ColorInput.h"
#include "DesignMode.h"
#include "ModernOptions.h"
#include "ModernScrollbarCode.h"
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
    // The contrast and motion warnings of that design, as the designer shows them, and the
    // check of the pair Firefox shows.
    QStringList designWarnings() const;

    // How the modern code draws the design; a new value rewrites nothing in head, it changes
    // what modernCode() and modernDocument() give. A selector scope must have passed a
    // browser's parser first (the window asks the preview's engine): a selector that
    // ModernOptions::selectorIsWritable() refuses leaves the options as they were.
    const ModernOptions &modernOptions() const { return m_modernOptions; }
    bool setModernOptions(const ModernOptions &options);

    // Where the Firefox pair is below 3:1 (in any colour an effect shows): the design's own
    // darker or lighter part colour that reaches it, for one click; none when the pair is
    // readable or no part colour helps.
    std::optional<ModernOptions::FirefoxTrack> firefoxTrackOffer() const;
    void acceptFirefoxTrackOffer();

    // Which of the design's two sets the inputs hold: the light one, or the one for dark colour
    // schemes (in the modes that have one). Switching keeps the other set here and writes the
    // chosen one into the inputs through `write` (the window's lists); the first switch to the
    // dark set starts it as a copy of the light one.
    enum class Scheme { Light, Dark };
    using ColorWriter = std::function<void(ColorInput &, TColor)>;
    void editScheme(Scheme scheme, const ColorWriter &write);
    Scheme editedScheme() const { return m_scheme; }

    // The modern code as files for a site: its style sheet and its effect's script.
    ModernScrollbarCode::Files modernFiles() const;
    // One line that says what the modern preview shows.
    QString modernPreviewSummary() const;
    // The page the modern preview and "Open in browser" show: the modern code in a
    // standards-mode page around the preview's body, without the script's body tag (the modern
    // scripts start themselves).
    QByteArray modernDocument();

    // The whole document a colour in `input` would give, run against a draft of the slots;
    // none where the input's mode writes script (its preview reloads, it cannot follow a
    // dialog).
    using Draft = std::function<QString(TColor)>;
    Draft liveDraft(const ColorInput &input);

Q_SIGNALS:
    // The modern options or the edited scheme changed: the modern code is different now.
    void modernCodeChanged();

private:
    QList<ScrollbarPartColors> lastDesigns() const;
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
    ModernOptions m_modernOptions;
    Scheme m_scheme = Scheme::Light;
    // The set the inputs do not hold now, by generator (empty until the first switch).
    std::array<std::vector<TColor>, DesignMode::count> m_otherScheme;
};
