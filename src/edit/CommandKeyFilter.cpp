// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandKeyFilter.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

namespace {

// A field with its own clipboard and undo.
bool editsText(const QWidget &widget)
{
    return widget.inherits("QLineEdit") || widget.inherits("QAbstractSpinBox")
        || widget.inherits("QsciScintillaBase") || widget.inherits("QTextEdit")
        || widget.inherits("QPlainTextEdit");
}

} // namespace

CommandKeyFilter::CommandKeyFilter(
    QWidget &window, QWidget &target, const QList<QAction *> &commands)
    : QObject(&window)
    , m_window(window)
    , m_target(target)
    , m_commands(commands)
{ }

bool CommandKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != &m_window)
        return QObject::eventFilter(watched, event);
    if (widget != &m_target && editsText(*widget))
        return QObject::eventFilter(watched, event);
    const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
    for (const QAction *action : std::as_const(m_commands)) {
        if (action->shortcut() == pressed) {
            // Refused: the key goes on as a shortcut, to the command.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
