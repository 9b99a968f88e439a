// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

class QsciScintilla;

// One step of undo in an editor for as long as it lives: what is done to the editor meanwhile
// is undone at once.
class UndoStep
{
    Q_DISABLE_COPY_MOVE(UndoStep)

public:
    explicit UndoStep(QsciScintilla &editor);
    ~UndoStep();

private:
    QsciScintilla &m_editor;
};
