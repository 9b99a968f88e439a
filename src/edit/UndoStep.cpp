// SPDX-License-Identifier: GPL-3.0-or-later
#include "UndoStep.h"

#include <Qsci/qsciscintilla.h>

UndoStep::UndoStep(QsciScintilla &editor)
    : m_editor(editor)
{
    m_editor.beginUndoAction();
}

UndoStep::~UndoStep()
{
    m_editor.endUndoAction();
}
