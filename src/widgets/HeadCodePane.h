// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qsci/qsciscintilla.h>
#include <QStringList>

// The head code pane of the viewer and the editor: JavaScript colouring with identifiers in
// navy, a fixed-pitch font on white, no gutter. Tab inserts a tab; Ctrl+Tab and Escape leave.
// A pane that is there to read and copy from lets Tab and Shift+Tab move on as well.
class HeadCodePane : public QsciScintilla
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HeadCodePane)

public:
    explicit HeadCodePane(QWidget *parent = nullptr);

    // The pane's lines as the editor shows them, without their line breaks. An empty pane is
    // one empty line.
    QStringList paneLines() const;
    // The pane's lines each followed by CR LF.
    QString linesText() const;

    // Shows the lines one below the other, with no line break after the last.
    void setPaneLines(const QStringList &lines);

    // The lines an editor shows for text: after a final line break comes one more, empty line.
    static QStringList splitPaneText(const QString &text);

    // Tab and Shift+Tab move the focus instead of typing a tab.
    void setTabMovesFocus(bool moves) { m_tabMovesFocus = moves; }
    bool tabMovesFocus() const { return m_tabMovesFocus; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_tabMovesFocus = false;
};
