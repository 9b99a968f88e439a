// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Fader and Blinker pages without widgets, for tests that drive the generators directly.

#include "BlinkerEffect.h"
#include "ColorInput.h"
#include "FaderEffect.h"
#include "StyleDocument.h"

#include <algorithm>
#include <array>
#include <QString>

// The Fader page without widgets: like the real page, it generates on every field change.
class FakeFaderPage final : public FaderInputs
{
public:
    // Holds a reference to the document, so the document must outlive the page.
    explicit FakeFaderPage(StyleDocument &document)
        : m_document(document)
    {
        // The fields are filled directly, not through setFieldText(), so making the page generates
        // nothing and generations starts at 0.
        m_fields.fill(QStringLiteral("0"));
    }

    QString fieldText(FaderField field) const override { return m_fields[index(field)]; }
    void setFieldText(FaderField field, const QString &text) override
    {
        // Text equal to the field's present text neither counts nor generates: writing "0" to a
        // field of a fresh page leaves generations at 0.
        if (m_fields[index(field)] == text)
            return;
        // Stored before generate() is called, since the generator is handed this page and must
        // find the new text in it.
        m_fields[index(field)] = text;
        ++generations;
        FaderEffect::generate(m_document, *this);
    }
    void setHtmlText(const QString &text) override { htmlText = text; }
    QString decimalText() const override { return m_decimalText; }
    void setDecimalText(const QString &text) override { m_decimalText = text; }
    bool isManualControlVisible(int index) const override { return visible[std::size_t(index)]; }
    void setManualControlVisible(int index, bool isVisible) override
    {
        visible[std::size_t(index)] = isVisible;
    }

    QString htmlText = QStringLiteral("Edit1");
    std::array<bool, FaderInputs::manualControlCount> visible {};
    int generations = 0;

private:
    // The enumerator's value is the index, so the values of FaderField must stay within 0 to 3.
    static std::size_t index(FaderField field) { return std::size_t(field); }

    StyleDocument &m_document;
    std::array<QString, 4> m_fields;
    QString m_decimalText = QStringLiteral("Edit2");
};

class FakeBlinkerPage final : public BlinkerInputs
{
public:
    FakeBlinkerPage()
    {
        for (auto &color : colors)
            color = ColorValueInput(clSilver);
        visible.fill(false);
        // Matches the starting count of "2". The flags do not follow count by themselves;
        // setSlotVisible() changes them.
        visible[0] = visible[1] = true;
    }

    QString countText() const override { return count; }
    QString intervalText() const override { return interval; }
    // Slots count from 1 and the array from 0: slot 1 is colors[0]. Slot 0 would be out of range.
    ColorInput &slotColor(int slot) override { return colors[std::size_t(slot - 1)]; }
    void setSlotVisible(int slot, bool isVisible) override
    {
        visible[std::size_t(slot - 1)] = isVisible;
    }
    int visibleCount() const { return int(std::count(visible.begin(), visible.end(), true)); }

    QString count = QStringLiteral("2");
    QString interval = QStringLiteral("255");
    std::array<ColorValueInput, BlinkerEffect::slotCount> colors;
    std::array<bool, BlinkerEffect::slotCount> visible {};
};
