// SPDX-License-Identifier: GPL-3.0-or-later
#include "TJvColorComboBox.h"

#include "AccessibleRole.h"
#include "QtColors.h"
#include "TJvColorDialog.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

constexpr int colorRole = Qt::UserRole + 1;

// Draws the swatch with its shadow and the value text of a colour entry, or the caption of
// the "(Other...)" entry.
void paintEntry(QPainter &painter, const QRect &rect, const QVariant &color,
    const QString &otherCaption, const QColor &textColor)
{
    painter.save();
    painter.setPen(textColor);
    if (!color.isValid()) {
        painter.drawText(rect.adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, otherCaption);
        painter.restore();
        return;
    }
    const TColor value = color.value<TColor>();
    const int height = qMax(6, rect.height() - 6);
    const QRect swatch(rect.left() + 2, rect.top() + (rect.height() - height) / 2 - 1,
        TJvColorComboBox::swatchWidth, height);
    painter.fillRect(swatch.translated(2, 2), Qt::gray);
    painter.fillRect(swatch, toQColor(value));
    painter.setPen(Qt::black);
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    painter.setPen(textColor);
    const QRect textRect = rect.adjusted(swatch.width() + 9, 0, 0, 0);
    painter.drawText(
        textRect, Qt::AlignVCenter | Qt::AlignLeft, TJvColorComboBox::valueText(value));
    painter.restore();
}

class ColorItemDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.text.clear();
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
        const bool selected = option.state & QStyle::State_Selected;
        const QColor text
            = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        paintEntry(*painter, option.rect, index.data(colorRole),
            index.data(Qt::DisplayRole).toString(), text);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const int textWidth = option.fontMetrics.horizontalAdvance(u"0x000000"_s);
        size.setWidth(TJvColorComboBox::swatchWidth + 16 + textWidth);
        size.setHeight(qMax(size.height(), 18));
        return size;
    }
};

} // namespace

TJvColorComboBox::TJvColorComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
    setItemDelegate(new ColorItemDelegate(this));
    for (const StandardColor &entry : standardColors) {
        addItem(QString::fromLatin1(entry.name));
        setItemData(count() - 1, QVariant::fromValue(entry.value), colorRole);
    }
    addItem(otherText());
    setCurrentIndex(-1);
    setMaxVisibleItems(count());
    setDropDownWidth(defaultDropDownWidth);

    // Not WheelFocus: a wheel turned over a list on its way elsewhere must not change it.
    setFocusPolicy(Qt::StrongFocus);
    AccessibleRole::set(*this, QAccessible::ComboBox);

    connect(this, &QComboBox::activated, this, &TJvColorComboBox::userSelected);
    connect(this, &QComboBox::currentIndexChanged, this, &TJvColorComboBox::updateAccessibleValue);
}

void TJvColorComboBox::click()
{
    showPopup();
}

void TJvColorComboBox::showPopup()
{
    m_listShown = true;
    m_otherChosenFromList = false;
    QComboBox::showPopup();
}

void TJvColorComboBox::keyPressEvent(QKeyEvent *event)
{
    // Keys on the closed list choose entries one by one, "(Other...)" among them.
    m_listShown = false;
    m_otherChosenFromList = false;
    QComboBox::keyPressEvent(event);
}

void TJvColorComboBox::wheelEvent(QWheelEvent *event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

void TJvColorComboBox::updateAccessibleValue()
{
    const int index = currentIndex();
    AccessibleRole::setValue(*this, index >= 0 ? spokenText(index) : QString());
    // Qt's list announces its item text after this; an entry heard by another name is
    // announced again once that is done.
    if (index >= 0 && spokenText(index) != itemText(index)) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                QAccessibleValueChangeEvent event(this, spokenText(currentIndex()));
                QAccessible::updateAccessibility(&event);
            },
            Qt::QueuedConnection);
    }
}

QString TJvColorComboBox::valueText(TColor color)
{
    return u"0x"_s + QStringLiteral("%1").arg(quint32(color), 6, 16, QLatin1Char('0'));
}

QString TJvColorComboBox::spokenText(int index) const
{
    const QString named = itemData(index, Qt::AccessibleTextRole).toString();
    return named.isEmpty() ? itemText(index) : named;
}

QString TJvColorComboBox::htmlColorName(TColor color)
{
    return toQColor(color).name().toUpper();
}

QString TJvColorComboBox::otherText()
{
    return u"(Other...)"_s;
}

QString TJvColorComboBox::newColorText()
{
    return u"New Color "_s;
}

QSize TJvColorComboBox::sizeHint() const
{
    // Room for the swatch, its shadow and the widest value text.
    const QFontMetrics metrics = fontMetrics();
    const int textWidth
        = qMax(metrics.horizontalAdvance(u"0x000000"_s), metrics.horizontalAdvance(u"0xffffff"_s));
    const QSize contents(swatchWidth + 9 + textWidth + 4, qMax(metrics.height(), 16));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this);
}

void TJvColorComboBox::setDropDownWidth(int width)
{
    m_dropDownWidth = width;
    view()->setMinimumWidth(width);
}

bool TJvColorComboBox::isColorEntry(int index) const
{
    return index >= 0 && index < count() && itemData(index, colorRole).isValid();
}

TColor TJvColorComboBox::itemColor(int index) const
{
    return itemData(index, colorRole).value<TColor>();
}

int TJvColorComboBox::findColor(TColor color) const
{
    for (int i = 0; i < otherIndex(); ++i) {
        if (itemColor(i) == color)
            return i;
    }
    return -1;
}

int TJvColorComboBox::insertColor(TColor color)
{
    const int index = otherIndex();
    insertItem(index, newColorText());
    setItemData(index, QVariant::fromValue(color), colorRole);
    // Heard by the colour it holds, where the list shows "New Color ".
    setItemData(index, htmlColorName(color), Qt::AccessibleTextRole);
    setMaxVisibleItems(count());
    return index;
}

void TJvColorComboBox::setColorValue(TColor color)
{
    if (color == m_colorValue && isColorEntry(currentIndex())) {
        m_shownIndex = currentIndex();
        return;
    }
    m_colorValue = color;
    const int index = findColor(color);
    if (index < 0) {
        m_shownIndex = insertColor(color);
        setCurrentIndex(m_shownIndex);
        return;
    }
    m_shownIndex = index;
    setCurrentIndex(index);
    Q_EMIT changed();
}

void TJvColorComboBox::userSelected(int index)
{
    if (index == otherIndex()) {
        // One dialog for one choice from the open list. While a screen reader listens, Qt's
        // accessibility bridge holds each key and delivers it again when the registry lets it
        // go: the Enter that chose "(Other...)" then reaches the closed list once more, which
        // takes it as the same choice. The list goes on showing the value.
        if (m_otherChosenFromList) {
            setCurrentIndex(m_shownIndex);
            return;
        }
        m_otherChosenFromList = m_listShown;
        runOtherDialog();
        return;
    }
    m_otherChosenFromList = false;
    if (isColorEntry(index))
        setColorValue(itemColor(index));
}

TJvColorDialog &TJvColorComboBox::otherDialog()
{
    if (!m_otherDialog)
        m_otherDialog = new TJvColorDialog(this);
    return *m_otherDialog;
}

void TJvColorComboBox::runOtherDialog()
{
    TJvColorDialog &dialog = otherDialog();
    dialog.setColor(m_colorValue);
    const bool accepted
        = dialog.execute([this](TColor color) { Q_EMIT otherColorFollowed(color); });
    if (!accepted) {
        // The value stays; keep showing the entry that holds it rather than an unrelated one.
        setCurrentIndex(m_shownIndex);
    } else {
        const TColor picked = dialog.color();
        setCurrentIndex(insertColor(picked));
        setColorValue(picked);
    }
    Q_EMIT otherDialogClosed();
}

void TJvColorComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const int index = currentIndex();
    if (index < 0)
        return;
    const QRect field
        = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const QColor text = palette().color(
        isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    paintEntry(painter, field, itemData(index, colorRole), itemText(index), text);
}
