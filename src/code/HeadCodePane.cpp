#include "HeadCodePane.h"

#include "LineText.h"

#include <QFontDatabase>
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
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    lines.append(text.mid(start));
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
