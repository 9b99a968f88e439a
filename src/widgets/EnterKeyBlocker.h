// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QDialog;

// Makes Enter do nothing in a dialog. A focused button takes Enter itself (give the buttons
// autoDefault); anywhere else, in a text field, Enter would run the dialog's default button or
// close it and drop what was typed.
class EnterKeyBlocker : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EnterKeyBlocker)

public:
    // Watches dialog, which owns it.
    explicit EnterKeyBlocker(QDialog &dialog);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
