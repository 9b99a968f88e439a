// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractSpinBox>

// An integer field whose text, exactly as typed, is what the generators read: "007" stays
// "007", and digits past the maximum stand while the user types. changed() comes on every
// change of that text, typed, stepped or set. The text is brought into range only when the
// focus moves to another control of the window; a window that merely loses activation (a dialog
// opens, another program comes forward) keeps the text as it is.
class TJvSpinEdit : public QAbstractSpinBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TJvSpinEdit)
    Q_PROPERTY(int value READ value WRITE setValue USER true)
    // Read by Qt's accessibility interface of spin boxes, whose range and step they are.
    Q_PROPERTY(int minimum READ minimum CONSTANT)
    Q_PROPERTY(int maximum READ maximum CONSTANT)
    Q_PROPERTY(int singleStep READ singleStep CONSTANT)
    Q_PROPERTY(int stepSize READ singleStep CONSTANT)

public:
    explicit TJvSpinEdit(QWidget *parent = nullptr);

    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    void setRange(int minimum, int maximum);
    int singleStep() const { return 1; }

    // setText() replaces the text as if typed.
    void setText(const QString &text);
    // The text as a whole number (saturated to int), or the minimum when it is not one.
    int numericValue() const;
    // The numeric value brought into range; setValue() writes a number as the text.
    int value() const;
    void setValue(int value);

    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
    void stepBy(int steps) override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void changed();

protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void reportText();
    // True when the focus left for another control of this window, not for another window.
    bool focusMovedWithinWindow(const QFocusEvent &event) const;
    void bringIntoRange();

    int m_minimum = 0;
    int m_maximum = 99;
    QString m_reportedText;
};
