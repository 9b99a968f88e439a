// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaneKeys.h"

#include <QKeyEvent>
#include <Qsci/qsciscintilla.h>

namespace PaneKeys {

Action actionFor(const QsciScintilla &pane, const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers
        = event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool control = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    switch (event.key()) {
    case Qt::Key_Tab:
        if (control && !(modifiers & Qt::AltModifier))
            return shift ? Action::FocusPrevious : Action::FocusNext;
        return Action::None;
    case Qt::Key_Backtab:
        if (control && !(modifiers & Qt::AltModifier))
            return Action::FocusPrevious;
        return Action::None;
    case Qt::Key_Escape:
        if (modifiers == Qt::NoModifier && !pane.isListActive() && !pane.isCallTipActive())
            return Action::PassOn;
        return Action::None;
    default:
        return Action::None;
    }
}

bool leaveOnKey(
    const QsciScintilla &pane, QKeyEvent &event, const std::function<void(bool)> &moveFocus)
{
    switch (actionFor(pane, event)) {
    case Action::FocusNext:
        moveFocus(true);
        event.accept();
        return true;
    case Action::FocusPrevious:
        moveFocus(false);
        event.accept();
        return true;
    case Action::PassOn:
        event.ignore();
        return true;
    case Action::None:
        break;
    }
    return false;
}

} // namespace PaneKeys
