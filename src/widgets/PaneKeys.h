// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QKeyEvent;
class QsciScintilla;

// The keys by which the keyboard leaves a code pane. Tab belongs to the code and inserts a tab;
// Ctrl+Tab and Ctrl+Shift+Tab move to the next or previous control, and Escape (with no list
// or tip open in the pane) goes on to the window, which closes a dialog.
namespace PaneKeys {

enum class Action { None, FocusNext, FocusPrevious, PassOn };

Action actionFor(const QsciScintilla &pane, const QKeyEvent &event);

// Acts on a key that leaves the pane, moving the focus through moveFocus (true: to the next
// control); true when the key was taken.
bool leaveOnKey(
    const QsciScintilla &pane, QKeyEvent &event, const std::function<void(bool)> &moveFocus);

} // namespace PaneKeys
