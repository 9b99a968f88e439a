// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TColor.h"

// A colour input as generators see it: the value chosen in its list and the square beside it
// that mirrors the value and is read back for conversion.
class ColorInput
{
public:
    virtual ~ColorInput() = default;

    virtual TColor colorValue() const = 0;
    virtual TColor squareColor() const = 0;
    virtual void setSquareColor(TColor color) = 0;

    // Copies the list's value into the square and returns the square's colour.
    TColor mirror()
    {
        setSquareColor(colorValue());
        return squareColor();
    }
};

// A colour input without widgets, for code that drives generators directly.
class ColorValueInput final : public ColorInput
{
public:
    explicit ColorValueInput(TColor value = clBlack)
        : m_value(value)
        , m_square(value)
    { }

    TColor colorValue() const override { return m_value; }
    void setColorValue(TColor value) { m_value = value; }
    TColor squareColor() const override { return m_square; }
    void setSquareColor(TColor color) override { m_square = color; }

private:
    TColor m_value;
    TColor m_square;
};
