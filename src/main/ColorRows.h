#pragma once

#include "ColorInput.h"
#include "TColor.h"

#include <array>
#include <QString>

class QLabel;
class QWidget;
class TJvColorComboBox;
class TJvColorSquare;

// What runs when an input changes: the generator of a mode page, or the preview colours. For a
// colour input it also decides where the input sits: on the page of that mode, or on the
// preview panel.
enum class Generator { Standard3D, FlatStyle, Advanced3D, Fader, Blinker, PreviewColors };

struct ColorRowDefinition
{
    Generator generator;
    const char *label;
    TColor initial;
};

// Every colour input of the designer, in creation order. The order within a mode is the order
// its generator takes the inputs in.
inline constexpr std::array<ColorRowDefinition, 26> colorRowTable { {
    { Generator::Standard3D, "Overall Color:", clGray },
    { Generator::FlatStyle, "Color:", clRed },
    { Generator::FlatStyle, "Trackbar Color:", clSilver },
    { Generator::FlatStyle, "Border Color:", clWhite },
    { Generator::FlatStyle, "Arrow Color:", clWhite },
    { Generator::Advanced3D, "Face Color:", clSilver },
    { Generator::Advanced3D, "Trackbar Color:", clGray },
    { Generator::Advanced3D, "3D-light Color:", clBlack },
    { Generator::Advanced3D, "Arrow Color:", clRed },
    { Generator::Advanced3D, "Highlight Color:", clMoneyGreen },
    { Generator::Advanced3D, "Shadow Color:", clAqua },
    { Generator::Advanced3D, "3D-shadow Color:", clGreen },
    { Generator::Blinker, "1:", clSilver },
    { Generator::Blinker, "2:", clSilver },
    { Generator::Blinker, "3:", clSilver },
    { Generator::Blinker, "4:", clSilver },
    { Generator::Blinker, "5:", clSilver },
    { Generator::Blinker, "6:", clSilver },
    { Generator::Blinker, "7:", clSilver },
    { Generator::Blinker, "8:", clSilver },
    { Generator::Blinker, "9:", clSilver },
    { Generator::Blinker, "10:", clSilver },
    { Generator::Blinker, "11:", clSilver },
    { Generator::Blinker, "12:", clSilver },
    { Generator::PreviewColors, "Text Color:", clBlack },
    { Generator::PreviewColors, "Background:", clWhite },
} };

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

    QLabel *label() const { return m_label; }
    TJvColorComboBox *comboBox() const { return m_comboBox; }
    TJvColorSquare *square() const { return m_square; }

private:
    const ColorRowDefinition &m_definition;
    QLabel *m_label;
    TJvColorComboBox *m_comboBox;
    TJvColorSquare *m_square;
};
