// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesignSession.h"

#include "BlinkerEffect.h"
#include "ColorInput.h"
#include "DesignChecks.h"
#include "FaderEffect.h"
#include "FirefoxPair.h"
#include "ScrollbarCssStyles.h"

#include <algorithm>

using namespace Qt::StringLiterals;

DesignSession::DesignSession(const QString &previewFolder, QObject *parent)
    : QObject(parent)
    , m_document(previewFolder)
{ }

DesignSession::~DesignSession() = default;

void DesignSession::addColorInput(Generator generator, ColorInput &input)
{
    m_colors.at(std::size_t(generator)).push_back(&input);
}

void DesignSession::setFaderInputs(FaderInputs &inputs)
{
    m_fader = &inputs;
}

void DesignSession::setBlinkerInputs(BlinkerInputs &inputs)
{
    m_blinker = &inputs;
}

void DesignSession::detachInputs()
{
    m_attached = false;
}

const std::vector<ColorInput *> &DesignSession::colorsOf(Generator generator) const
{
    return m_colors.at(std::size_t(generator));
}

DesignInputs DesignSession::inputsOf(const DesignMode &mode) const
{
    return { colorsOf(mode.generator), m_fader, m_blinker };
}

void DesignSession::run(Generator generator)
{
    if (!m_attached)
        return;
    const DesignMode &mode = DesignMode::of(generator);
    m_lastGenerator = generator;
    if (mode.writesHeadCode())
        m_lastCodeGenerator = generator;
    mode.generate(m_document, inputsOf(mode));
}

void DesignSession::start()
{
    // The start preview carries a Standard 3D head in the colour the converter holds now.
    ScrollbarCssStyles::writeStandard3DHead(m_document, m_document.converter().htmlText());
    m_document.buildStartPreview();
    m_document.head().setText(u"<head></head>"_s);
    m_lastGenerator.reset();
    m_lastCodeGenerator.reset();
}

void DesignSession::pageShown(Generator generator)
{
    if (DesignMode::of(generator).runsWhenShown)
        run(generator);
}

void DesignSession::pageActivated(Generator generator)
{
    if (DesignMode::of(generator).runsWhenActivated)
        run(generator);
}

void DesignSession::pageEntered(Generator generator)
{
    if (!codeIsCurrent(generator))
        run(generator);
}

void DesignSession::applyFaderPreset(const FaderPreset &preset)
{
    if (m_attached)
        FaderEffect::applyPreset(*m_fader, preset);
}

void DesignSession::pickFaderStartColor(TColor color)
{
    if (!m_attached)
        return;
    FaderEffect::pickStartColor(m_document, *m_fader, color);
    m_lastGenerator = m_lastCodeGenerator = Generator::Fader;
}

void DesignSession::blinkerCountChanged()
{
    if (!m_attached)
        return;
    BlinkerEffect::countChanged(m_document, *m_blinker);
    m_lastGenerator = m_lastCodeGenerator = Generator::Blinker;
}

bool DesignSession::codeIsCurrent(Generator generator) const
{
    // Its inputs rerun the generator on every change. The style-sheet modes leave body alone,
    // so preview colours set since do not matter; the script modes write body and would take
    // it back from the preview colours.
    if (m_lastCodeGenerator != generator)
        return false;
    const bool writesBody = DesignMode::of(generator).writes == DesignMode::Writes::Script;
    return !writesBody || m_lastGenerator == generator;
}

QString DesignSession::modernCode() const
{
    if (!m_lastCodeGenerator || !m_attached)
        return QString();
    const DesignMode &mode = DesignMode::of(*m_lastCodeGenerator);
    const DesignInputs current = inputsOf(mode);
    const std::vector<TColor> &kept = m_otherScheme.at(std::size_t(mode.generator));
    if (!mode.hasDarkScheme || kept.empty())
        return mode.modernCode(current, m_modernOptions, std::nullopt);
    // The set the inputs do not hold, as inputs.
    std::vector<ColorValueInput> values;
    values.reserve(kept.size());
    for (const TColor color : kept)
        values.emplace_back(color);
    std::vector<ColorInput *> others;
    for (ColorValueInput &value : values)
        others.push_back(&value);
    const DesignInputs other { others, m_fader, m_blinker };
    const bool editingDark = m_scheme == Scheme::Dark;
    const DesignInputs &light = editingDark ? other : current;
    const QList<ScrollbarPartColors> dark = mode.designs(editingDark ? current : other);
    const bool darkWritten = m_modernOptions.darkScheme && !dark.isEmpty();
    return mode.modernCode(light, m_modernOptions,
        darkWritten ? std::optional<ScrollbarPartColors>(dark.first()) : std::nullopt);
}

QList<ScrollbarPartColors> DesignSession::lastDesigns() const
{
    if (!m_lastCodeGenerator || !m_attached)
        return {};
    const DesignMode &mode = DesignMode::of(*m_lastCodeGenerator);
    return mode.designs(inputsOf(mode));
}

QStringList DesignSession::designWarnings() const
{
    if (!m_lastCodeGenerator || !m_attached)
        return {};
    const DesignMode &mode = DesignMode::of(*m_lastCodeGenerator);
    QStringList warnings = mode.checks(inputsOf(mode));
    warnings << FirefoxPair::warnings(lastDesigns(), m_modernOptions.firefoxTrack);
    // Only where the modern code has a script: settings that change nothing write none.
    if (m_modernOptions.scope == ModernOptions::Scope::EveryScroller
        && mode.writes == DesignMode::Writes::Script
        && mode.modernCode(inputsOf(mode), m_modernOptions, std::nullopt).contains(u"<script>"_s))
        warnings << DesignChecks::everyScrollerEffectWarning();
    return warnings;
}

bool DesignSession::setModernOptions(const ModernOptions &options)
{
    if (options.scope == ModernOptions::Scope::Selector
        && !ModernOptions::selectorIsWritable(options.selector))
        return false;
    if (options == m_modernOptions)
        return true;
    m_modernOptions = options;
    Q_EMIT modernCodeChanged();
    return true;
}

std::optional<ModernOptions::FirefoxTrack> DesignSession::firefoxTrackOffer() const
{
    const QList<ScrollbarPartColors> designs = lastDesigns();
    if (FirefoxPair::warnings(designs, m_modernOptions.firefoxTrack).isEmpty())
        return std::nullopt;
    return FirefoxPair::readableTrack(designs);
}

void DesignSession::acceptFirefoxTrackOffer()
{
    const std::optional<ModernOptions::FirefoxTrack> offer = firefoxTrackOffer();
    if (!offer)
        return;
    ModernOptions options = m_modernOptions;
    options.firefoxTrack = *offer;
    setModernOptions(options);
}

void DesignSession::editScheme(Scheme scheme, const ColorWriter &write)
{
    if (scheme == m_scheme || !m_attached)
        return;
    for (const DesignMode &mode : DesignMode::all()) {
        if (!mode.hasDarkScheme)
            continue;
        const std::vector<ColorInput *> &inputs = colorsOf(mode.generator);
        std::vector<TColor> &kept = m_otherScheme.at(std::size_t(mode.generator));
        std::vector<TColor> held;
        for (const ColorInput *input : inputs)
            held.push_back(input->colorValue());
        if (kept.size() == inputs.size()) {
            for (std::size_t i = 0; i < inputs.size(); ++i)
                write(*inputs[i], kept[i]);
        }
        kept = std::move(held);
    }
    m_scheme = scheme;
    if (m_lastCodeGenerator && DesignMode::of(*m_lastCodeGenerator).hasDarkScheme)
        run(*m_lastCodeGenerator);
    Q_EMIT modernCodeChanged();
}

ModernScrollbarCode::Files DesignSession::modernFiles() const
{
    return ModernScrollbarCode::files(modernCode());
}

QString DesignSession::modernPreviewSummary() const
{
    using Options = ModernOptions;
    const Options &options = m_modernOptions;
    QString scope;
    switch (options.scope) {
    case Options::Scope::EveryScroller:
        scope = u"the page and every scrolling element"_s;
        break;
    case Options::Scope::PageOnly:
        scope = u"the page only"_s;
        break;
    case Options::Scope::Selector:
        scope = options.selector.trimmed();
        break;
    }
    const QString look = options.look == Options::Look::Classic3D ? u"Classic 3D"_s : u"Flat"_s;
    QString summary = u"As Chromium shows the modern code: %1, %2 px, on %3"_s.arg(
        look, QString::number(options.barPixels()), scope);
    if (options.darkScheme)
        summary += m_scheme == Scheme::Dark ? u"; editing the dark design"_s
                                            : u"; with a dark design"_s;
    summary
        += u". Firefox: thumb and %1 only."_s.arg(Options::firefoxTrackName(options.firefoxTrack));
    return summary;
}

QByteArray DesignSession::modernDocument()
{
    QString body = m_document.body().text();
    for (const DesignMode &mode : DesignMode::all()) {
        if (!mode.bodyTag)
            continue;
        const QString scriptTag = mode.bodyTag();
        if (body.startsWith(scriptTag))
            body = u"<body>"_s + body.mid(scriptTag.size());
    }
    // An element that scrolls of its own, first in the page, so that the scope can be seen.
    const qsizetype bodyOpen = body.indexOf(u'>');
    if (body.startsWith(u"<body"_s) && bodyOpen > 0) {
        QString lines;
        for (int line = 1; line <= 12; ++line) {
            lines += u"Line %1 of an element that scrolls of its own, wider than its box so that "
                     u"it scrolls both ways.\r\n"_s.arg(line);
        }
        body.insert(bodyOpen + 1,
            u"\r\n<pre class=\"inner-scroller\" style=\"height:6em;width:80%;overflow:auto;"
            u"border:1px solid\">"_s
                + lines + u"</pre>\r\n"_s);
    }
    // While the dark design is edited the preview shows it, whatever the desktop's scheme.
    QString code = modernCode();
    if (m_scheme == Scheme::Dark)
        code.replace(u"@media (prefers-color-scheme:dark)"_s, u"@media all"_s);
    return (u"<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>Preview</title>\r\n"_s + code
        + u"</head>\r\n"_s + body + u"</body>\r\n</html>\r\n"_s)
        .toUtf8();
}

DesignSession::Draft DesignSession::liveDraft(const ColorInput &input)
{
    for (const DesignMode &mode : DesignMode::all()) {
        const std::vector<ColorInput *> &colors = colorsOf(mode.generator);
        if (std::find(colors.begin(), colors.end(), &input) == colors.end())
            continue;
        if (mode.writes == DesignMode::Writes::Script)
            return {};
        return [this, &input, &mode](TColor color) {
            // The same inputs as the generator takes, as values, the chosen one with the colour
            // under consideration.
            const std::vector<ColorInput *> &current = colorsOf(mode.generator);
            std::vector<ColorValueInput> values;
            values.reserve(current.size());
            for (const ColorInput *each : current)
                values.emplace_back(each == &input ? color : each->colorValue());
            std::vector<ColorInput *> inputs;
            for (ColorValueInput &value : values)
                inputs.push_back(&value);
            const std::unique_ptr<StyleDocument> draft = m_document.draft();
            mode.generate(*draft, { inputs, m_fader, m_blinker });
            return draft->previewPage().text();
        };
    }
    return {};
}
