#pragma once

#include <Qsci/qsciscintilla.h>

// The editor's document pane: HTML with embedded JavaScript colouring, line numbers and a
// fixed-pitch font. Its text goes in and out unchanged, line breaks and all, so that an opened
// file can be written back exactly as it came.
class HtmlDocumentEditor : public QsciScintilla
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HtmlDocumentEditor)

public:
    explicit HtmlDocumentEditor(QWidget *parent = nullptr);

    // The whole text exactly as the editor holds it (QsciScintilla::text() stops at a NUL).
    QString documentText() const;
    // Replaces the document; the undo history starts afresh and the caret goes to the start.
    // New lines typed later use lineBreak.
    void loadDocument(const QString &text, QStringView lineBreak);

    // Selects from one text offset of documentText() to another.
    void selectTextRange(qsizetype start, qsizetype end);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    int bytePosition(qsizetype textOffset) const;
};
