#pragma once

#include <QSpinBox>

// An integer field whose text, exactly as typed, is what the generators read. changed() comes
// on every change of that text, typed or set. A value outside the range may stand while the
// user types; it is brought into range when the field loses the focus.
class TJvSpinEdit : public QSpinBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TJvSpinEdit)

public:
    explicit TJvSpinEdit(QWidget *parent = nullptr);

    // text() is the field's text as typed; setText() replaces it as if typed.
    void setText(const QString &text);

    // The text as a whole number, or the minimum when it is not one.
    int numericValue() const;

Q_SIGNALS:
    void changed();

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void reportText();

    QString m_reportedText;
};
