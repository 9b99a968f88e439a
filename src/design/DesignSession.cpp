// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesignSession.h"

#include "BlinkerEffect.h"
#include "ColorInput.h"
#include "FaderEffect.h"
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
    return mode.modernCode(inputsOf(mode));
}

QStringList DesignSession::designWarnings() const
{
    if (!m_lastCodeGenerator || !m_attached)
        return {};
    const DesignMode &mode = DesignMode::of(*m_lastCodeGenerator);
    return mode.checks(inputsOf(mode));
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
    return (u"<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>Preview</title>\r\n"_s + modernCode()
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
