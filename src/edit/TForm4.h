#pragma once

#include "HtmlDocumentFile.h"
#include "ViewerCode.h"

#include <functional>
#include <QDialog>
#include <QFileDialog>
#include <QKeySequence>
#include <QList>
#include <QMessageBox>
#include <QPointer>

class HeadCodePane;
class HtmlDocumentEditor;
class PreviewView;
class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTabWidget;
class QToolBar;
struct TagCommand;

// The internal HTML editor: one page in a coloured editor, started from a template that carries
// the viewer's code, with file commands, a browser preview, tag navigation and buttons that
// insert the code at the caret.
class TForm4 : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm4)

public:
    // Runs a file dialog and returns the chosen file, or an empty string when cancelled.
    using FileDialogRunner = std::function<QString(QFileDialog &dialog)>;
    // Asks what to do with unsaved edits: Save, Discard or Cancel.
    using UnsavedChangesPrompt = std::function<QMessageBox::StandardButton()>;
    // Asks whether to create a file that does not exist yet, or to replace one at the preview
    // file's place that this program did not write; true to go on.
    using CreateFilePrompt = std::function<bool(const QString &path)>;
    // Reads and decodes a page for openFile(); runs away from the window's thread.
    using FileReader = std::function<HtmlDocumentFile::Contents(const QString &path)>;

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
    // Asks for a page and opens it. The page is read away from the window's thread while the
    // window goes on answering; openFile() returns once the page is in the editor, or when
    // the reading was given up (Cancel, the window closed, another page opened).
    void openFile();
    bool saveAs();
    void navigate(const TagCommand &command);
    void insertHeadCode();
    void insertBodyAttribute();
    // The viewer's modern code, at the caret.
    void insertModernCode();

    // The two dialogs as openFile() and saveAs() run them.
    QFileDialog *createOpenDialog();
    QFileDialog *createSaveDialog();
    void setFileDialogRunner(FileDialogRunner runner) { m_runFileDialog = std::move(runner); }
    void setUnsavedChangesPrompt(UnsavedChangesPrompt prompt) { m_prompt = std::move(prompt); }
    void setCreateFilePrompt(CreateFilePrompt prompt) { m_confirmCreate = std::move(prompt); }
    void setReplaceForeignPrompt(CreateFilePrompt prompt)
    {
        m_confirmReplaceForeign = std::move(prompt);
    }
    void setFileReader(FileReader reader) { m_readFile = std::move(reader); }

    // True while openFile() reads a page. The document is then as it was before, and can
    // be neither edited nor saved. A busy indication over the window (a QProgressDialog with
    // Cancel) comes up once the reading has taken loadProgressDelayMs, or at once for a page
    // the editor itself takes a while to show.
    bool isLoading() const { return m_loading != nullptr; }
    static constexpr int loadProgressDelayMs = 500;

    // True when the document differs from what it was when created, opened or last saved.
    bool isDocumentModified() const;
    // Asks about unsaved edits when there are some; false when the author cancelled.
    bool maybeSave();
    // The question Save As asks before it creates a new file; true when the author agrees.
    bool confirmCreate(const QString &path);
    // The question the Preview tab asks before it replaces a file of the preview file's name
    // that this program did not write; true when the author agrees.
    bool confirmReplaceForeign(const QString &path);

    HtmlDocumentEditor &editor() { return *m_editor; }
    HeadCodePane &headCodePane() { return *m_headPane; }
    QLineEdit &bodyAttributeField() { return *m_bodyField; }
    QTabWidget &tabs() { return *m_tabs; }
    PreviewView &previewView() { return *m_preview; }
    HtmlDocumentFile &documentFile() { return m_file; }
    QMenuBar &menuBar() { return *m_menuBar; }
    QToolBar &toolBar() { return *m_toolBar; }
    QList<QPushButton *> navigationButtons() const;
    QPushButton &insertHeadButton() { return *m_insertHeadButton; }
    QPushButton &insertBodyButton() { return *m_insertBodyButton; }
    QPushButton &insertModernButton() { return *m_insertModernButton; }
    QPushButton &closeButton() { return *m_closeButton; }

    static QString previewFileName();

public Q_SLOTS:
    void done(int result) override;
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Loading;

    // Reads the page at path and puts it in the editor (see openFile()).
    void loadFile(const QString &path);
    // Gives up the page being read, if any; the document stays as it is.
    void abandonLoading();
    // Commands that would edit, save or replace the document are off while a page is read.
    void updateLoadingState();
    // Shows the loading indication now and lets it reach the screen; false when the reading was
    // given up meanwhile.
    bool showLoadProgressNow(Loading &loading);
    QFileDialog *createFileDialog(
        const QString &caption, QFileDialog::AcceptMode acceptMode, QFileDialog::FileMode fileMode);
    QAction *createCommand(const QString &icon, const QString &text, const QString &hint,
        const QKeySequence &shortcut, const std::function<void()> &run);
    void buildCommands();
    void buildMenus();
    void buildToolBar();
    void setNaturalTabOrder();
    void startNewDocument();
    void setDocumentText(const QString &text, QStringView lineBreak);
    // Asks whether text, which the page's encoding cannot hold, is to be saved as UTF-8.
    bool askToSaveAsUtf8(const QString &text);
    void updateCaption();
    void tabChanged(int index);
    void showPreview();
    void setNavigationEnabled(bool enabled);
    void setInsertEnabled(bool enabled);
    // Puts code at the caret, in place of the selection, unless a page is being read.
    void insertAtCaret(const QString &code);
    void showPlainMessage(const QString &message);
    void showFileError(const QString &what, const QString &path);

    ViewerCode m_code;
    // The window this one opens over, when that shows.
    QPointer<QWidget> m_over;
    HtmlDocumentFile m_file;
    QString m_savedText;
    FileDialogRunner m_runFileDialog;
    UnsavedChangesPrompt m_prompt;
    CreateFilePrompt m_confirmCreate;
    CreateFilePrompt m_confirmReplaceForeign;
    FileReader m_readFile;
    // The page openFile() is reading, or null.
    Loading *m_loading = nullptr;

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
    // The Find menu's commands.
    QList<QAction *> m_findActions;
    QTabWidget *m_tabs;
    HtmlDocumentEditor *m_editor;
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
};
