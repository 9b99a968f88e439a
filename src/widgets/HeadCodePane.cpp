// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeadCodePane.h"

#include "DesktopColors.h"
#include "LineText.h"
#include "PaneKeys.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <Qsci/qscilexerjavascript.h>

using namespace Qt::StringLiterals;

HeadCodePane::HeadCodePane(QWidget *parent)
    : QsciScintilla(parent)
{
    auto *lexer = new QsciLexerJavaScript(this);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    lexer->setDefaultFont(fixed);
    lexer->setFont(fixed, -1);
    lexer->setDefaultPaper(Qt::white);
    lexer->setPaper(Qt::white, -1);
    lexer->setColor(QColor(0x00, 0x00, 0x80), QsciLexerJavaScript::Identifier);
    setLexer(lexer);
    DesktopColors::followInCode(*this);
    for (int margin = 0; margin < margins(); ++margin)
        setMarginWidth(margin, 0);
    setUtf8(true);
    setEolMode(EolWindows);
    setWrapMode(WrapNone);
    // The horizontal scroll bar follows the longest line instead of a fixed width.
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
}

QStringList HeadCodePane::splitPaneText(const QString &text)
{
    // The editor shows a line after a final line break, and an empty text as one empty line.
    QStringList lines = LineText::split(text);
    if (text.isEmpty() || text.endsWith(u'\r') || text.endsWith(u'\n'))
        lines.append(QString());
    return lines;
}

QStringList HeadCodePane::paneLines() const
{
    return splitPaneText(text());
}

QString HeadCodePane::linesText() const
{
    return LineText::join(paneLines());
}

void HeadCodePane::setPaneLines(const QStringList &lines)
{
    setText(lines.join(LineText::lineBreak));
}

void HeadCodePane::keyPressEvent(QKeyEvent *event)
{
    const bool plainTab = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab);
    if (m_tabMovesFocus && plainTab) {
        const bool back
            = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        QWidget::focusNextPrevChild(!back);
        event->accept();
        return;
    }
    if (PaneKeys::leaveOnKey(
            *this, *event, [this](bool next) { QWidget::focusNextPrevChild(next); }))
        return;
    QsciScintilla::keyPressEvent(event);
}
