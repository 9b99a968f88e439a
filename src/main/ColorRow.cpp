// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorRow.h"

#include "AccessibleRole.h"
#include "TJvColorComboBox.h"
#include "TJvColorSquare.h"

#include <array>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

constexpr int previewDropDownWidth = 102;

// The caption as the label shows it, with the letter of its Alt key marked. The letters differ
// from each other on a page and from those of the tabs and the frame around the pages; "11:"
// and "12:" have none left.
QString captionWithMnemonic(const QString &caption)
{
    static const std::array<std::pair<const char *, int>, 22> letters { {
        { "Overall Color:", 5 },
        { "Color:", 4 },
        { "Trackbar Color:", 4 },
        { "Border Color:", 1 },
        { "Arrow Color:", 4 },
        { "Face Color:", 9 },
        { "3D-light Color:", 3 },
        { "Highlight Color:", 2 },
        { "Shadow Color:", 4 },
        { "3D-shadow Color:", 0 },
        { "1:", 0 },
        { "2:", 0 },
        { "3:", 0 },
        { "4:", 0 },
        { "5:", 0 },
        { "6:", 0 },
        { "7:", 0 },
        { "8:", 0 },
        { "9:", 0 },
        { "10:", 1 },
        { "Text Color:", 2 },
        { "Background:", 7 },
    } };
    for (const auto &[text, position] : letters) {
        if (caption == QLatin1StringView(text))
            return QString(caption).insert(position, u'&');
    }
    return caption;
}

} // namespace

ColorRow::ColorRow(const ColorRowDefinition &definition, int number, QWidget *parent)
    : m_definition(definition)
    , m_label(new QLabel(captionWithMnemonic(QString::fromLatin1(definition.label)), parent))
    , m_comboBox(new TJvColorComboBox(parent))
    , m_square(new TJvColorSquare(parent))
{
    m_label->setObjectName(u"Label"_s + QString::number(number));
    m_label->setBuddy(m_comboBox);
    m_comboBox->setObjectName(u"JvColorComboBox"_s + QString::number(number));
    // Heard by what the colour is for ("Blinker color 1" where the caption shows "1:"); the
    // square by what it does.
    m_comboBox->setAccessibleName(listName(definition));
    m_square->setObjectName(u"JvColorSquare"_s + QString::number(number));
    m_square->setAccessibleName(squareName(definition));
    // Every square starts with its list's colour; the list announces it when first set.
    m_square->setColor(definition.initial);

    if (definition.generator == Generator::PreviewColors) {
        m_comboBox->setDropDownWidth(previewDropDownWidth);
        AccessibleRole::describe(*m_square, u"Opens the color dialog"_s);
    } else {
        m_comboBox->setToolTip(u"Select one from\r\npredefined colors"_s);
        m_square->setToolTip(u"Click here to invoke\r\ncolor selection dialog"_s);
    }
}

QString ColorRow::listName(const ColorRowDefinition &definition)
{
    return QString::fromLatin1(definition.spokenName);
}

QString ColorRow::squareName(const ColorRowDefinition &definition)
{
    return listName(definition) + u", choose\u2026"_s;
}

QString ColorRow::labelText() const
{
    return QString::fromLatin1(m_definition.label);
}

TColor ColorRow::colorValue() const
{
    return m_comboBox->colorValue();
}

TColor ColorRow::squareColor() const
{
    return m_square->color();
}

void ColorRow::setSquareColor(TColor color)
{
    m_square->setColor(color);
}

void ColorRow::setVisible(bool visible)
{
    m_label->setVisible(visible);
    m_comboBox->setVisible(visible);
    m_square->setVisible(visible);
}
