// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorInput.h"
#include "ColorRowDefinition.h"
#include "TColor.h"

#include <QString>

class QLabel;
class QWidget;
class TJvColorComboBox;
class TJvColorSquare;

// One colour input on screen: its label, its list and the square that mirrors the list.
class ColorRow final : public ColorInput
{
public:
    ColorRow(const ColorRowDefinition &definition, int number, QWidget *parent);

    TColor colorValue() const override;
    TColor squareColor() const override;
    void setSquareColor(TColor color) override;

    void setVisible(bool visible);

    const ColorRowDefinition &definition() const { return m_definition; }
    QString labelText() const;

    // What a screen reader says for the list ("Overall color") and for the square, which opens
    // the colour dialog ("Overall color, choose…").
    static QString listName(const ColorRowDefinition &definition);
    static QString squareName(const ColorRowDefinition &definition);

    QLabel *label() const { return m_label; }
    TJvColorComboBox *comboBox() const { return m_comboBox; }
    TJvColorSquare *square() const { return m_square; }

private:
    const ColorRowDefinition &m_definition;
    QLabel *m_label;
    TJvColorComboBox *m_comboBox;
    TJvColorSquare *m_square;
};
