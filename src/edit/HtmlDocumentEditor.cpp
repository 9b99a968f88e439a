// SPDX-License-Identifier: GPL-3.0-or-later
#include "HtmlDocumentEditor.h"

#include "DesktopColors.h"
#include "PageEncoding.h"
#include "PaneKeys.h"
#include "TagSearch.h"
#include "UndoStep.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexerhtml.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int lineNumberMargin = 0;
constexpr int bookmarkMargin = 1;
// The narrowest gutter keeps room for five digits, as it always had.
constexpr int minimumLineNumberDigits = 5;
// Pieces of text measured once and kept (Scintilla keeps 1024): enough for the tags and
// attributes of a large page.
constexpr unsigned long positionCacheSize = 16384;

// The bookmark number of Ctrl(+Shift)+digit, or -1. With Shift held, a keyboard reports the
// shifted sign of the digit key; these are the signs of the common layouts' digit row.
int bookmarkNumber(const QKeyEvent &event)
{
    const int key = event.key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key - Qt::Key_0;
    if (!(event.modifiers() & Qt::ShiftModifier))
        return -1;
    static const QString shiftedDigits = u")!@#$%^&*("_s;
    const QString text = QString(QChar(key));
    const qsizetype index = key < 0x80 ? shiftedDigits.indexOf(text) : -1;
    return int(index);
}

} // namespace

HtmlDocumentEditor::HtmlDocumentEditor(QWidget *parent)
    : QsciScintilla(parent)
{
    setUtf8(true);
    // A page's stray bytes (not UTF-8 in a UTF-8 page) show as their value, "xE9", as Scintilla
    // shows invalid bytes, not as private-use characters no font has.
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const QByteArray character
            = QString(QChar(PageEncoding::strayByteCharacter(uchar(byte)))).toUtf8();
        const QByteArray shown = 'x' + QByteArray::number(byte, 16).toUpper();
        SendScintilla(SCI_SETREPRESENTATION, character.constData(), shown.constData());
    }
    auto *lexer = new QsciLexerHTML(this);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    lexer->setDefaultFont(fixed);
    lexer->setFont(fixed, -1);
    setLexer(lexer);
    DesktopColors::followInCode(*this);

    setMarginType(lineNumberMargin, NumberMargin);
    setMarginLineNumbers(lineNumberMargin, true);
    fitLineNumberMargin();
    connect(this, &QsciScintilla::linesChanged, this, &HtmlDocumentEditor::fitLineNumberMargin);

    // Bookmarks 0 to 9 show their digit in a narrow margin beside the line numbers.
    setMarginType(bookmarkMargin, SymbolMargin);
    setMarginWidth(bookmarkMargin, u"00"_s);
    int bookmarkMask = 0;
    for (int number = 0; number < bookmarkCount; ++number) {
        markerDefine(char('0' + number), number);
        bookmarkMask |= 1 << number;
    }
    setMarginMarkerMask(bookmarkMargin, bookmarkMask);
    setEolMode(EolWindows);
    // The horizontal scroll bar follows the longest line instead of a fixed width.
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);

    // Large pages and long lines. Scintilla measures every character of a line it lays out,
    // and a line of megabytes (a page written on one line) takes seconds to measure, so:
    // lines are never wrapped; the lines on screen keep their layout from paint to paint, not
    // the caret's line alone; short pieces of text, such as the tags that come again and
    // again, are measured once; and the page is coloured a little at a time while the program
    // is idle, rather than all of it up to the screen at once (loadDocument() colours a new
    // page's first screen itself, so that its lines are laid out once, coloured).
    SendScintilla(SCI_SETWRAPMODE, SC_WRAP_NONE);
    SendScintilla(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
    SendScintilla(SCI_SETPOSITIONCACHE, positionCacheSize);
    SendScintilla(SCI_SETIDLESTYLING, SC_IDLESTYLING_ALL);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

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
    loadDocument(QByteArrayView(text.toUtf8()), lineBreak);
}

void HtmlDocumentEditor::loadDocument(QByteArrayView utf8, QStringView lineBreak)
{
    const bool readOnly = isReadOnly();
    setReadOnly(false);
    // The text goes in without an undo step of its own, which would be a second copy of it.
    SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
    SendScintilla(SCI_CLEARALL);
    markerDeleteAll();
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.data());
    SendScintilla(SCI_SETUNDOCOLLECTION, 1L);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    setReadOnly(readOnly);

    if (lineBreak == u"\n")
        setEolMode(EolUnix);
    else if (lineBreak == u"\r")
        setEolMode(EolMac);
    else
        setEolMode(EolWindows);
    // The caret at the start and the view at the top left, without scrolling to the caret:
    // that would lay out the first line at once, before it is coloured, and a line of megabytes
    // takes seconds to lay out. The first paint lays it out, coloured.
    SendScintilla(SCI_SETEMPTYSELECTION, 0L);
    SendScintilla(SCI_SETFIRSTVISIBLELINE, 0L);
    SendScintilla(SCI_SETXOFFSET, 0L);
    // The scroll width starts afresh from the new page's lines.
    SendScintilla(SCI_SETSCROLLWIDTH, 1L);
    // The first screen coloured now: laid out before that, a long line would be laid out
    // twice, uncoloured and coloured.
    const long screenLines = SendScintilla(SCI_LINESONSCREEN) + 1;
    const long screenEnd = screenLines < SendScintilla(SCI_GETLINECOUNT)
        ? SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(screenLines))
        : SendScintilla(SCI_GETLENGTH);
    SendScintilla(SCI_COLOURISE, 0UL, screenEnd);
}

int HtmlDocumentEditor::bytePosition(qsizetype textOffset) const
{
    return int(QStringView(documentText()).left(textOffset).toUtf8().size());
}

void HtmlDocumentEditor::selectTextRange(qsizetype start, qsizetype end)
{
    SendScintilla(SCI_SETSEL, bytePosition(start), static_cast<long>(bytePosition(end)));
}

void HtmlDocumentEditor::replaceDocumentText(const QString &text)
{
    const QString current = documentText();
    if (current == text)
        return;
    // Only the changed middle is replaced, so the caret stays put.
    qsizetype head = 0;
    while (head < current.size() && head < text.size() && current[head] == text[head])
        ++head;
    qsizetype tail = 0;
    while (tail < current.size() - head && tail < text.size() - head
        && current[current.size() - 1 - tail] == text[text.size() - 1 - tail])
        ++tail;
    int line = 0;
    int index = 0;
    getCursorPosition(&line, &index);
    const int firstLine = firstVisibleLine();
    const long xOffset = SendScintilla(SCI_GETXOFFSET);
    {
        const UndoStep step(*this);
        selectTextRange(head, current.size() - tail);
        replaceSelectedText(text.sliced(head, text.size() - head - tail));
    }
    setCursorPosition(line, index);
    setFirstVisibleLine(firstLine);
    SendScintilla(SCI_SETXOFFSET, xOffset);
}

void HtmlDocumentEditor::replaceSelection(const QString &text)
{
    const UndoStep step(*this);
    replaceSelectedText(text);
}

bool HtmlDocumentEditor::goToTag(QStringView searched)
{
    setCursorPosition(0, 0);
    const TagMatch match = TagSearch::find(documentText(), searched);
    if (match.found) {
        // Going through the editor's own replace makes the move one step of undo.
        const UndoStep step(*this);
        selectTextRange(match.start, match.end);
        replaceSelectedText(selectedText());
    }
    setCursorPosition(TagSearch::caretLine(match), 0);
    return match.found;
}

void HtmlDocumentEditor::mousePressEvent(QMouseEvent *event)
{
    Q_EMIT clicked();
    QsciScintilla::mousePressEvent(event);
}

void HtmlDocumentEditor::fitLineNumberMargin()
{
    const int digits = qMax(minimumLineNumberDigits, int(QString::number(lines()).size()) + 1);
    if (digits == m_lineNumberDigits)
        return;
    m_lineNumberDigits = digits;
    setMarginWidth(lineNumberMargin, QString(digits, u'0'));
}

int HtmlDocumentEditor::bookmarkLine(int number) const
{
    if (number < 0 || number >= bookmarkCount)
        return -1;
    return markerFindNext(0, 1U << number);
}

void HtmlDocumentEditor::toggleBookmark(int number)
{
    if (number < 0 || number >= bookmarkCount)
        return;
    int line = 0;
    int index = 0;
    getCursorPosition(&line, &index);
    const bool here = markersAtLine(line) & (1 << number);
    markerDeleteAll(number);
    if (!here)
        markerAdd(line, number);
}

bool HtmlDocumentEditor::goToBookmark(int number)
{
    const int line = bookmarkLine(number);
    if (line < 0)
        return false;
    setCursorPosition(line, 0);
    ensureLineVisible(line);
    return true;
}

void HtmlDocumentEditor::keyPressEvent(QKeyEvent *event)
{
    if (PaneKeys::leaveOnKey(
            *this, *event, [this](bool next) { QWidget::focusNextPrevChild(next); }))
        return;
    const Qt::KeyboardModifiers modifiers
        = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (modifiers & Qt::ControlModifier && !(modifiers & Qt::AltModifier)) {
        const int number = bookmarkNumber(*event);
        if (number >= 0) {
            if (modifiers & Qt::ShiftModifier)
                toggleBookmark(number);
            else
                goToBookmark(number);
            event->accept();
            return;
        }
    }
    QsciScintilla::keyPressEvent(event);
}
