// SPDX-License-Identifier: GPL-3.0-or-later
#include "BlinkerPage.h"

#include "ColorRow.h"
#include "TJvColorComboBox.h"
#include "TJvColorSquare.h"
#include "TJvSpinEdit.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

using namespace Qt::StringLiterals;

BlinkerPage::BlinkerPage(QWidget *parent)
    : QWidget(parent)
    , m_count(new TJvSpinEdit(this))
    , m_interval(new TJvSpinEdit(this))
    , m_slotGrid(new QGridLayout)
{
    m_count->setRange(BlinkerEffect::minimumCount, BlinkerEffect::slotCount);
    m_count->setValue(BlinkerEffect::minimumCount);
    m_count->setObjectName(u"NumberOfColors"_s);
    m_count->setAccessibleName(u"Number of colors blinking"_s);
    m_interval->setRange(BlinkerEffect::minimumInterval, BlinkerEffect::maximumInterval);
    m_interval->setValue(BlinkerEffect::initialInterval);
    m_interval->setObjectName(u"Interval"_s);
    m_interval->setAccessibleName(u"Interval between colors in milliseconds"_s);
    connect(m_count, &TJvSpinEdit::changed, this, &BlinkerPage::countChanged);
    connect(m_interval, &TJvSpinEdit::changed, this, &BlinkerPage::countChanged);

    auto *fields = new QFormLayout;
    fields->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    fields->addRow(u"Number of Co&lors:"_s, m_count);
    fields->addRow(u"Inte&rval (ms)"_s, m_interval);

    m_slotGrid->setHorizontalSpacing(4);
    m_slotGrid->setVerticalSpacing(4);
    m_slotGrid->setColumnMinimumWidth(3, 10);

    auto *box = new QGroupBox(u" About <Blinker> "_s, this);
    box->setObjectName(u"AboutBlinker"_s);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(new QLabel(
        u"<Blinker> JavaScript effect allows you to set up 2  to 12\r\ndifferent colors wich will be changed continuously. You may\r\nalso set preffered interval (in milliseconds) between colors."_s,
        box));

    auto *page = new QVBoxLayout(this);
    page->addLayout(fields);
    page->addLayout(m_slotGrid);
    page->addStretch(1);
    page->addWidget(box);
}

void BlinkerPage::setSlotRows(const std::array<ColorRow *, BlinkerEffect::slotCount> &rows)
{
    m_slots = rows;
    constexpr int perColumn = BlinkerEffect::slotCount / 2;
    for (int i = 0; i < BlinkerEffect::slotCount; ++i) {
        const int row = i % perColumn;
        const int column = (i / perColumn) * 4;
        ColorRow *slot = rows.at(i);
        m_slotGrid->addWidget(slot->label(), row, column, Qt::AlignRight);
        m_slotGrid->addWidget(slot->comboBox(), row, column + 1);
        m_slotGrid->addWidget(slot->square(), row, column + 2);
    }
    m_slotGrid->setColumnStretch(7, 1);
}

QString BlinkerPage::countText() const
{
    return m_count->text();
}

QString BlinkerPage::intervalText() const
{
    return m_interval->text();
}

ColorInput &BlinkerPage::slotColor(int slot)
{
    return slotRow(slot);
}

void BlinkerPage::setSlotVisible(int slot, bool visible)
{
    slotRow(slot).setVisible(visible);
}
