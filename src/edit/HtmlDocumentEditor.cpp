#include "HtmlDocumentEditor.h"

#include <QFontDatabase>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexerhtml.h>

using namespace Qt::StringLiterals;

HtmlDocumentEditor::HtmlDocumentEditor(QWidget *parent)
    : QsciScintilla(parent)
{
    setUtf8(true);
    auto *lexer = new QsciLexerHTML(this);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    lexer->setDefaultFont(fixed);
    lexer->setFont(fixed, -1);
    setLexer(lexer);

    setMarginType(0, NumberMargin);
    setMarginLineNumbers(0, true);
    setMarginWidth(0, u"00000"_s);
    setMarginWidth(1, 0);
    setEolMode(EolWindows);
    // The horizontal scroll bar follows the longest line instead of a fixed width.
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);

    // Ctrl+A belongs to the window's Redo command.
    const int ctrlA = QKeyCombination(Qt::CTRL, Qt::Key_A).toCombined();
    if (QsciCommand *selectAll = standardCommands()->find(QsciCommand::SelectAll)) {
        if (selectAll->key() == ctrlA)
            selectAll->setKey(0);
        if (selectAll->alternateKey() == ctrlA)
            selectAll->setAlternateKey(0);
    }
}

QString HtmlDocumentEditor::documentText() const
{
    const auto length = SendScintilla(SCI_GETLENGTH);
    const auto *bytes = reinterpret_cast<const char *>(SendScintilla(SCI_GETCHARACTERPOINTER));
    return QString::fromUtf8(bytes, length);
}

void HtmlDocumentEditor::loadDocument(const QString &text, QStringView lineBreak)
{
    const bool readOnly = isReadOnly();
    setReadOnly(false);
    const QByteArray bytes = text.toUtf8();
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()), bytes.constData());
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    setReadOnly(readOnly);

    if (lineBreak == u"\n")
        setEolMode(EolUnix);
    else if (lineBreak == u"\r")
        setEolMode(EolMac);
    else
        setEolMode(EolWindows);
    setCursorPosition(0, 0);
}

int HtmlDocumentEditor::bytePosition(qsizetype textOffset) const
{
    return int(QStringView(documentText()).left(textOffset).toUtf8().size());
}

void HtmlDocumentEditor::selectTextRange(qsizetype start, qsizetype end)
{
    SendScintilla(SCI_SETSEL, bytePosition(start), static_cast<long>(bytePosition(end)));
}

void HtmlDocumentEditor::mousePressEvent(QMouseEvent *event)
{
    Q_EMIT clicked();
    QsciScintilla::mousePressEvent(event);
}
