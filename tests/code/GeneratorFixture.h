#pragma once

// A designer document without the designer window: the generators write the slots of a
// StyleDocument whose preview file goes to a temporary folder.

#include "BlinkerEffect.h"
#include "ColorInput.h"
#include "FaderEffect.h"
#include "ScrollbarCssStyles.h"
#include "StyleDocument.h"

#include <array>
#include <QTemporaryDir>

class FixtureFaderPage final : public FaderInputs
{
public:
    FixtureFaderPage() { m_fields.fill(QStringLiteral("0")); }

    QString fieldText(FaderField field) const override { return m_fields[std::size_t(field)]; }
    void setFieldText(FaderField field, const QString &text) override
    {
        m_fields[std::size_t(field)] = text;
    }
    void setHtmlText(const QString &) override { }
    QString decimalText() const override { return QString(); }
    void setDecimalText(const QString &) override { }
    bool isManualControlVisible(int) const override { return false; }
    void setManualControlVisible(int, bool) override { }

private:
    std::array<QString, 4> m_fields;
};

class FixtureBlinkerPage final : public BlinkerInputs
{
public:
    explicit FixtureBlinkerPage(int count)
        : m_count(QString::number(count))
    {
        for (std::size_t i = 0; i < m_colors.size(); ++i)
            m_colors[i] = ColorValueInput(standardColors[i].value);
    }

    QString countText() const override { return m_count; }
    QString intervalText() const override { return QStringLiteral("255"); }
    ColorInput &slotColor(int slot) override { return m_colors[std::size_t(slot - 1)]; }
    void setSlotVisible(int, bool) override { }

private:
    QString m_count;
    std::array<ColorValueInput, BlinkerEffect::slotCount> m_colors;
};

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
            FixtureFaderPage page;
            FaderEffect::applyPreset(page, FaderEffect::presets[0]);
            FaderEffect::generate(document, page);
            break;
        }
        case Mode::Blinker: {
            FixtureBlinkerPage page(3);
            BlinkerEffect::generate(document, page);
            break;
        }
        }
        document.flushPreview();
    }

    QTemporaryDir folder;
    StyleDocument document;
};
