// SPDX-License-Identifier: GPL-3.0-or-later
#include "TJvSpinEdit.h"

#include <algorithm>
#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QStyleOptionSpinBox>

using namespace Qt::StringLiterals;

namespace {

bool isDigits(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

} // namespace

TJvSpinEdit::TJvSpinEdit(QWidget *parent)
    : QAbstractSpinBox(parent)
{
    setText(QString::number(m_minimum));
    m_reportedText = text();
    setAccelerated(true);
    connect(lineEdit(), &QLineEdit::textChanged, this, &TJvSpinEdit::reportText);
}

void TJvSpinEdit::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = qMax(minimum, maximum);
    update();
}

void TJvSpinEdit::reportText()
{
    const QString current = text();
    if (current == m_reportedText)
        return;
    m_reportedText = current;
    QAccessibleValueChangeEvent event(this, value());
    QAccessible::updateAccessibility(&event);
    Q_EMIT changed();
}

void TJvSpinEdit::setText(const QString &text)
{
    lineEdit()->setText(text);
}

int TJvSpinEdit::numericValue() const
{
    const QString current = text();
    bool ok = false;
    const qlonglong number = current.toLongLong(&ok);
    if (ok)
        return int(qBound(qlonglong(INT_MIN), number, qlonglong(INT_MAX)));
    // More digits than a 64-bit number holds are still a whole number, and a large one.
    if (!current.isEmpty() && isDigits(current))
        return INT_MAX;
    return m_minimum;
}

int TJvSpinEdit::value() const
{
    return qBound(m_minimum, numericValue(), m_maximum);
}

void TJvSpinEdit::setValue(int value)
{
    setText(QString::number(value));
}

QValidator::State TJvSpinEdit::validate(QString &input, int &) const
{
    // Any run of digits may stand while typing, however large; an empty field too.
    if (input.isEmpty())
        return QValidator::Intermediate;
    return isDigits(input) ? QValidator::Acceptable : QValidator::Invalid;
}

void TJvSpinEdit::fixup(QString &) const
{
    // The text stays as typed; only a focus move brings it into range (focusOutEvent).
}

void TJvSpinEdit::stepBy(int steps)
{
    const qlonglong stepped = qlonglong(value()) + steps;
    setValue(int(qBound(qlonglong(m_minimum), stepped, qlonglong(m_maximum))));
    lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled TJvSpinEdit::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    StepEnabled enabled = StepNone;
    const int current = numericValue();
    if (current < m_maximum)
        enabled |= StepUpEnabled;
    if (current > m_minimum || text().isEmpty())
        enabled |= StepDownEnabled;
    return enabled;
}

bool TJvSpinEdit::focusMovedWithinWindow(const QFocusEvent &event) const
{
    switch (event.reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason: {
        const QWidget *now = QApplication::focusWidget();
        return now && now != this && now->window() == window();
    }
    default:
        // ActiveWindowFocusReason and PopupFocusReason: the window lost activation or a popup
        // opened over it; the focus comes back here and the text must still be as typed.
        return false;
    }
}

void TJvSpinEdit::bringIntoRange()
{
    // A whole number in range keeps its own spelling ("007").
    const QString current = text();
    const bool wholeNumber = !current.isEmpty() && isDigits(current);
    if (wholeNumber && numericValue() == value())
        return;
    setText(QString::number(value()));
}

void TJvSpinEdit::focusOutEvent(QFocusEvent *event)
{
    if (focusMovedWithinWindow(*event))
        bringIntoRange();
    QAbstractSpinBox::focusOutEvent(event);
}

QSize TJvSpinEdit::sizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    const int textWidth = qMax(metrics.horizontalAdvance(QString::number(m_maximum)),
                              metrics.horizontalAdvance(QString::number(m_minimum)))
        + metrics.horizontalAdvance(u' ') + 2;
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QSize contents(
        qMax(textWidth, metrics.horizontalAdvance(u"000"_s)), lineEdit()->sizeHint().height());
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, contents, this);
}

QSize TJvSpinEdit::minimumSizeHint() const
{
    return sizeHint();
}
