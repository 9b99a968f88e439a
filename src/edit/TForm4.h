// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HtmlDocumentDialogs.h"
#include "ViewerCode.h"

#include <QDialog>
#include <QKeySequence>
#include <QList>
#include <QPointer>

class CommandKeyFilter;
class HeadCodePane;
class HtmlDocumentEditor;
class HtmlDocumentSession;
class PreviewView;
class QAction;
class QLabel;
class QLayout;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTabWidget;
class QToolBar;
struct TagCommand;

// The internal HTML editor: one page in a coloured editor, started from a template that carries
// the viewer's code, with file commands, a browser preview, tag navigation and buttons that
// insert the code at the caret. Its document's files and questions are its session's.
class TForm4 : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm4)

public:
    static constexpr int codeViewTab = 0;
    static constexpr int previewTab = 1;

    explicit TForm4(QWidget *parent = nullptr);
    ~TForm4() override;

    // The code the next showing takes in: the head code and body attribute start the new
    // document and fill the fields beside it, and the modern code is there to insert.
    void setViewerCode(const ViewerCode &code) { m_code = code; }
    // Opens modally over window, the code viewer that holds code.
    int execOver(QWidget &window, const ViewerCode &code);

    // Commands.
    void newDocument();
    // Asks for a page and opens it (HtmlDocumentSession::open()); the window goes on answering
    // while the page is read, with its document commands off.
    void openFile();
    bool saveAs();
    void navigate(const TagCommand &command);
    void insertHeadCode();
    void insertBodyAttribute();
    // The viewer's modern code, at the caret.
    void insertModernCode();

    HtmlDocumentSession &session() { return *m_session; }
    // The questions as this window asks them, which the session asks unless told otherwise.
    HtmlDocumentDialogs &dialogs() { return m_dialogs; }
    HtmlDocumentEditor &editor() { return *m_editor; }
    HeadCodePane &headCodePane() { return *m_headPane; }
    QLineEdit &bodyAttributeField() { return *m_bodyField; }
    QTabWidget &tabs() { return *m_tabs; }
    PreviewView &previewView() { return *m_preview; }
    QMenuBar &menuBar() { return *m_menuBar; }
    QToolBar &toolBar() { return *m_toolBar; }
    QList<QPushButton *> navigationButtons() const;
    QPushButton &insertHeadButton() { return *m_insertHeadButton; }
    QPushButton &insertBodyButton() { return *m_insertBodyButton; }
    QPushButton &insertModernButton() { return *m_insertModernButton; }
    QPushButton &closeButton() { return *m_closeButton; }
    QLabel &leaveDocumentHint() { return *m_leaveHint; }

public Q_SLOTS:
    void done(int result) override;
    void setVisible(bool visible) override;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Commands that would edit, save or replace the document are off while a page is read.
    void updateLoadingState();
    QAction *createCommand(const QString &icon, const QString &text, const QString &hint,
        const QKeySequence &shortcut);
    void buildCommands();
    void buildMenus();
    void buildToolBar();
    void setNaturalTabOrder();
    // The code column as wide as its captions and buttons need.
    void fitCodeColumn();
    void startNewDocument();
    void updateCaption();
    void tabChanged(int index);
    void setNavigationEnabled(bool enabled);
    void setInsertEnabled(bool enabled);
    // Puts code at the caret, in place of the selection, unless a page is being read.
    void insertAtCaret(const QString &code);

    ViewerCode m_code;
    // The window this one opens over, when it shows.
    QPointer<QWidget> m_over;
    HtmlDocumentDialogs m_dialogs;

    QMenuBar *m_menuBar;
    QToolBar *m_toolBar;
    // The commands shared by the menus and the toolbar.
    QAction *m_newAction = nullptr;
    QAction *m_openAction = nullptr;
    QAction *m_saveAction = nullptr;
    QAction *m_cutAction = nullptr;
    QAction *m_copyAction = nullptr;
    QAction *m_pasteAction = nullptr;
    // Cut, copy, paste, undo and redo: their keys reach the document editor whatever has focus.
    QList<QAction *> m_editActions;
    CommandKeyFilter *m_editKeys = nullptr;
    // The Find menu's commands.
    QList<QAction *> m_findActions;
    QTabWidget *m_tabs;
    HtmlDocumentEditor *m_editor;
    HtmlDocumentSession *m_session;
    PreviewView *m_preview;
    HeadCodePane *m_headPane;
    QLineEdit *m_bodyField;
    QPushButton *m_goToHeadButton;
    QPushButton *m_goBeforeHeadEndButton;
    QPushButton *m_goInsideBodyButton;
    QPushButton *m_insertHeadButton;
    QPushButton *m_insertBodyButton;
    QPushButton *m_closeButton;
    QPushButton *m_insertModernButton;
    QWidget *m_codeColumn = nullptr;
    QLabel *m_headCaption = nullptr;
    QLabel *m_bodyCaption = nullptr;
    // The arrows with the "Insert ..." buttons.
    QList<QLayout *> m_insertRows;
    // Shown while the document has the focus: how the keyboard leaves it.
    QLabel *m_leaveHint;
};
