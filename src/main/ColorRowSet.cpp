// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorRowSet.h"

#include "ColorRow.h"

ColorRowSet::ColorRowSet() = default;

ColorRowSet::~ColorRowSet() = default;

ColorRow &ColorRowSet::add(const ColorRowDefinition &definition, QWidget *parent)
{
    const int number = int(m_rows.size()) + 1;
    m_rows.push_back(std::make_unique<ColorRow>(definition, number, parent));
    return *m_rows.back();
}
