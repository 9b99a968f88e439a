// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HtmlDocumentText.h"

#include <Qsci/qsciscintilla.h>

// The editor's document pane: HTML with embedded JavaScript colouring, line numbers and a
// fixed-pitch font. Its text goes in and out unchanged, line breaks and all, so that an opened
// file can be written back exactly as it came. Tab inserts a tab; Ctrl+Tab and Escape leave the
// pane. Ctrl+Shift+0..9 sets or clears bookmark N on the caret line (marked in the margin),
// Ctrl+0..9 goes to it. The line-number gutter widens as the line count grows. It is the text
// the editor's document session works on.
class HtmlDocumentEditor : public QsciScintilla, public HtmlDocumentText
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HtmlDocumentEditor)

public:
    explicit HtmlDocumentEditor(QWidget *parent = nullptr);

    // The whole text exactly as the editor holds it (QsciScintilla::text() stops at a NUL).
    QString documentText() const override;
    // Replaces the document; the undo history starts afresh and the caret goes to the start.
    // New lines typed later use lineBreak.
    void loadDocument(const QString &text, QStringView lineBreak);
    // The same with the text as UTF-8, which the editor holds: a large page's text can be
    // encoded away from the window's thread.
    void loadDocument(QByteArrayView utf8, QStringView lineBreak) override;
    // The editor's own modified flag, which an undo back to the saved text does not clear.
    bool hasEdits() const override { return isModified(); }
    void markSaved() override { setModified(false); }

    // Selects from one text offset of documentText() to another.
    void selectTextRange(qsizetype start, qsizetype end);

    // Makes the document text, which differs from it in a few characters, as one step of undo;
    // the caret and the view stay where they were.
    void replaceDocumentText(const QString &text) override;
    // Puts text in place of the selection, or at the caret, as one step of undo.
    void replaceSelection(const QString &text);
    // Puts the caret at the start of the line on which searched is first found (TagSearch), or
    // of the first line when it is missing; false then. A found text is replaced by itself, so
    // that the move is one step of undo.
    bool goToTag(QStringView searched);

    static constexpr int bookmarkCount = 10;
    // Bookmark N on the caret line: set it there (moving it from any other line) or clear it.
    void toggleBookmark(int number);
    // Puts the caret at the start of bookmark N's line; false when N is not set.
    bool goToBookmark(int number);
    // The line of bookmark N, or -1.
    int bookmarkLine(int number) const;
    // The digits the line-number gutter has room for.
    int lineNumberDigits() const { return m_lineNumberDigits; }

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int bytePosition(qsizetype textOffset) const;
    void fitLineNumberMargin();

    int m_lineNumberDigits = 0;
};
