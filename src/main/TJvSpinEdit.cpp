#include "TJvSpinEdit.h"

#include <QLineEdit>

TJvSpinEdit::TJvSpinEdit(QWidget *parent)
    : QSpinBox(parent)
{
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    m_reportedText = text();
    // The editor reports typing (valid or not) but is silenced when the box writes a new value
    // into it; the box reports only values. Together they see every change of the text, and
    // each change is announced once.
    connect(lineEdit(), &QLineEdit::textChanged, this, &TJvSpinEdit::reportText);
    connect(this, &QSpinBox::textChanged, this, &TJvSpinEdit::reportText);
}

void TJvSpinEdit::reportText()
{
    const QString current = text();
    if (current == m_reportedText)
        return;
    m_reportedText = current;
    Q_EMIT changed();
}

void TJvSpinEdit::setText(const QString &text)
{
    lineEdit()->setText(text);
}

int TJvSpinEdit::numericValue() const
{
    bool ok = false;
    const int value = text().toInt(&ok);
    return ok ? value : minimum();
}

void TJvSpinEdit::focusOutEvent(QFocusEvent *event)
{
    const int bounded = qBound(minimum(), numericValue(), maximum());
    const QString boundedText = QString::number(bounded);
    if (text() != boundedText) {
        setText(boundedText);
        setValue(bounded);
    }
    QSpinBox::focusOutEvent(event);
}
