// SPDX-License-Identifier: GPL-3.0-or-later
#include "EnterKeyBlocker.h"

#include <QDialog>
#include <QKeyEvent>

EnterKeyBlocker::EnterKeyBlocker(QDialog &dialog)
    : QObject(&dialog)
{
    dialog.installEventFilter(this);
}

bool EnterKeyBlocker::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && !(key->modifiers() & ~Qt::KeypadModifier)) {
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
