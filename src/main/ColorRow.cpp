// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorRow.h"

#include "AccessibleRole.h"
#include "TJvColorComboBox.h"
#include "TJvColorSquare.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

constexpr int previewDropDownWidth = 102;

} // namespace

ColorRow::ColorRow(const ColorRowDefinition &definition, int number, QWidget *parent)
    : m_definition(definition)
    , m_label(new QLabel(QString::fromLatin1(definition.label), parent))
    , m_comboBox(new TJvColorComboBox(parent))
    , m_square(new TJvColorSquare(parent))
{
    const QString caption = labelText();
    m_label->setObjectName(u"Label"_s + QString::number(number));
    m_label->setBuddy(m_comboBox);
    m_comboBox->setObjectName(u"JvColorComboBox"_s + QString::number(number));
    m_comboBox->setAccessibleName(caption);
    m_square->setObjectName(u"JvColorSquare"_s + QString::number(number));
    m_square->setAccessibleName(caption + u" square"_s);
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
