// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BlinkerEffect.h"

#include <array>
#include <QWidget>

class ColorRow;
class QGridLayout;
class TJvSpinEdit;

// The Blinker page: the colour count and interval fields and twelve colour slots in two
// columns; slots above the count are hidden.
class BlinkerPage : public QWidget, public BlinkerInputs
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BlinkerPage)

public:
    explicit BlinkerPage(QWidget *parent = nullptr);

    // Places the twelve slot rows (created on this page) into their columns.
    void setSlotRows(const std::array<ColorRow *, BlinkerEffect::slotCount> &rows);
    ColorRow &slotRow(int slot) const { return *m_slots.at(slot - 1); }

    QString countText() const override;
    QString intervalText() const override;
    ColorInput &slotColor(int slot) override;
    void setSlotVisible(int slot, bool visible) override;

    TJvSpinEdit *countField() const { return m_count; }
    TJvSpinEdit *intervalField() const { return m_interval; }

Q_SIGNALS:
    // The count or the interval field changed.
    void countChanged();

private:
    TJvSpinEdit *m_count = nullptr;
    TJvSpinEdit *m_interval = nullptr;
    QGridLayout *m_slotGrid = nullptr;
    std::array<ColorRow *, BlinkerEffect::slotCount> m_slots {};
};
