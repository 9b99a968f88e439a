// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <QtGlobal>
#include <vector>

class ColorRow;
class QWidget;
struct ColorRowDefinition;

// The designer's colour inputs on screen, each made on the page or panel that shows it and
// numbered in the order they are made (the number names its widgets).
class ColorRowSet
{
    Q_DISABLE_COPY_MOVE(ColorRowSet)

public:
    ColorRowSet();
    ~ColorRowSet();

    ColorRow &add(const ColorRowDefinition &definition, QWidget *parent);
    // In the order they were made.
    const std::vector<std::unique_ptr<ColorRow>> &rows() const { return m_rows; }

private:
    std::vector<std::unique_ptr<ColorRow>> m_rows;
};
