// SPDX-License-Identifier: GPL-3.0-or-later
#include "../code/GeneratorFixture.h"
#include "AccessibilityTree.h"
#include "EncodingFiles.h"
#include "HeadCodePane.h"
#include "HintText.h"
#include "HtmlDocumentEditor.h"
#include "HtmlDocumentSession.h"
#include "HtmlPageReader.h"
#include "LineText.h"
#include "ModernScrollbarCode.h"
#include "PreviewView.h"
#include "RoundTripFiles.h"
#include "TagSearch.h"
#include "TestFiles.h"
#include "TForm3.h"
#include "TForm4.h"
#include "WebViewRetirement.h"

#include <optional>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <Qsci/qscilexerhtml.h>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTextDocumentFragment>
#include <QThreadPool>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QWebEnginePage>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

// Drives the editor window through its widgets, menus, keys and real files, and compares text,
// saved bytes, captions and questions. EditorFixture generates code in one mode, shows the viewer,
// hands the viewer's code to the editor and holds the answers that ScriptedDialogs gives to the
// session. Message boxes that stay real block the test in an event loop of their own, so
// MessageBoxAnswerer answers them from a timer. For slow loading, HeldReader stalls the read and
// ProgressWatch acts once the indication is up. The current folder and the application font belong
// to the whole process, so tests that change them put them back.
Q_DECLARE_METATYPE(Mode)
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

namespace {

// Answers every message box that comes up while it lives, and keeps their texts.
class MessageBoxAnswerer : public QObject
{
public:
    // The default suits boxes that only tell something. One answerer gives the same answer to each
    // box it meets, so a test that needs two different answers makes two, one after the other in
    // separate scopes.
    explicit MessageBoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok)
        : m_answer(answer)
    {
        // A modal box runs an event loop inside the call that raised it, and that loop still
        // delivers timeouts. This is how poll() gets to the box while the test itself is blocked.
        connect(&m_timer, &QTimer::timeout, this, &MessageBoxAnswerer::poll);
        // The timer repeats every 10 ms, so several boxes in a row are answered without any
        // further setup.
        m_timer.start(10);
    }

    // The four lists grow together, one entry per box, so the same index in each describes the
    // same box. An empty list after an action means that no box came up.
    QStringList texts;
    QStringList titles;
    QList<QMessageBox::StandardButtons> buttons;
    QList<QMessageBox::Icon> icons;

private:
    // Runs on each timeout, mostly with nothing to do. When a message box is on top it is first
    // noted and then closed, which lets the blocked call go on.
    void poll()
    {
        // The cast gives null for modal windows of another kind, so a file dialog or a loading
        // indication is left alone.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Everything is read before the click below: the click ends the box's event loop, and the
        // code that raised the box may then destroy it.
        texts.append(box->text());
        titles.append(box->windowTitle());
        buttons.append(box->standardButtons());
        icons.append(box->icon());
        // button() gives null when the box lacks the chosen button. An answerer left at Ok that
        // meets a box with just Yes and No therefore rejects it, and the test goes on instead of
        // hanging.
        if (QAbstractButton *button = box->button(m_answer))
            button->click();
        else
            box->reject();
    }

    QMessageBox::StandardButton m_answer;
    // A member, so the polling ends with the answerer's scope, and a box that comes up later is
    // not answered by it.
    QTimer m_timer;
};

// The viewer's code as the editor takes it in when the viewer opens it.
ViewerCode codeOf(TForm3 &viewer)
{
    // The braces fill ViewerCode by position, so the order here has to follow it: head lines, body
    // attribute, modern code.
    return { viewer.headCodePane().paneLines(), viewer.bodyAttributeText(),
        viewer.modernCodeText() };
}

// Declared ahead because the two classes need each other: the dialogs keep a reference to the
// fixture, and the fixture has the dialogs as a member. The methods that read the fixture's
// answers are therefore defined below both classes.
class EditorFixture;

// The editor window's own questions, answered from its fixture's script: the file dialogs, the
// question about unsaved edits, and the create and foreign-file questions unless a test leaves
// them to the real message boxes. The UTF-8 question comes in its real message box.
class ScriptedDialogs : public HtmlDocumentDialogs
{
public:
    ScriptedDialogs(TForm4 &editor, EditorFixture &script)
        : HtmlDocumentDialogs(editor)
        , m_script(script)
    {
        // From here on the session asks this object. It happens in the constructor, so a fixture
        // is scripted before its editor is first shown.
        editor.session().setPrompts(*this);
    }

    UnsavedChoice askUnsavedChanges() override;
    bool confirmCreate(const QString &path) override;
    bool confirmReplaceForeign(const QString &path) override;

protected:
    // Replaces just the running of a file dialog. The dialog arrives already made, so its accept
    // mode still tells Open from Save As.
    QString runFileDialog(QFileDialog &dialog) override;

private:
    // Only kept here, not read: the fixture constructs this object before its own answers, which
    // do not exist yet while the constructor runs.
    EditorFixture &m_script;
};

// A viewer and an editor window, both shown, with the editor's questions answered from the members
// below. A test sets the answers, runs a command and then looks at the counters and lists. Members
// are built in the order they are declared, and that order is needed: the generators before the
// viewer built on their document, the editor before the dialogs that attach to it.
class EditorFixture
{
public:
    explicit EditorFixture(Mode mode = Mode::Standard3D)
    {
        // The order counts: the code is generated, then the viewer is shown, and only then does
        // showEditor() take the code from the viewer.
        generators.generate(mode);
        viewer.show();
        showEditor();
    }

    // The editor's preview goes as the engine expects: hidden and its page let go first.
    ~EditorFixture() { WebViewRetirement::settle({ &editor, &viewer }); }

    // Shows the editor with the viewer's code as it is now.
    void showEditor()
    {
        // Comes before show(), because showing the hidden editor starts a new document from the
        // code it holds at that moment. While the editor is already open, a test hides it first to
        // get a new document.
        editor.setViewerCode(codeOf(viewer));
        editor.show();
    }
    // The whole document with its line breaks as they stand, so a comparison also catches a break
    // that changed between CR LF, LF and CR.
    QString text() { return editor.editor().documentText(); }
    QStringList lines() { return LineText::split(text()); }
    // The number of lines the editor itself shows.
    int editorLines() { return editor.editor().lines(); }
    // Only builds the name, inside the generators' folder; nothing is created there, so a test
    // writes the file itself when it needs one.
    QString path(const QString &name) const { return generators.folder.filePath(name); }

    // First among the members, so it is destroyed last, after the viewer that refers to its
    // document.
    GeneratorFixture generators;
    TForm3 viewer { generators.document };
    TForm4 editor;
    ScriptedDialogs script { editor, *this };
    // Paths for the coming file dialogs, taken from the front, one per dialog. With { source,
    // copy, source } the first dialog gets source, the second copy and the third source again; a
    // fourth finds the list empty and counts as cancelled.
    QStringList chosenFiles;
    // Runs the file dialogs instead of chosenFiles, when set.
    std::function<QString(QFileDialog &dialog)> runDialog;
    // The modes of the dialogs answered from chosenFiles, in order. A dialog handled by runDialog
    // is not noted here.
    QList<QFileDialog::AcceptMode> dialogs;
    // The answer to the question about unsaved edits. Left at Cancel, it keeps the document and
    // the window as they are.
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    // Counts the questions about unsaved edits, whatever the answer was.
    int prompts = 0;
    // The paths the create question named. It stays empty when createAnswer is unset, as the real
    // box is used then.
    QStringList createPrompts;
    // None: asked in the real message box.
    std::optional<bool> createAnswer = true;
    // What else happens while the create question is open.
    std::function<void(const QString &path)> duringCreatePrompt;
    // The paths of files the editor asked about before replacing them. It stays empty when
    // foreignAnswer is unset, as with createPrompts.
    QStringList foreignPrompts;
    // None: asked in the real message box.
    std::optional<bool> foreignAnswer = false;
};

// Counts the question, then turns the fixture's message box button into the session's own kind of
// answer.
HtmlDocumentPrompts::UnsavedChoice ScriptedDialogs::askUnsavedChanges()
{
    ++m_script.prompts;
    switch (m_script.answer) {
    case QMessageBox::Save:
        return UnsavedChoice::Save;
    case QMessageBox::Discard:
        return UnsavedChoice::Discard;
    // Any button other than Save and Discard ends here, so an answer that does not fit this
    // question, such as Yes, keeps the document.
    default:
        return UnsavedChoice::Cancel;
    }
}

// Gives the scripted answer, or raises the real message box when there is none. The path is noted
// before the hook runs, and the hook runs before the answer goes back.
bool ScriptedDialogs::confirmCreate(const QString &path)
{
    if (!m_script.createAnswer)
        return HtmlDocumentDialogs::confirmCreate(path);
    m_script.createPrompts.append(path);
    // Runs between the question and the answer, the moment at which another program could change
    // the file system. What the hook does to the path is therefore in place when the session goes
    // on to write.
    if (m_script.duringCreatePrompt)
        m_script.duringCreatePrompt(path);
    return *m_script.createAnswer;
}

bool ScriptedDialogs::confirmReplaceForeign(const QString &path)
{
    // An unset answer goes to the real box and returns from here, so foreignPrompts is left as it
    // was.
    if (!m_script.foreignAnswer)
        return HtmlDocumentDialogs::confirmReplaceForeign(path);
    m_script.foreignPrompts.append(path);
    return *m_script.foreignAnswer;
}

QString ScriptedDialogs::runFileDialog(QFileDialog &dialog)
{
    // When set, runDialog takes over completely: neither dialogs nor chosenFiles is touched, and
    // the function's return value is the chosen path.
    if (m_script.runDialog)
        return m_script.runDialog(dialog);
    m_script.dialogs.append(dialog.acceptMode());
    // An empty path stands for a cancelled dialog; it is also what an exhausted script gives.
    return m_script.chosenFiles.isEmpty() ? QString() : m_script.chosenFiles.takeFirst();
}

// Finds a menu by the title the user reads. It gives null when no title matches, and actionNamed()
// passes that null on, so a test checks once at the end of the chain.
QMenu *menuNamed(TForm4 &editor, const QString &title)
{
    for (QAction *action : editor.menuBar().actions()) {
        if (AccessibilityTree::shownText(action->text()) == title)
            return action->menu();
    }
    return nullptr;
}

QAction *actionNamed(QMenu *menu, const QString &text)
{
    if (!menu)
        return nullptr;
    for (QAction *action : menu->actions()) {
        // The shown text is compared instead of the raw one, which may also carry the mark for a
        // keyboard mnemonic.
        if (AccessibilityTree::shownText(action->text()) == text)
            return action;
    }
    return nullptr;
}

// A page of about size bytes of tags and words with a few characters beyond ASCII, on one line
// or in short lines.
QByteArray largePage(qsizetype size, bool oneLine)
{
    QByteArray bytes = "<html><head><title>Large</title></head><body>";
    // Leaves room for what goes beyond size: the last paragraph, under 40 bytes, and the closing
    // tags. The appends below then need no second allocation.
    bytes.reserve(size + 100);
    // Stops at the first paragraph that reaches size, so the page is slightly longer than asked
    // for.
    for (int n = 0; bytes.size() < size; ++n) {
        // The number makes each paragraph different, so one that is lost, repeated or moved shows
        // in a comparison. The words hold a character of two UTF-8 bytes and one of three: 12
        // characters in 15 bytes, so counting characters as bytes would go wrong here.
        bytes += "<p id=\"p" + QByteArray::number(n) + "\">caf\xC3\xA9 \xE2\x82\xAC words</p>";
        if (!oneLine)
            bytes += "\r\n";
    }
    // Both kinds of page end in CR LF, so the page on one line has a single break, at its very
    // end.
    return bytes + "</body></html>\r\n";
}

// Reads pages for the editor and holds each until let go (for ten seconds at most), so that a
// test acts while a page is being read.
class HeldReader : public HtmlPageReader
{
public:
    HeldReader() = default;
    ~HeldReader() override
    {
        // Comes first: a read still held would otherwise keep the next line waiting until its ten
        // seconds are over.
        letGo();
        // A read that is still running uses the semaphore below, so the pool has to be finished
        // before the members are destroyed.
        QThreadPool::globalInstance()->waitForDone();
    }

    // Called on a thread of the pool while the window's event loop goes on. It waits for a permit
    // and then reads the real file, so the contents are the same as without the delay.
    HtmlDocumentFile::Contents read(const QString &path) const override
    {
        // The result is ignored on purpose of the time limit: after ten seconds the page is read
        // anyway, so a test that does not let go ends with a failed check instead of hanging.
        m_letGo.tryAcquire(1, 10000);
        return HtmlDocumentFile::read(path);
    }
    // Lets every page go, those read later too.
    void letGo() { m_letGo.release(1000); }

private:
    // Mutable because read() is const yet takes a permit. A semaphore may be used from several
    // threads at once, as it is here by the test and the reading thread.
    mutable QSemaphore m_letGo;
};

// Watches the editor's loading indication come up, and notes how it was; shown runs once it
// is up.
class ProgressWatch : public QObject
{
public:
    // The function is optional. Without one the watch still counts and notes, but does nothing to
    // the dialog.
    explicit ProgressWatch(std::function<void(QProgressDialog &)> shown = {})
        : m_shown(std::move(shown))
    {
        // A filter on the application sees the events of other objects on this thread too, so the
        // dialog is found although the test has no access to it before it is shown.
        qApp->installEventFilter(this);
    }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }

    // Grows with each progress dialog shown; the fields below describe the latest one. Zero means
    // that loading was over before an indication came up.
    int count = 0;
    QString title;
    QString label;
    Qt::WindowModality modality = Qt::NonModal;
    bool busy = false;
    bool cancelButton = false;

protected:
    // Notes a progress dialog at its Show event and puts off the test's action until that event
    // has been handled.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QProgressDialog *>(watched);
        if (event->type() != QEvent::Show || !dialog)
            return false;
        ++count;
        title = dialog->windowTitle();
        label = dialog->labelText();
        modality = dialog->windowModality();
        // A range from 0 to 0 is how Qt shows a busy bar without a percentage.
        busy = dialog->minimum() == 0 && dialog->maximum() == 0;
        // QProgressDialog offers no access to its cancel button, so the button is looked for among
        // the children by its text.
        const auto buttons = dialog->findChildren<QPushButton *>();
        cancelButton = std::any_of(buttons.begin(), buttons.end(),
            [](const QPushButton *button) { return button->text() == u"Cancel"_s; });
        if (m_shown) {
            // Run from the event loop, not from inside the Show event, because the function may
            // close the dialog or delete the whole window. The pointer turns null if the dialog is
            // gone by then, and with this as context the call is dropped if the watch is gone.
            QTimer::singleShot(0, this, [this, shown = QPointer(dialog)] {
                if (shown)
                    m_shown(*shown);
            });
        }
        // The event goes on to its receiver, so watching does not change how the dialog comes up.
        return false;
    }

private:
    std::function<void(QProgressDialog &)> m_shown;
};

// Asks for visible dialogs, not existing ones: a dialog that was closed may still be a child of
// the window for a while.
bool progressShowing(QWidget &window)
{
    const auto dialogs = window.findChildren<QProgressDialog *>();
    return std::any_of(dialogs.begin(), dialogs.end(),
        [](const QProgressDialog *dialog) { return dialog->isVisible(); });
}

// The new document in the Standard3D mode. Five fixed lines come first, the head code pane's lines
// follow, and six fixed lines from the closing head tag end it. A document therefore has 11 lines
// more than the pane: 7 pane lines make the 18 here, and 3 pane lines make 14 in the Fader mode.
const QStringList standard3DDocument {
    u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"_s,
    u"<html>"_s,
    u"<head>"_s,
    u"<title>Untitled Document</title>"_s,
    u"<meta http-equiv=\"Content-Type\" content=\"text/html\">"_s,
    QString(),
    u"   <style>"_s,
    u"       BODY {"_s,
    u"              scrollbar-base-color:808080;"_s,
    u"            }"_s,
    u"    </style>"_s,
    QString(),
    u"</head>"_s,
    QString(),
    u"<body >"_s,
    QString(),
    u"</body>"_s,
    u"</html>"_s,
};

} // namespace

// One slot per behaviour; a slot whose name ends in _data supplies the rows for the slot without
// that ending. Each test slot makes its own windows, so no document, caption or undo step passes
// from one to the next. What they do share is the process: current folder, clipboard and
// application font.
class TestEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void insertModern_putsTheViewersModernCodeAtTheCaret();
    // Qt Test calls the slot of this name before the tests, wherever it stands in the list.
    void initTestCase();

    void newDocument_standard3D();
    void newDocument_bodyLine_data();
    void newDocument_bodyLine();
    void newDocument_takesViewerEdits();
    void show_againStartsNewDocument();

    void navigate_data();
    void navigate();
    void navigate_fromMenuAndButtons();
    void navigateThenInsertHead_data();
    void navigateThenInsertHead();
    void insertBody_replacesSelection();
    void insertBody_atCaret();

    void preview_writesTmpInCurrentFolder();
    void preview_unwritable_showsError();
    void preview_replacesNoFileItDidNotWrite_data();
    void preview_replacesNoFileItDidNotWrite();
    void preview_foreignFileQuestionInMessageBox();
    void buttons_followTabsAndClicks();

    void open_loadsFileAndCaption();
    void openUnreadable_keepsDocument_data();
    void openUnreadable_keepsDocument();
    void saveAs_writesFileAndCaption();
    void saveAsUnwritable_keepsOldFile_data();
    void saveAsUnwritable_keepsOldFile();
    void openThenSave_roundTrip_data();
    void openThenSave_roundTrip();
    void encodings_typedCharactersKeepTheEncoding_data();
    void encodings_typedCharactersKeepTheEncoding();
    void preview_showsNonAsciiText_data();
    void preview_showsNonAsciiText();
    void typedLines_useTheFilesLineBreak();
    void openLargePage_windowAnswersWhileReading_data();
    void openLargePage_windowAnswersWhileReading();
    void openSlowPage_indicationComesAndGoes_data();
    void openSlowPage_indicationComesAndGoes();
    void openSlowPage_givenUpKeepsTheDocument_data();
    void openSlowPage_givenUpKeepsTheDocument();
    void openSlowPage_windowDestroyedMeanwhile();

    void unsavedEdits_prompt_data();
    void unsavedEdits_prompt();
    void unsavedEdits_saveCancelledKeepsDocument();
    void unsavedEdits_noPromptWithoutRealChange();
    void unsavedEdits_realMessageBox();

    void dialogs_filtersAndOptions();
    void dialogs_deleteAndRenameNothing_data();
    void dialogs_deleteAndRenameNothing();
    void saveAs_linkPutThereMeanwhile_isNotFollowed();
    void menus_entriesShortcutsAndIcons();
    void fileMenu_openingRunsNothing();
    void shortcuts_cutRedoClose();
    void editShortcuts_fieldsKeepTheirOwn_data();
    void editShortcuts_fieldsKeepTheirOwn();
    void toolBar_hintsAndCommands();
    void window_partsAndTexts();
    void window_screenshot();
    void codeColumn_captionsFitTheirText_data();
    void codeColumn_captionsFitTheirText();

    void keyboard_tabOrderWithoutTrap();
    void keyboard_enterRunsTheFocusedButton();
    void keyboard_insertButtonsByMnemonic();
    void keyboard_documentTabInsertsCtrlTabLeavesEscapeCloses();
    void bookmarks_toggleAndJump_data();
    void bookmarks_toggleAndJump();
    void bookmarks_oneLinePerNumber();
    void saveAs_asksBeforeCreating_data();
    void saveAs_asksBeforeCreating();
    void saveAs_createQuestionInMessageBox();
    void lineNumbers_gutterGrowsWithLines();
    void accessibility_everyControlNamedInPlainText();
};

void TestEditor::initTestCase()
{
    // Sends the standard locations for settings and data to test folders, so a run leaves the
    // user's own files there alone.
    QStandardPaths::setTestModeEnabled(true);
    // Message boxes carry the program's name, as in the running program.
    QApplication::setApplicationName(u"Tarnix WYSIWYG Quendrel"_s);
}

void TestEditor::newDocument_standard3D()
{
    EditorFixture f(Mode::Standard3D);
    QCOMPARE(f.lines(), standard3DDocument);
    // Exactly the template's lines: no empty line after "</html>".
    QCOMPARE(f.editorLines(), 18);
    // text(17) would include a line break if the last line had one, so equality shows that the
    // document ends right after the tag.
    QCOMPARE(f.editor.editor().text(17), u"</html>"_s);
    QCOMPARE(f.text(), standard3DDocument.join(u"\r\n"_s));
    QCOMPARE(f.editor.windowTitle(), u"Internal HTML Editor - [Untitled]"_s);
    QCOMPARE(f.editor.tabs().currentIndex(), TForm4::codeViewTab);
    // Filling in the template counts as no edit and no undo step. Otherwise closing an untouched
    // window would ask about unsaved edits, and one undo would empty the document.
    QVERIFY(!f.editor.session().isModified());
    QVERIFY(!f.editor.editor().isUndoAvailable());
    QCOMPARE(f.editor.headCodePane().text(), f.viewer.headCodeText());
    // This mode has no body attribute, which is why the template's body line is the tag with just
    // its space.
    QCOMPARE(f.editor.bodyAttributeField().text(), QString());
}

void TestEditor::newDocument_bodyLine_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("bodyLine");
    // The number of lines in the whole document; zero or less leaves it unchecked, as in the last
    // row.
    QTest::addColumn<int>("lineCount");
    QTest::newRow("css: flat style") << Mode::FlatStyle << u"<body >"_s << 24;
    // The two spaces have two sources: one belongs to the template's body line, the other begins
    // the attribute itself.
    QTest::newRow("script: fader, two spaces")
        << Mode::Fader << u"<body  onload=\"fader()\">"_s << 14;
    QTest::newRow("script: blinker") << Mode::Blinker << u"<body  onload=\"blinker()\">"_s << -1;
}

void TestEditor::newDocument_bodyLine()
{
    QFETCH(Mode, mode);
    QFETCH(QString, bodyLine);
    QFETCH(int, lineCount);
    EditorFixture f(mode);
    const QStringList lines = f.lines();
    // Counted from the end because the pane's length differs by mode. The last six lines are the
    // closing head tag, an empty line, the body line, another empty line and the two closing tags.
    QCOMPARE(lines.at(lines.size() - 4), bodyLine);
    QCOMPARE(lines.at(lines.size() - 5), QString());
    QCOMPARE(lines.at(lines.size() - 6), u"</head>"_s);
    if (lineCount > 0)
        QCOMPARE(lines.size(), lineCount);
    QCOMPARE(f.editorLines(), lines.size());
    QCOMPARE(lines.last(), u"</html>"_s);
    // The head code pane's lines sit between the meta line and </head>.
    const QStringList pane = f.editor.headCodePane().paneLines();
    // Five lines come before the pane's: doctype, html, head, title and meta.
    QCOMPARE(lines.mid(5, pane.size()), pane);
}

void TestEditor::newDocument_takesViewerEdits()
{
    EditorFixture f(Mode::Fader);
    // The editor is hidden so that showing it again starts a new document from the viewer's edited
    // fields.
    f.editor.hide();
    f.viewer.headCodePane().setText(u"<!-- mine -->"_s);
    f.viewer.bodyAttributeField().setText(u" onload=\"mine()\""_s);
    f.showEditor();
    // The pane now has one line. It stands at 5, the closing head tag follows at 6, an empty line
    // at 7 and the body line at 8, which gives 5 + 1 + 6 = 12 lines.
    QCOMPARE(f.lines().at(5), u"<!-- mine -->"_s);
    QCOMPARE(f.lines().at(6), u"</head>"_s);
    QCOMPARE(f.lines().at(8), u"<body  onload=\"mine()\">"_s);
    QCOMPARE(f.lines().size(), 12);
    QCOMPARE(f.editorLines(), 12);
}

void TestEditor::show_againStartsNewDocument()
{
    EditorFixture f(Mode::Standard3D);
    f.editor.editor().loadDocument(u"something else"_s, u"\r\n");
    f.editor.editor().insert(u"typed "_s);
    // The insertion above is an unsaved edit, so closing has to ask once; Discard lets the window
    // go.
    f.answer = QMessageBox::Discard;
    f.editor.reject();
    QCOMPARE(f.prompts, 1);
    QVERIFY(!f.editor.isVisible());

    // The viewer is hidden while the code is generated in another mode and shown again after it,
    // so that it presents the new code before showEditor() takes it.
    f.viewer.hide();
    f.generators.generate(Mode::Fader);
    f.viewer.show();
    f.showEditor();
    // Five fixed lines, three pane lines, the closing head tag and an empty line put the body line
    // at 10. Nothing of the discarded text is left.
    QCOMPARE(f.lines().at(10), u"<body  onload=\"fader()\">"_s);
    QCOMPARE(f.editor.windowTitle(), u"Internal HTML Editor - [Untitled]"_s);
    QVERIFY(!f.editor.editor().isUndoAvailable());
}

void TestEditor::navigate_data()
{
    QTest::addColumn<QString>("page");
    // An index into the commands array of navigate(): 0 for the head tag, 1 for the end of the
    // head, 2 for the body tag.
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("caretLine");
    QTest::addColumn<QString>("message");

    const QString capitals
        = u"<HTML>\r\n<HEAD>\r\n<TITLE>t</TITLE>\r\n</HEAD>\r\n<BODY BGCOLOR=white>\r\n</BODY>\r\n</HTML>\r\n"_s;
    QTest::newRow("capitals: <HEAD> found") << capitals << 0 << 1 << QString();
    QTest::newRow("capitals: </HEAD> found") << capitals << 1 << 3 << QString();
    QTest::newRow("capitals: <BODY with attributes found") << capitals << 2 << 4 << QString();
    QTest::newRow("comment: the tag in a comment comes first")
        << u"<html>\r\n<!-- put <head> here -->\r\n<head>\r\n</head>\r\n"_s << 0 << 1 << QString();
    // A body tag with its bracket right after the name is not found, while one with a space, or
    // with attributes after a space, is.
    QTest::newRow("body without attributes: message, caret on line 1")
        << u"<html>\r\n<head></head>\r\n<body>\r\n</body>\r\n"_s << 2 << 0
        << u"Can not find <BODY> tag>"_s;
    // The caret goes to the start of the line that holds the tag, not to the tag itself, so the
    // title on that line stays behind the caret.
    QTest::newRow("head end on a title line: start of that line")
        << u"<html>\r\n<head>\r\n<title>Page</title></head>\r\n<body >\r\n"_s << 1 << 2
        << QString();
    QTest::newRow("no head: message")
        << u"<html>\r\n<body >\r\n</html>"_s << 0 << 0 << u"Can not find <HEAD> tag>"_s;
    QTest::newRow("no head end: message")
        << u"<html>\r\n<head>\r\n<body >\r\n"_s << 1 << 0 << u"Can not find closing </HEAD> tag>"_s;
    QTest::newRow("LF breaks") << u"<html>\n<head>\n</head>\n<body onload=x>\n"_s << 2 << 3
                               << QString();
    QTest::newRow("CR breaks") << u"<html>\r<head>\r</head>\r<body onload=x>\r"_s << 1 << 2
                               << QString();
    // Before the tag stand characters whose length differs by unit: the last one on the first line
    // takes four bytes in UTF-8 and two units in UTF-16. A match position counted in one unit and
    // used in the other would miss the line.
    QTest::newRow("wide characters before the tag")
        << u"<p>\u00E9\u20AC\U0001F600</p>\r\nx\u00E9<head>y\r\n"_s << 0 << 1 << QString();
}

void TestEditor::navigate()
{
    QFETCH(QString, page);
    QFETCH(int, command);
    QFETCH(int, caretLine);
    QFETCH(QString, message);
    // The order has to match the command numbers in the rows.
    const TagCommand commands[]
        = { TagSearch::goToHead, TagSearch::goBeforeHeadEnd, TagSearch::goInsideBody };

    EditorFixture f;
    HtmlDocumentEditor &editor = f.editor.editor();
    editor.loadDocument(page, u"\r\n");
    editor.setCursorPosition(1, 2);
    // The focus starts in another field, so the check further down shows that navigating brings it
    // to the document.
    f.editor.bodyAttributeField().setFocus();
    {
        MessageBoxAnswerer answerer;
        f.editor.navigate(commands[command]);
        // A row without a message must raise no box at all; the answerer's list is then empty.
        QCOMPARE(answerer.texts, message.isEmpty() ? QStringList() : QStringList { message });
        if (!message.isEmpty()) {
            QCOMPARE(answerer.buttons.first(), QMessageBox::Ok);
            QCOMPARE(answerer.icons.first(), QMessageBox::NoIcon);
        }
    }
    int line = -1;
    int index = -1;
    editor.getCursorPosition(&line, &index);
    QCOMPARE(line, caretLine);
    QCOMPARE(index, 0);
    QVERIFY(!editor.hasSelectedText());
    QCOMPARE(editor.documentText(), page);
    // This asks the window for its own focus widget, which holds even when the window is not the
    // active one on the desktop.
    QCOMPARE(f.editor.focusWidget(), &editor);

    // A found tag was replaced by itself: one step of undo that changes nothing.
    QCOMPARE(editor.isUndoAvailable(), message.isEmpty());
    if (message.isEmpty()) {
        // A single undo has to be enough: the text stays the same and no further step is left.
        editor.undo();
        QCOMPARE(editor.documentText(), page);
        QVERIFY(!editor.isUndoAvailable());
    }
}

void TestEditor::navigate_fromMenuAndButtons()
{
    EditorFixture f;
    HtmlDocumentEditor &editor = f.editor.editor();
    QMenu *find = menuNamed(f.editor, u"Find..."_s);
    QVERIFY(find);
    const QStringList entries { u"Go to <HEAD> tag"_s, u"Go before closing </head> tag"_s,
        u"Go to inside <body> tag"_s };
    // The new document: <head> on line 3, </head> on 13, <body > on 15 (counting from 1).
    const int lines[] = { 2, 12, 14 };
    for (int i = 0; i < 3; ++i) {
        // The caret goes to the line of the closing body tag first, and again before the button is
        // clicked, so the menu entry and the button each have to move it.
        editor.setCursorPosition(16, 3);
        QAction *action = actionNamed(find, entries[i]);
        QVERIFY2(action, qPrintable(entries[i]));
        action->trigger();
        int line = -1, index = -1;
        editor.getCursorPosition(&line, &index);
        QCOMPARE(line, lines[i]);
        QCOMPARE(index, 0);

        editor.setCursorPosition(16, 3);
        // The buttons stand in the same order as the menu entries, so one index serves both.
        QTest::mouseClick(f.editor.navigationButtons().at(i), Qt::LeftButton);
        editor.getCursorPosition(&line, &index);
        QCOMPARE(line, lines[i]);
    }
    using AccessibilityTree::shownText;
    QCOMPARE(shownText(f.editor.navigationButtons().at(0)->text()), u"Go to <head> tag"_s);
    QCOMPARE(
        shownText(f.editor.navigationButtons().at(1)->text()), u"Go before closing </head> tag"_s);
    QCOMPARE(shownText(f.editor.navigationButtons().at(2)->text()), u"Go inside <body> tag"_s);

    // Made before the command that raises a box, since that call does not return until the box is
    // answered.
    MessageBoxAnswerer answerer;
    editor.loadDocument(u"<body>"_s, u"\r\n");
    actionNamed(find, entries[2])->trigger();
    QCOMPARE(answerer.texts, QStringList { u"Can not find <BODY> tag>"_s });
}

void TestEditor::navigateThenInsertHead_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("codeLine");
    QTest::addColumn<QString>("lineAfterCode");
    QTest::newRow("go to <head>: code before the tag") << 0 << 2 << u"<head>"_s;
    QTest::newRow("go before </head>: code just before it") << 1 << 8 << u"</head>"_s;
}

void TestEditor::navigateThenInsertHead()
{
    QFETCH(int, command);
    QFETCH(int, codeLine);
    QFETCH(QString, lineAfterCode);
    EditorFixture f(Mode::Fader);
    const QString before = f.text();
    const QStringList pane = f.editor.headCodePane().paneLines();
    // The line numbers in the rows are right only for a pane of three lines, so that is checked
    // first.
    QCOMPARE(pane.size(), 3);

    f.editor.navigate(command == 0 ? TagSearch::goToHead : TagSearch::goBeforeHeadEnd);
    // The document gives up the focus here, so the last focus check shows that inserting hands it
    // back.
    f.editor.editor().clearFocus();
    QTest::mouseClick(&f.editor.insertHeadButton(), Qt::LeftButton);

    const QStringList lines = f.lines();
    QCOMPARE(lines.mid(codeLine, pane.size()), pane);
    QCOMPARE(lines.at(codeLine + pane.size()), lineAfterCode);
    // The text grows by exactly the pane's lines with their breaks; an extra or missing break
    // would show here.
    QCOMPARE(f.text().size(), before.size() + f.editor.headCodePane().linesText().size());
    QVERIFY(f.text().contains(LineText::join(pane) + lineAfterCode));
    QCOMPARE(f.editor.focusWidget(), &f.editor.editor());

    // One undo takes the whole insertion back.
    f.editor.editor().undo();
    QCOMPARE(f.text(), before);
}

void TestEditor::insertModern_putsTheViewersModernCodeAtTheCaret()
{
    GeneratorFixture generators;
    generators.generate(Mode::Standard3D);
    TForm3 viewer(generators.document);
    QString modern = ModernScrollbarCode::standard3D(clGray);
    // The source refers to the variable by reference, so clearing it further down changes what the
    // viewer gets the next time. It is set before the viewer is first shown, which is why this
    // test does without the fixture.
    viewer.setModernCodeSource([&] { return modern; });
    viewer.show();
    TForm4 editor;
    editor.setViewerCode(codeOf(viewer));
    editor.show();
    const QString before = editor.editor().documentText();
    QVERIFY(editor.insertModernButton().isEnabled());

    editor.navigate(TagSearch::goBeforeHeadEnd);
    QTest::mouseClick(&editor.insertModernButton(), Qt::LeftButton);
    const QString after = editor.editor().documentText();
    QCOMPARE(after.size(), before.size() + modern.size());
    // The modern code stands directly before the closing head tag, with nothing between them.
    QVERIFY(after.contains(modern + u"</head>"_s));
    editor.editor().undo();
    QCOMPARE(editor.editor().documentText(), before);

    // Settings without classic code have no modern code either: nothing to insert.
    modern.clear();
    // Both windows are hidden and shown again: the viewer to ask its source anew, the editor to
    // take over what is now empty code.
    viewer.hide();
    viewer.show();
    editor.hide();
    editor.setViewerCode(codeOf(viewer));
    editor.show();
    QVERIFY(!editor.insertModernButton().isEnabled());
}

void TestEditor::insertBody_replacesSelection()
{
    EditorFixture f(Mode::Blinker);
    HtmlDocumentEditor &editor = f.editor.editor();
    editor.loadDocument(u"<body REPLACE>\r\n"_s, u"\r\n");
    // The tag's start with its space is 6 characters long and the word is 7, so the selection runs
    // from column 6 to 13.
    editor.setSelection(0, 6, 0, 13);
    QCOMPARE(editor.selectedText(), u"REPLACE"_s);
    QTest::mouseClick(&f.editor.insertBodyButton(), Qt::LeftButton);
    // The space in front of the selection stays and the attribute brings one of its own, hence
    // two.
    QCOMPARE(f.text(), u"<body  onload=\"blinker()\">\r\n"_s);
    // Removing the selection and inserting the attribute form one undo step, which brings the
    // selected word back.
    editor.undo();
    QCOMPARE(f.text(), u"<body REPLACE>\r\n"_s);
}

void TestEditor::insertBody_atCaret()
{
    EditorFixture f(Mode::Fader);
    f.editor.navigate(TagSearch::goInsideBody);
    int line = -1, index = -1;
    f.editor.editor().getCursorPosition(&line, &index);
    QCOMPARE(line, 10);
    f.editor.editor().setCursorPosition(10, 5); // after "<body"
    const QString before = f.text();
    f.editor.bodyAttributeField().setText(u" class=x"_s);
    f.editor.insertBodyAttribute();
    // The field's text goes in at column 5, ahead of the two spaces that were there, so those now
    // separate it from the old attribute.
    QCOMPARE(f.lines().at(10), u"<body class=x  onload=\"fader()\">"_s);
    // The inserted text is 8 characters long, its leading space included.
    QCOMPARE(f.text().size(), before.size() + 8);
    f.editor.editor().undo();
    QCOMPARE(f.text(), before);
}

void TestEditor::preview_writesTmpInCurrentFolder()
{
    EditorFixture f(Mode::Standard3D);
    // The preview writes its file into the process's current folder, so the test goes to a
    // temporary one first. The folder it came from is remembered, because a later test would
    // otherwise start in one that has been removed.
    QTemporaryDir current;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(current.path()));
    QSignalSpy navigations(&f.editor.previewView(), &PreviewView::navigationRequested);
    const QString tmp = current.filePath(u"tmp.tmp"_s);

    // The new document: every line, the last one too, followed by CR LF.
    f.editor.tabs().setCurrentIndex(TForm4::previewTab);
    // The document has no break after its last line, but the file does: LineText::join() ends the
    // last line as well.
    QCOMPARE(readAll(tmp), LineText::join(standard3DDocument).toLocal8Bit());
    QVERIFY(readAll(tmp).endsWith("</body>\r\n</html>\r\n"));

    f.editor.tabs().setCurrentIndex(TForm4::codeViewTab);
    // The breaks are mixed, LF and CR, and the last line has none. In the written file all three
    // lines end in CR LF.
    f.editor.editor().loadDocument(u"<html>\n<body>x</body>\r</html>"_s, u"\n");
    f.editor.tabs().setCurrentIndex(TForm4::previewTab);
    // Put back before the next checks, since a failed check leaves the function at once.
    QDir::setCurrent(previous);

    QCOMPARE(readAll(tmp), QByteArray("<html>\r\n<body>x</body>\r\n</html>\r\n"));
    QCOMPARE(navigations.count(), 2);
    const QUrl url = navigations.first().first().toUrl();
    // The folder's canonical path is used because the temporary folder may be reached through a
    // link, while the address names the real place.
    QCOMPARE(url.path(), QDir(current.path()).canonicalPath() + u"/tmp.tmp"_s);
    QVERIFY(!QFile::exists(f.path(u"tmp.tmp"_s)));
    // The preview writes no document file.
    QCOMPARE(f.editor.session().file().filePath(), QString());
}

void TestEditor::preview_unwritable_showsError()
{
    EditorFixture f;
    QTemporaryDir current;
    // A folder with the preview's file name makes writing impossible without touching any
    // permissions.
    QVERIFY(QDir(current.path()).mkdir(u"tmp.tmp"_s));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(current.path()));
    QSignalSpy navigations(&f.editor.previewView(), &PreviewView::navigationRequested);
    {
        MessageBoxAnswerer answerer;
        f.editor.tabs().setCurrentIndex(TForm4::previewTab);
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY(answerer.texts.first().contains(u"tmp.tmp"_s));
        // The message has to give the reason the file class recorded, not just say that something
        // failed.
        QVERIFY2(answerer.texts.first().contains(f.editor.session().file().errorString()),
            qPrintable(answerer.texts.first()));
        QCOMPARE(answerer.icons.first(), QMessageBox::Warning);
        QCOMPARE(answerer.titles.first(), u"Tarnix WYSIWYG Quendrel"_s);
    }
    QDir::setCurrent(previous);
    // With nothing written there is nothing to show, so no address may be requested; an older file
    // could otherwise appear as the current page.
    QCOMPARE(navigations.count(), 0);
    QVERIFY(f.editor.isVisible());
}

// asked tells whether the question about replacing must come, written whether the preview is
// written and shown. In the last row answer is false and the preview is written all the same,
// because no question is asked about the program's own file.
void TestEditor::preview_replacesNoFileItDidNotWrite_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("written");
    QTest::newRow("a link to a page, kept") << u"link"_s << false << true << false;
    QTest::newRow("a link to a page, replaced") << u"link"_s << true << true << true;
    QTest::newRow("the author's own tmp.tmp, kept") << u"file"_s << false << true << false;
    QTest::newRow("the author's own tmp.tmp, replaced") << u"file"_s << true << true << true;
    QTest::newRow("the preview written before") << u"ours"_s << false << false << true;
}

void TestEditor::preview_replacesNoFileItDidNotWrite()
{
    QFETCH(QString, kind);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, written);
    EditorFixture f;
    f.foreignAnswer = answer;
    QTemporaryDir current;
    const QString tmp = current.filePath(u"tmp.tmp"_s);
    const QString page = current.filePath(u"page.htm"_s);
    const QByteArray pageBytes = "the author's page\r\n";
    // The page exists in all rows, so the check that it kept its bytes applies to each of them,
    // not just to those with a link.
    QVERIFY(writeBytes(page, pageBytes));
    if (kind == u"link")
        QVERIFY(QFile::link(page, tmp));
    else if (kind == u"file")
        QVERIFY(writeBytes(tmp, pageBytes));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(current.path()));
    // The first visit to the preview makes tmp.tmp the program's own file. The edit after it makes
    // the second preview differ, so the comparison below shows that the file was written again.
    if (kind == u"ours") {
        f.editor.tabs().setCurrentIndex(TForm4::previewTab);
        f.editor.tabs().setCurrentIndex(TForm4::codeViewTab);
        f.editor.editor().insert(u"<!-- edited -->"_s);
    }
    // Made after the first preview, so that one is not counted.
    QSignalSpy navigations(&f.editor.previewView(), &PreviewView::navigationRequested);
    f.editor.tabs().setCurrentIndex(TForm4::previewTab);
    QDir::setCurrent(previous);

    QCOMPARE(f.foreignPrompts,
        asked ? QStringList { QDir(current.path()).filePath(u"tmp.tmp"_s) } : QStringList());
    // Holds for a replaced link too: the link itself gives way to a new file, and the page it
    // pointed to is not written through it.
    QCOMPARE(readAll(page), pageBytes);
    QCOMPARE(navigations.count(), written ? 1 : 0);
    // A link that was kept is still a link; one that was replaced has become an ordinary file.
    QCOMPARE(QFileInfo(tmp).isSymLink(), kind == u"link" && !written);
    // The written file holds the document's lines, each ended by CR LF. An unwritten one still
    // reads as the page's bytes, directly or through the link.
    if (written)
        QCOMPARE(readAll(tmp), LineText::join(LineText::split(f.text())).toLocal8Bit());
    else
        QCOMPARE(readAll(tmp), pageBytes);
}

void TestEditor::preview_foreignFileQuestionInMessageBox()
{
    EditorFixture f;
    // Unsetting the answer sends the question to the real message box, whose wording is checked
    // here.
    f.foreignAnswer.reset();
    QTemporaryDir current;
    const QString tmp = current.filePath(u"tmp.tmp"_s);
    QVERIFY(writeBytes(tmp, "mine"));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(current.path()));
    {
        MessageBoxAnswerer cancel(QMessageBox::Cancel);
        f.editor.tabs().setCurrentIndex(TForm4::previewTab);
        QCOMPARE(cancel.texts.size(), 1);
        QCOMPARE(cancel.titles.first(), u"Preview"_s);
        QVERIFY2(cancel.texts.first().contains(u"tmp.tmp"_s), qPrintable(cancel.texts.first()));
        QVERIFY(cancel.texts.first().contains(u"not written by this program"_s));
        QCOMPARE(cancel.icons.first(), QMessageBox::Warning);
    }
    QDir::setCurrent(previous);
    QCOMPARE(readAll(tmp), QByteArray("mine"));
}

void TestEditor::buttons_followTabsAndClicks()
{
    EditorFixture f;
    QTemporaryDir current;
    // Changing to the preview tab writes tmp.tmp, so this test needs a temporary current folder as
    // well.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(current.path()));
    QList<QPushButton *> buttons = f.editor.navigationButtons();
    buttons << &f.editor.insertHeadButton() << &f.editor.insertBodyButton();
    for (QPushButton *button : buttons)
        QVERIFY(button->isEnabled());

    f.editor.tabs().setCurrentIndex(TForm4::previewTab);
    for (QPushButton *button : buttons)
        QVERIFY(!button->isEnabled());
    f.editor.tabs().setCurrentIndex(TForm4::codeViewTab);
    for (QPushButton *button : buttons)
        QVERIFY(button->isEnabled());
    QDir::setCurrent(previous);

    // The buttons are switched off by hand, so the click alone can be what switches them on again.
    f.editor.insertHeadButton().setEnabled(false);
    f.editor.insertBodyButton().setEnabled(false);
    // The click goes to the viewport, the part of a scrolling widget that receives the mouse.
    QTest::mouseClick(f.editor.editor().viewport(), Qt::LeftButton, {}, QPoint(60, 10));
    QVERIFY(f.editor.insertHeadButton().isEnabled());
    QVERIFY(f.editor.insertBodyButton().isEnabled());
}

void TestEditor::open_loadsFileAndCaption()
{
    EditorFixture f;
    const QString path = f.path(u"page.html"_s);
    QVERIFY(writeBytes(path, "<html>\r\n<head></head>\r\n</html>\r\n"));
    // Opening starts from the preview tab, so the check below shows that it returns to the code
    // view.
    f.editor.tabs().setCurrentIndex(TForm4::previewTab);
    f.chosenFiles = { path };

    f.editor.openFile();
    QCOMPARE(f.dialogs, QList { QFileDialog::AcceptOpen });
    QCOMPARE(f.editor.tabs().currentIndex(), TForm4::codeViewTab);
    QCOMPARE(f.text(), u"<html>\r\n<head></head>\r\n</html>\r\n"_s);
    QCOMPARE(f.editor.windowTitle(), u"Internal HTML Editor - ["_s + path + u']');
    QVERIFY(!f.editor.session().isModified());
    QVERIFY(!f.editor.editor().isUndoAvailable());

    // A cancelled dialog changes nothing.
    f.editor.openFile();
    QCOMPARE(f.text(), u"<html>\r\n<head></head>\r\n</html>\r\n"_s);
    QCOMPARE(f.editor.windowTitle(), u"Internal HTML Editor - ["_s + path + u']');
}

void TestEditor::openUnreadable_keepsDocument_data()
{
    QTest::addColumn<QString>("relativePath");
    // A part of the reason that the message has to contain; the path's own part is not looked at.
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder in place of the file") << u"folder.htm"_s << u"folder"_s;
    QTest::newRow("path under a missing folder")
        << u"nowhere/page.htm"_s << u"No such file or directory"_s;
    QTest::newRow("a named pipe") << u"pipe.htm"_s << u"named pipe (FIFO)"_s;
    // This path is absolute, and the test takes it as it stands instead of placing it in the
    // fixture's folder. Reading the device would have no end, so the refusal has to come without
    // reading to the end.
    QTest::newRow("a device without end") << u"/dev/zero"_s << u"device"_s;
    // One byte above the limit is the smallest size that is refused. The message writes it with
    // the locale's digit grouping, so the expected text is made the same way.
    QTest::newRow("a file too large to edit")
        << u"huge.htm"_s
        << u"(%1 bytes)"_s.arg(QLocale().toString(HtmlDocumentFile::maxFileSize + 1));
}

void TestEditor::openUnreadable_keepsDocument()
{
    QFETCH(QString, relativePath);
    QFETCH(QString, reason);
    EditorFixture f;
    QVERIFY(QDir(f.generators.folder.path()).mkdir(u"folder.htm"_s));
    // Opening a pipe for reading normally waits for a writer. There is none here, so the editor
    // has to refuse the file without waiting for one.
    QCOMPARE(::mkfifo(QFile::encodeName(f.path(u"pipe.htm"_s)).constData(), 0644), 0);
    QFile huge(f.path(u"huge.htm"_s));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    // Sets the size without writing any contents, so the large file costs the test neither time
    // nor memory.
    QVERIFY(huge.resize(HtmlDocumentFile::maxFileSize + 1));
    huge.close();
    f.editor.editor().insert(u"my edit "_s);
    const QString before = f.text();
    const QString caption = f.editor.windowTitle();
    // The edit above is unsaved, so opening asks first, and Discard lets it go on to the read that
    // fails. The checks below need the edit to survive that answer: it is given up only when
    // another page has really been loaded.
    f.answer = QMessageBox::Discard;
    f.chosenFiles = { relativePath.startsWith(u'/') ? relativePath : f.path(relativePath) };

    MessageBoxAnswerer answerer;
    f.editor.openFile();
    QCOMPARE(answerer.texts.size(), 1);
    QVERIFY2(answerer.texts.first().contains(reason), qPrintable(answerer.texts.first()));
    QVERIFY2(answerer.texts.first().contains(f.editor.session().file().errorString()),
        qPrintable(answerer.texts.first()));
    QVERIFY(!f.editor.session().file().errorString().isEmpty());
    QCOMPARE(answerer.icons.first(), QMessageBox::Warning);
    QCOMPARE(answerer.titles.first(), u"Tarnix WYSIWYG Quendrel"_s);
    QCOMPARE(f.text(), before);
    QCOMPARE(f.editor.windowTitle(), caption);
    QVERIFY(f.editor.session().isModified());
}

void TestEditor::saveAs_writesFileAndCaption()
{
    EditorFixture f(Mode::Standard3D);
    const QString path = f.path(u"saved.htm"_s);
    // insert() puts the text at the caret, which is at the start of a new document.
    f.editor.editor().insert(u"<!-- x -->"_s);
    QVERIFY(f.editor.session().isModified());
    f.chosenFiles = { path };

    QVERIFY(f.editor.saveAs());
    QCOMPARE(f.dialogs, QList { QFileDialog::AcceptSave });
    // A new document is written as its lines, each followed by CR LF.
    const QByteArray saved = (u"<!-- x -->"_s + LineText::join(standard3DDocument)).toLocal8Bit();
    QCOMPARE(readAll(path), saved);
    QVERIFY(saved.endsWith("</html>\r\n"));
    // Saving adds the last line break to the file only; the text in the editor is left without it.
    QVERIFY(f.text().endsWith(u"</html>"_s));
    QCOMPARE(f.editor.windowTitle(), u"Internal HTML Editor - ["_s + path + u']');
    QVERIFY(!f.editor.session().isModified());

    // Saved again it stays a new document, not one read from that file.
    const QString again = f.path(u"again.htm"_s);
    f.chosenFiles = { again };
    QVERIFY(f.editor.saveAs());
    QCOMPARE(readAll(again), saved);

    // Cancelling the dialog writes nothing.
    f.editor.editor().insert(u"more"_s);
    // No path is left in the script, so the dialog is cancelled and saveAs() reports that nothing
    // was saved.
    QVERIFY(!f.editor.saveAs());
    // The comment is 10 characters long. insert() leaves the caret in front of what it put in, so
    // a file written by mistake would begin with the word inserted last.
    QCOMPARE(readAll(path).left(10), QByteArray("<!-- x -->"));
    QVERIFY(f.editor.session().isModified());
}

void TestEditor::saveAsUnwritable_keepsOldFile_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder in place of the file") << u"folder.htm"_s << u"folder"_s;
    QTest::newRow("path under a missing folder")
        << u"nowhere/page.htm"_s << u"No such file or directory"_s;
    QTest::newRow("a named pipe in place of the file") << u"pipe.htm"_s << u"named pipe (FIFO)"_s;
}

void TestEditor::saveAsUnwritable_keepsOldFile()
{
    QFETCH(QString, relativePath);
    QFETCH(QString, reason);
    EditorFixture f;
    QVERIFY(QDir(f.generators.folder.path()).mkdir(u"folder.htm"_s));
    const QByteArray pipe = QFile::encodeName(f.path(u"pipe.htm"_s));
    QCOMPARE(::mkfifo(pipe.constData(), 0644), 0);
    const QString old = f.path(u"old.htm"_s);
    QVERIFY(writeBytes(old, "old page\r\n"));
    // A page is opened first, so the failed save has something to lose: the old file's bytes, the
    // caption with its name and the unsaved edit.
    f.chosenFiles = { old };
    f.editor.openFile();
    f.editor.editor().insert(u"new "_s);
    const QString caption = f.editor.windowTitle();
    f.chosenFiles = { f.path(relativePath) };

    MessageBoxAnswerer answerer;
    QVERIFY(!f.editor.saveAs());
    QCOMPARE(answerer.texts.size(), 1);
    QVERIFY(answerer.texts.first().contains(f.editor.session().file().errorString()));
    QVERIFY2(answerer.texts.first().contains(reason), qPrintable(answerer.texts.first()));
    QCOMPARE(answerer.titles.first(), u"Tarnix WYSIWYG Quendrel"_s);
    QCOMPARE(readAll(old), QByteArray("old page\r\n"));
    QVERIFY(QFileInfo(f.path(u"folder.htm"_s)).isDir());
    struct stat status = {};
    // The pipe has to remain a pipe. Writing by way of a new file that takes over the name would
    // have turned it into an ordinary one.
    QCOMPARE(::stat(pipe.constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
    QCOMPARE(f.editor.windowTitle(), caption);
    QCOMPARE(f.text(), u"new old page\r\n"_s);
    QVERIFY(f.editor.session().isModified());
}

void TestEditor::openThenSave_roundTrip_data()
{
    addRoundTripFiles();
}

void TestEditor::openThenSave_roundTrip()
{
    QFETCH(QByteArray, bytes);
    EditorFixture f;
    const QString source = f.path(u"source.htm"_s);
    const QString copy = f.path(u"copy.htm"_s);
    QVERIFY(writeBytes(source, bytes));

    // One path for opening, one for the copy, and the source again for saving over itself.
    f.chosenFiles = { source, copy, source };
    f.editor.openFile();
    QCOMPARE(f.editor.windowTitle(), u"Internal HTML Editor - ["_s + source + u']');
    QVERIFY(!f.editor.session().isModified());
    QVERIFY(f.editor.saveAs());
    // Bytes are compared, not text, so encoding, line breaks and the end of the file all have to
    // come back as they were.
    QCOMPARE(readAll(copy), bytes);
    // Saved over itself, too.
    QVERIFY(f.editor.saveAs());
    QCOMPARE(readAll(source), bytes);
    QCOMPARE(f.prompts, 0);
}

void TestEditor::encodings_typedCharactersKeepTheEncoding_data()
{
    addEncodingFiles();
}

void TestEditor::encodings_typedCharactersKeepTheEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QFETCH(QString, inside);
    QFETCH(QByteArray, insideBytes);
    QFETCH(QString, outside);
    QFETCH(bool, asks);
    QFETCH(QByteArray, outsideBytes);
    EditorFixture f;
    HtmlDocumentEditor &editor = f.editor.editor();
    const QString source = f.path(u"source.htm"_s);
    const QString copy = f.path(u"copy.htm"_s);
    QVERIFY(writeBytes(source, bytes));
    // Types as a user would, at the end of the document, so the expected text is simply the old
    // one with the new character behind it.
    const auto typeAtEnd = [&editor](const QString &text) {
        editor.setFocus();
        editor.SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
        // size() counts UTF-16 units: a character with a code up to FFFF has one and comes as a
        // key press, while the emoji has two and takes the other branch.
        if (text.size() == 1) {
            // These characters have no key code in common, so the key is unknown and the character
            // travels in the event's text.
            QTest::sendKeyEvent(QTest::Click, &editor, Qt::Key_unknown, text, Qt::NoModifier);
        } else {
            // Characters beyond one UTF-16 unit come from an input method.
            QInputMethodEvent event;
            event.setCommitString(text);
            QApplication::sendEvent(&editor, &event);
        }
    };

    f.chosenFiles = { source, copy };
    f.editor.openFile();
    QCOMPARE(f.text(), shown);
    typeAtEnd(inside);
    QCOMPARE(f.text(), shown + inside);
    {
        // Would note any question that came up; an inside character has to be saved without one.
        MessageBoxAnswerer none;
        QVERIFY(f.editor.saveAs());
        QCOMPARE(none.texts, QStringList());
    }
    // The original bytes come back unchanged with the typed character behind them, even bytes that
    // the encoding leaves undefined or that are not valid in it.
    QCOMPARE(readAll(copy), bytes + insideBytes);

    // The source still has its first bytes, since the save above went to the copy, so it is opened
    // anew. The other two paths serve the two saves: the one that is refused and the one that is
    // agreed to.
    f.chosenFiles = { source, source, source };
    f.editor.openFile();
    typeAtEnd(outside);
    if (asks) {
        // Refusing UTF-8 makes the save fail as a whole: the file keeps its bytes and the edit
        // stays unsaved.
        MessageBoxAnswerer cancel(QMessageBox::Cancel);
        QVERIFY(!f.editor.saveAs());
        QCOMPARE(cancel.texts.size(), 1);
        QVERIFY2(cancel.texts.first().contains(u"UTF-8"_s), qPrintable(cancel.texts.first()));
        QVERIFY(cancel.texts.first().contains(outside));
        QCOMPARE(cancel.icons.first(), QMessageBox::Question);
        QCOMPARE(readAll(source), bytes);
        QVERIFY(f.editor.session().isModified());
    } else {
        // No save is refused in these rows, so the path meant for it is dropped.
        f.chosenFiles.removeFirst();
    }
    {
        MessageBoxAnswerer agree(QMessageBox::Save);
        QVERIFY(f.editor.saveAs());
        // The box comes exactly once where the encoding lacks the character. After that save the
        // page is UTF-8.
        QCOMPARE(agree.texts.size(), asks ? 1 : 0);
    }
    QCOMPARE(readAll(source), outsideBytes);
    // The page shows the charset it now declares, and is saved.
    const QByteArray withoutMark
        = outsideBytes.startsWith("\xEF\xBB\xBF") ? outsideBytes.sliced(3) : outsideBytes;
    // Limited to the rows that asked, because the whole page is valid UTF-8 there. The others
    // include stray bytes and UTF-16, which fromUtf8() would not turn into the shown text. The
    // byte order mark is cut off first, as the editor does not show it.
    if (asks)
        QCOMPARE(f.text(), QString::fromUtf8(withoutMark));
    QVERIFY(!f.editor.session().isModified());
    QCOMPARE(f.prompts, 0);
}

void TestEditor::preview_showsNonAsciiText_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    const QString words = u"Caf\u00E9 \u2013 \u201Cx\u201D \u20AC"_s;
    // Empty bytes mean that no file is opened: the words are typed into the new document.
    QTest::newRow("new page") << QByteArray() << words << words;
    QTest::newRow("windows-1252 page")
        << QByteArray("<html><body>Caf\xE9 \x96 \x93x\x94 \x80</body></html>") << QString()
        << words;
    QTest::newRow("page declaring latin-1")
        << QByteArray("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                      "charset=iso-8859-1\"></head><body>Caf\xE9 \x96 \x93x\x94 \x80</body></html>")
        << QString() << words;
    // The page already has a space before the closing body tag, so the arrow typed there is shown
    // after a space. The page's encoding lacks the arrow, so the preview cannot be shown rightly
    // from bytes in that encoding.
    QTest::newRow("windows-1252 page with a character it lacks")
        << QByteArray("<html><body>Caf\xE9 \x96 \x93x\x94 \x80 </body></html>") << u"\u2192"_s
        << words + u" \u2192"_s;
}

void TestEditor::preview_showsNonAsciiText()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    EditorFixture f;
    QTemporaryDir current;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(current.path()));
    HtmlDocumentEditor &editor = f.editor.editor();
    if (!file.isEmpty()) {
        const QString path = f.path(u"page.htm"_s);
        QVERIFY(writeBytes(path, file));
        f.chosenFiles = { path };
        f.editor.openFile();
    }
    if (!typed.isEmpty()) {
        const TagMatch body = TagSearch::find(f.text(), u"</body>"_s);
        QVERIFY(body.found);
        // Start and end are the same, an empty selection, so replacing it inserts the text before
        // the closing tag and removes nothing.
        editor.selectTextRange(body.start, body.start);
        editor.replaceSelectedText(typed);
    }

    // The spy has to exist before the tab is changed, or a quick load could end unnoticed.
    QSignalSpy loaded(&f.editor.previewView(), &QWebEngineView::loadFinished);
    f.editor.tabs().setCurrentIndex(TForm4::previewTab);
    // The preview was given a full path, so the current folder may change back while the page is
    // still loading.
    QDir::setCurrent(previous);
    QVERIFY(loaded.wait(20000));
    QVERIFY(loaded.first().first().toBool());
    QString text;
    bool answered = false;
    // The answer comes later through the event loop, so the test waits for the flag instead of
    // reading the text right away.
    f.editor.previewView().page()->runJavaScript(
        u"document.body.innerText"_s, [&](const QVariant &value) {
            text = value.toString();
            answered = true;
        });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
    // Trimmed because the new document has empty lines around the body's text.
    QCOMPARE(text.trimmed(), shown);
}

void TestEditor::typedLines_useTheFilesLineBreak()
{
    EditorFixture f;
    const QString path = f.path(u"unix.htm"_s);
    QVERIFY(writeBytes(path, "<html>\n</html>\n"));
    f.chosenFiles = { path };
    f.editor.openFile();
    f.editor.editor().setFocus();
    // Column 6 is right behind the tag, so Return adds one empty line below it, ended by LF as in
    // the file.
    f.editor.editor().setCursorPosition(0, 6);
    QTest::keyClick(&f.editor.editor(), Qt::Key_Return);
    QCOMPARE(f.text(), u"<html>\n\n</html>\n"_s);

    // The template's lines end in CR LF, and so do the typed ones.
    f.answer = QMessageBox::Discard;
    // The typed line is unsaved, so starting a new document asks first.
    f.editor.newDocument();
    QCOMPARE(f.prompts, 1);
    f.editor.editor().setCursorPosition(1, 6);
    QTest::keyClick(&f.editor.editor(), Qt::Key_Return);
    // The doctype and the html tag come first, then the empty line just typed, then the head tag,
    // all with CR LF.
    QVERIFY(f.text().startsWith(standard3DDocument.at(0) + u"\r\n<html>\r\n\r\n<head>"_s));
}

void TestEditor::openLargePage_windowAnswersWhileReading_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::newRow("16 MiB in short lines") << largePage(16 * 1024 * 1024, false);
    QTest::newRow("3 MiB on one line") << largePage(3 * 1024 * 1024, true);
}

void TestEditor::openLargePage_windowAnswersWhileReading()
{
    QFETCH(QByteArray, page);
    EditorFixture f;
    HtmlDocumentEditor &editor = f.editor.editor();
    QAction *saveAs = actionNamed(menuNamed(f.editor, u"File"_s), u"Save As"_s);
    QVERIFY(saveAs);
    const QString path = f.path(u"large.htm"_s);
    const QString copy = f.path(u"copy.htm"_s);
    QVERIFY(writeBytes(path, page));
    editor.insert(u"my edit "_s);
    const QString before = f.text();
    f.answer = QMessageBox::Discard;
    f.chosenFiles = { path, copy };

    // How the window was each time its event loop ran while openFile() was under way.
    bool opening = false;
    int turns = 0;
    // One bad turn is enough to fail: readOnly and documentKept start true and can only fall,
    // savable starts false and can only rise. With no turn at all they would keep their good
    // values, so the number of turns is checked as well.
    bool readOnly = true;
    bool savable = false;
    bool documentKept = true;
    QTimer turn;
    // With an interval of 0 the timer fires whenever the event loop has handled what was waiting,
    // so it shows how often the window was able to answer.
    turn.setInterval(0);
    connect(&turn, &QTimer::timeout, &turn, [&] {
        if (!opening)
            return;
        ++turns;
        readOnly = readOnly && editor.isReadOnly();
        savable = savable || saveAs->isEnabled();
        documentKept = documentKept && editor.documentText() == before;
    });
    turn.start();
    opening = true;
    // The fixture answers the question and the file dialog at once, without an event loop, so the
    // turns counted during this call belong to the loading. The call returns only when the page is
    // in.
    f.editor.openFile();
    opening = false;
    turn.stop();

    // The window went on answering while the page was read, and its document could be
    // neither edited nor saved, nor was it half replaced.
    QVERIFY(turns > 0);
    QVERIFY(readOnly);
    QVERIFY(!savable);
    QVERIFY(documentKept);
    // Then the page came whole, byte for byte, and can be edited and saved.
    QVERIFY(editor.documentText().toUtf8() == page);
    QCOMPARE(f.editor.windowTitle(), u"Internal HTML Editor - ["_s + path + u']');
    QVERIFY(!editor.isReadOnly());
    QVERIFY(saveAs->isEnabled());
    QVERIFY(!f.editor.session().isModified());
    QVERIFY(!progressShowing(f.editor));
    QVERIFY(f.editor.saveAs());
    QVERIFY(readAll(copy) == page);
}

void TestEditor::openSlowPage_indicationComesAndGoes_data()
{
    QTest::addColumn<bool>("held");
    QTest::newRow("slow reading: the indication comes up") << true;
    QTest::newRow("quick reading: no indication") << false;
}

void TestEditor::openSlowPage_indicationComesAndGoes()
{
    QFETCH(bool, held);
    EditorFixture f;
    HtmlDocumentEditor &editor = f.editor.editor();
    HeldReader reader;
    f.editor.session().setReader(&reader);
    // Permits given before the read starts make it go straight through, which is the quick case.
    if (!held)
        reader.letGo();
    const QByteArray page = "<html><body>caf\xC3\xA9</body></html>\r\n";
    const QString path = f.path(u"slow.htm"_s);
    QVERIFY(writeBytes(path, page));
    f.chosenFiles = { path };

    bool readOnlyMeanwhile = false;
    // The read is let go from here, so in the held row the page can arrive in time only if the
    // indication came up first. In the quick row this function is not run.
    ProgressWatch watch([&](QProgressDialog &) {
        readOnlyMeanwhile = editor.isReadOnly();
        reader.letGo();
    });
    f.editor.openFile();

    QCOMPARE(watch.count, held ? 1 : 0);
    if (held) {
        // Over this window alone, busy, named for screen readers, with a way out.
        QCOMPARE(watch.title, u"Open"_s);
        QVERIFY2(watch.label.contains(u"slow.htm"_s), qPrintable(watch.label));
        QCOMPARE(watch.modality, Qt::WindowModal);
        QVERIFY(watch.busy);
        QVERIFY(watch.cancelButton);
        QVERIFY(readOnlyMeanwhile);
    }
    // Gone once the page is in.
    QVERIFY(!progressShowing(f.editor));
    QCOMPARE(editor.documentText().toUtf8(), page);
    QVERIFY(!editor.isReadOnly());
}

void TestEditor::openSlowPage_givenUpKeepsTheDocument_data()
{
    QTest::addColumn<QString>("action");
    // Matters only in the rows that close the window; the question before opening the slow page is
    // answered Discard in each row.
    QTest::addColumn<QMessageBox::StandardButton>("closeAnswer");
    // The first question comes from opening the slow page over an unsaved edit. Closing the window
    // or opening another page during the load asks a second time, since the edit is still there;
    // giving up the load does not.
    QTest::addColumn<int>("prompts");
    QTest::addColumn<bool>("visible");
    // The document left at the end: the one from before the load, or the other page.
    QTest::addColumn<QString>("shown");

    const auto cancel = QMessageBox::Cancel;
    QTest::newRow("Cancel clicked") << u"cancel"_s << cancel << 1 << true << u"before"_s;
    QTest::newRow("Escape pressed in the indication")
        << u"escape"_s << cancel << 1 << true << u"before"_s;
    QTest::newRow("window closed, edits kept") << u"close"_s << cancel << 2 << true << u"before"_s;
    QTest::newRow("window closed, edits discarded")
        << u"close"_s << QMessageBox::Discard << 2 << false << u"before"_s;
    QTest::newRow("another page opened") << u"open"_s << cancel << 2 << true << u"other"_s;
}

void TestEditor::openSlowPage_givenUpKeepsTheDocument()
{
    QFETCH(QString, action);
    QFETCH(QMessageBox::StandardButton, closeAnswer);
    QFETCH(int, prompts);
    QFETCH(bool, visible);
    QFETCH(QString, shown);
    EditorFixture f;
    HtmlDocumentEditor &editor = f.editor.editor();
    HeldReader reader;
    f.editor.session().setReader(&reader);
    const QString slow = f.path(u"slow.htm"_s);
    const QString other = f.path(u"other.htm"_s);
    QVERIFY(writeBytes(slow, "<p>slow</p>"));
    QVERIFY(writeBytes(other, "<p>other</p>"));
    editor.insert(u"my edit "_s);
    const QString before = f.text();
    const QString caption = f.editor.windowTitle();
    f.answer = QMessageBox::Discard;
    f.chosenFiles = { slow };

    bool acted = false;
    ProgressWatch watch([&](QProgressDialog &progress) {
        // Acts on the first indication only, because opening the other page may bring up a second
        // one.
        if (std::exchange(acted, true))
            return;
        if (action == u"cancel"_s) {
            QPushButton *button = nullptr;
            for (QPushButton *candidate : progress.findChildren<QPushButton *>()) {
                if (candidate->text() == u"Cancel"_s)
                    button = candidate;
            }
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (action == u"escape"_s) {
            QTest::keyClick(&progress, Qt::Key_Escape);
        } else if (action == u"close"_s) {
            // Changed only now: the question before the load has already been answered with
            // Discard.
            f.answer = closeAnswer;
            f.editor.reject();
        } else {
            // Let go before the second open, which would otherwise be held too. The slow page can
            // now arrive as well, and it must not replace the other one.
            reader.letGo();
            f.chosenFiles = { other };
            // Runs inside the first openFile(), which is still waiting further up the stack. The
            // first load has to give way, and its result counts for nothing once the second has
            // begun.
            f.editor.openFile();
        }
    });
    // The function above acts during this call, which returns once the load is finished or given
    // up.
    f.editor.openFile();
    // The page held back arrives late, and goes nowhere.
    reader.letGo();
    // Waits until the late read has ended, and the pause after it lets the event loop deliver what
    // that read sent. A late page would change the document here, ahead of the checks.
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(50);

    QVERIFY(acted);
    QCOMPARE(f.prompts, prompts);
    QCOMPARE(f.editor.isVisible(), visible);
    QVERIFY(!progressShowing(f.editor));
    QVERIFY(!f.editor.session().isLoading());
    if (shown == u"before"_s) {
        QCOMPARE(f.text(), before);
        QCOMPARE(f.editor.windowTitle(), caption);
        QVERIFY(f.editor.session().isModified());
    } else {
        QCOMPARE(f.text(), u"<p>other</p>"_s);
        QCOMPARE(f.editor.windowTitle(), u"Internal HTML Editor - ["_s + other + u']');
        QVERIFY(!f.editor.session().isModified());
    }
    if (visible) {
        // A load that was given up must not leave the document locked, so typing is tried as well.
        QVERIFY(!editor.isReadOnly());
        editor.insert(u"x"_s);
        QVERIFY(f.text().startsWith(u'x'));
    }
}

void TestEditor::openSlowPage_windowDestroyedMeanwhile()
{
    GeneratorFixture generators;
    generators.generate(Mode::Standard3D);
    TForm3 viewer(generators.document);
    viewer.show();
    // Made with new because the test deletes the window itself, which a fixture's member would not
    // allow. The guarded pointer turns null at that moment.
    QPointer<TForm4> editor = new TForm4;
    editor->setViewerCode(codeOf(viewer));
    editor->show();
    HeldReader reader;
    editor->session().setReader(&reader);
    const QString path = generators.folder.filePath(u"slow.htm"_s);
    QVERIFY(writeBytes(path, "<p>slow</p>"));
    // The page chosen in the open dialog.
    struct ChosenPage : HtmlDocumentDialogs
    {
        ChosenPage(TForm4 &editor, const QString &path)
            : HtmlDocumentDialogs(editor)
            , path(path)
        { }
        QString runFileDialog(QFileDialog &) override { return path; }
        QString path;
    } chosen(*editor, path);
    editor->session().setPrompts(chosen);

    // Deletes the window from the event loop inside openFile(), so that call returns into a window
    // that no longer exists and may not touch it any more.
    ProgressWatch watch([&](QProgressDialog &) { delete editor.data(); });
    editor->openFile();
    QVERIFY(editor.isNull());
    // The read ends only after the window is gone. Its result then has no receiver, and the event
    // loop gets time to show that nothing goes wrong.
    reader.letGo();
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(50);
}

void TestEditor::unsavedEdits_prompt_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("proceeds");
    QTest::addColumn<bool>("saved");

    // Three actions with three answers each make nine rows, with names such as "open: discard".
    for (const QString &action : { u"new"_s, u"open"_s, u"close"_s }) {
        QTest::addRow("%s: save", qPrintable(action))
            << action << QMessageBox::Save << true << true;
        QTest::addRow("%s: discard", qPrintable(action))
            << action << QMessageBox::Discard << true << false;
        QTest::addRow("%s: cancel", qPrintable(action))
            << action << QMessageBox::Cancel << false << false;
    }
}

void TestEditor::unsavedEdits_prompt()
{
    QFETCH(QString, action);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, proceeds);
    QFETCH(bool, saved);

    EditorFixture f(Mode::Standard3D);
    const QString other = f.path(u"other.htm"_s);
    const QString saveTarget = f.path(u"saved.htm"_s);
    QVERIFY(writeBytes(other, "<p>other</p>"));
    f.editor.editor().insert(u"<!-- edit -->"_s);
    const QString edited = f.text();
    f.answer = answer;
    // The order of the two paths matters: the save dialog belonging to the question runs before
    // the open dialog.
    if (saved)
        f.chosenFiles.append(saveTarget);
    if (action == u"open"_s)
        f.chosenFiles.append(other);

    if (action == u"new"_s)
        f.editor.newDocument();
    else if (action == u"open"_s)
        f.editor.openFile();
    else
        QTest::mouseClick(&f.editor.closeButton(), Qt::LeftButton);

    QCOMPARE(f.prompts, 1);
    // Only the answer Save may create the file; Discard and Cancel leave none behind.
    QCOMPARE(QFile::exists(saveTarget), saved);
    // The file has one line break more than the editor's text, after the last line of the new
    // document.
    if (saved)
        QCOMPARE(readAll(saveTarget), (edited + u"\r\n"_s).toLocal8Bit());
    // After Cancel the command stops before its own work, so text, window and caption are as they
    // were.
    if (!proceeds) {
        QCOMPARE(f.text(), edited);
        QVERIFY(f.editor.isVisible());
        QCOMPARE(f.editor.windowTitle(), u"Internal HTML Editor - [Untitled]"_s);
        return;
    }
    if (action == u"new"_s) {
        QCOMPARE(f.lines(), standard3DDocument);
        QCOMPARE(f.editor.windowTitle(), u"Internal HTML Editor - [Untitled]"_s);
    } else if (action == u"open"_s) {
        QCOMPARE(f.text(), u"<p>other</p>"_s);
    } else {
        QVERIFY(!f.editor.isVisible());
    }
}

void TestEditor::unsavedEdits_saveCancelledKeepsDocument()
{
    EditorFixture f;
    f.editor.editor().insert(u"x"_s);
    const QString edited = f.text();
    f.answer = QMessageBox::Save; // and then the save dialog is cancelled
    f.editor.reject();
    QCOMPARE(f.prompts, 1);
    // The save dialog came once and was cancelled, as the script holds no path. That has to stop
    // the closing too, or the edit would be lost.
    QCOMPARE(f.dialogs, QList { QFileDialog::AcceptSave });
    QVERIFY(f.editor.isVisible());
    QCOMPARE(f.text(), edited);
}

void TestEditor::unsavedEdits_noPromptWithoutRealChange()
{
    EditorFixture f;
    // Navigation replaces a tag by itself, and undo returns to the saved text.
    f.editor.navigate(TagSearch::goToHead);
    f.editor.editor().insert(u"x"_s);
    f.editor.editor().undo();
    f.editor.newDocument();
    QCOMPARE(f.prompts, 0);
    f.editor.reject();
    QCOMPARE(f.prompts, 0);
    QVERIFY(!f.editor.isVisible());
}

void TestEditor::unsavedEdits_realMessageBox()
{
    // Built without the fixture, whose scripted answers would keep the real question from coming
    // up.
    GeneratorFixture generators;
    generators.generate(Mode::Standard3D);
    TForm3 viewer(generators.document);
    viewer.show();
    TForm4 editor;
    editor.setViewerCode(codeOf(viewer));
    editor.show();
    editor.editor().insert(u"x"_s);
    {
        MessageBoxAnswerer cancel(QMessageBox::Cancel);
        editor.reject();
        QCOMPARE(cancel.texts.size(), 1);
        QCOMPARE(
            cancel.buttons.first(), QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    }
    QVERIFY(editor.isVisible());
    {
        MessageBoxAnswerer discard(QMessageBox::Discard);
        // Closing the window the ordinary way leads to the same question as reject(), and to
        // exactly one box.
        editor.close();
        QCOMPARE(discard.texts.size(), 1);
    }
    QVERIFY(!editor.isVisible());
}

void TestEditor::dialogs_filtersAndOptions()
{
    EditorFixture f;
    const QStringList filters { u"HTML Files (*.htm *.html)"_s, u"All Files (*.*) (*)"_s };

    std::unique_ptr<QFileDialog> open(f.editor.dialogs().createOpenDialog());
    QCOMPARE(open->acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(open->fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(open->nameFilters(), filters);
    // Qt's own dialog is used instead of the desktop's, so the options checked here take effect
    // and the tests below can reach the dialog's parts.
    QVERIFY(open->testOption(QFileDialog::DontUseNativeDialog));
    QVERIFY(open->testOption(QFileDialog::HideNameFilterDetails));

    std::unique_ptr<QFileDialog> save(f.editor.dialogs().createSaveDialog(QString()));
    QCOMPARE(save->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(save->nameFilters(), filters);
    QCOMPARE(save->defaultSuffix(), u"htm"_s);
    // The dialog's own question before overwriting stays on. The create question concerns names
    // that do not exist yet, so the two do not overlap.
    QVERIFY(!save->testOption(QFileDialog::DontConfirmOverwrite));
    // Read-only: choosing a file changes none (see dialogs_deleteAndRenameNothing).
    QVERIFY(open->testOption(QFileDialog::ReadOnly));
    QVERIFY(save->testOption(QFileDialog::ReadOnly));
    QVERIFY(save->testOption(QFileDialog::DontUseNativeDialog));
    QVERIFY(save->isSizeGripEnabled());

    // The real save dialog, driven like a user: a name without suffix gets ".htm".
    QTemporaryDir dir;
    f.runDialog = [&dir](QFileDialog &dialog) {
        dialog.setDirectory(dir.path());
        // The timer fires inside the event loop that exec() starts below, when the dialog is up
        // and ready to be driven.
        QTimer::singleShot(0, &dialog, [&dialog] {
            dialog.selectFile(u"driven"_s);
            // accept() can be called through QDialog, where it is public; being virtual, it still
            // runs the file dialog's own version, with its checks.
            static_cast<QDialog &>(dialog).accept();
        });
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    // The name is new, so the create question comes as well; the fixture answers it with yes.
    QVERIFY(f.editor.saveAs());
    QVERIFY(QFile::exists(dir.filePath(u"driven.htm"_s)));
}

void TestEditor::dialogs_deleteAndRenameNothing_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("Open") << false;
    QTest::newRow("Save As") << true;
}

void TestEditor::dialogs_deleteAndRenameNothing()
{
    QFETCH(bool, save);
    EditorFixture f;
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(u"site/images"_s));
    const QString kept = dir.filePath(u"site/index.htm"_s);
    QVERIFY(writeBytes(kept, "<html>"));

    // The real dialog, shown: the folder is selected, Delete pressed on it and every question
    // that follows answered Yes, as a careless user would.
    bool active = false;
    // The flags start at the values that fail, and editable starts true. A dialog that could not
    // be driven therefore fails the checks at the end, although the function just returns early.
    bool selected = false;
    bool editable = true;
    f.runDialog = [&](QFileDialog &dialog) {
        dialog.setDirectory(dir.path());
        dialog.show();
        dialog.activateWindow();
        // The check macros cannot be used here, since they return without a value and this
        // function has to return a path. An empty one also cancels the dialog.
        if (!QTest::qWaitForWindowExposed(&dialog))
            return QString();
        // Keys reach the dialog's shortcuts only once it is active.
        active = QTest::qWaitForWindowActive(&dialog);
        // Both parts are found by type or by the name Qt gives them. Without them the function
        // gives up, and the checks below fail.
        auto *model = dialog.findChild<QFileSystemModel *>();
        auto *view = dialog.findChild<QListView *>(u"listView"_s);
        if (!model || !view)
            return QString();
        const QString site = QDir(dir.path()).filePath(u"site"_s);
        // The model reads folders in the background, so the entry may be missing at first and has
        // to be waited for.
        selected = QTest::qWaitFor([&] { return model->index(site).isValid(); });
        const QModelIndex index = model->index(site);
        // The flag decides whether the view lets a name be edited in place, so it stands for
        // renaming without having to try it.
        editable = model->flags(index).testFlag(Qt::ItemIsEditable);
        auto *proxy = view->model();
        // An index belongs to one model. If the view used another one in between, this one would
        // not fit, so an invalid index is set and selected turns false.
        view->setCurrentIndex(proxy == model ? index : QModelIndex());
        view->setFocus();
        selected = selected && view->currentIndex().isValid();
        {
            // Agrees to any question that deleting might raise, so only the dialog's own settings
            // can protect the folder.
            MessageBoxAnswerer yes(QMessageBox::Yes);
            QTest::keyClick(view, Qt::Key_Delete);
            QTest::qWait(100);
            // The context menu's entries, too, where the dialog offers them.
            for (QAction *action : dialog.findChildren<QAction *>()) {
                // Triggered directly as well, since the key alone would not show whether the
                // action itself still works.
                if (action->objectName() == u"qt_delete_action"_s)
                    action->trigger();
            }
            QTest::qWait(100);
        }
        dialog.reject();
        return QString();
    };
    if (save)
        QVERIFY(!f.editor.saveAs());
    else
        f.editor.openFile();
    QVERIFY(active);
    QVERIFY(selected);
    QCOMPARE(readAll(kept), QByteArray("<html>"));
    QVERIFY(QFileInfo(dir.filePath(u"site/images"_s)).isDir());
    // Nor can it be renamed in place.
    QVERIFY(!editable);
}

void TestEditor::saveAs_linkPutThereMeanwhile_isNotFollowed()
{
    // While the create question is open, a link to another file takes the chosen name.
    EditorFixture f;
    const QString path = f.path(u"chosen.htm"_s);
    const QString elsewhere = f.path(u"elsewhere.htm"_s);
    QVERIFY(writeBytes(elsewhere, "someone else's page"));
    // The first argument is what the link points to, the second the link's own name. The name is
    // free when the question is asked and taken when the answer comes back.
    f.duringCreatePrompt = [&](const QString &) { QFile::link(elsewhere, path); };
    f.chosenFiles = { path };
    MessageBoxAnswerer answerer;
    QVERIFY(!f.editor.saveAs());
    QCOMPARE(f.createPrompts, QStringList { path });
    QCOMPARE(readAll(elsewhere), QByteArray("someone else's page"));
    // The link is still there and its target unchanged, so the save neither wrote through the link
    // nor replaced it.
    QVERIFY(QFileInfo(path).isSymLink());
    QCOMPARE(answerer.texts.size(), 1);
    // The message names the file the link leads to, which the user could not tell from the chosen
    // path.
    QVERIFY2(answerer.texts.first().contains(QDir::toNativeSeparators(elsewhere)),
        qPrintable(answerer.texts.first()));
    QVERIFY(f.editor.windowTitle().endsWith(u"[Untitled]"_s));
}

void TestEditor::menus_entriesShortcutsAndIcons()
{
    EditorFixture f;
    QStringList titles;
    for (QAction *action : f.editor.menuBar().actions())
        titles.append(AccessibilityTree::shownText(action->text()));
    QCOMPARE(titles, (QStringList { u"File"_s, u"Edit"_s, u"Find..."_s }));

    struct Entry
    {
        QString menu;
        QString text;
        QKeySequence shortcut;
        bool icon;
    };
    // An empty key sequence means that the entry must have no shortcut; the comparison below is
    // exact in that case too.
    const Entry entries[] = {
        { u"File"_s, u"New"_s, QKeySequence(), true },
        { u"File"_s, u"Open"_s, QKeySequence(u"Ctrl+O"_s), true },
        { u"File"_s, u"Save As"_s, QKeySequence(u"Ctrl+S"_s), true },
        { u"File"_s, u"Close Editor"_s, QKeySequence(u"Ctrl+W"_s), false },
        { u"Edit"_s, u"Cut"_s, QKeySequence(u"Ctrl+X"_s), true },
        { u"Edit"_s, u"Copy"_s, QKeySequence(u"Ctrl+C"_s), true },
        { u"Edit"_s, u"Paste"_s, QKeySequence(u"Ctrl+V"_s), true },
        { u"Edit"_s, u"Undo"_s, QKeySequence(u"Ctrl+Z"_s), false },
        { u"Edit"_s, u"Redo"_s, QKeySequence(u"Ctrl+A"_s), false },
        { u"Find..."_s, u"Go to <HEAD> tag"_s, QKeySequence(), false },
        { u"Find..."_s, u"Go before closing </head> tag"_s, QKeySequence(), false },
        { u"Find..."_s, u"Go to inside <body> tag"_s, QKeySequence(), false },
    };
    for (const Entry &entry : entries) {
        QAction *action = actionNamed(menuNamed(f.editor, entry.menu), entry.text);
        QVERIFY2(action, qPrintable(entry.text));
        QCOMPARE(action->shortcut(), entry.shortcut);
        QCOMPARE(!action->icon().isNull(), entry.icon);
    }
    // Separators after Save As and Paste.
    const auto fileActions = menuNamed(f.editor, u"File"_s)->actions();
    // Index 3 follows three entries, counted from 0, in both menus.
    QVERIFY(fileActions.at(3)->isSeparator());
    const auto editActions = menuNamed(f.editor, u"Edit"_s)->actions();
    QVERIFY(editActions.at(3)->isSeparator());
    // No two actions share a key.
    QList<QKeySequence> keys;
    // Searches the whole window, not only the menus: when two actions in it share a key, Qt finds
    // the key ambiguous and runs neither.
    for (QAction *action : f.editor.findChildren<QAction *>()) {
        if (action->shortcut().isEmpty())
            continue;
        QVERIFY2(!keys.contains(action->shortcut()), qPrintable(action->text()));
        keys.append(action->shortcut());
    }
}

void TestEditor::fileMenu_openingRunsNothing()
{
    EditorFixture f;
    f.editor.editor().insert(u"edit"_s);
    const QString edited = f.text();
    QMenu *file = menuNamed(f.editor, u"File"_s);
    // Opens the menu as a user would, without choosing an entry, so a command tied to the opening
    // would show in the text or as a question.
    f.editor.menuBar().setActiveAction(file->menuAction());
    QTRY_VERIFY(file->isVisible());
    file->hide();
    QCOMPARE(f.text(), edited);
    QCOMPARE(f.prompts, 0);
}

void TestEditor::shortcuts_cutRedoClose()
{
    EditorFixture f;
    f.editor.activateWindow();
    // Keys reach a window's shortcuts only while the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&f.editor));
    HtmlDocumentEditor &editor = f.editor.editor();
    editor.setFocus();
    editor.loadDocument(u"cut me"_s, u"\r\n");

    // Selects four characters, the first word with its space, so the two remaining letters are
    // left after cutting.
    editor.setSelection(0, 0, 0, 4);
    QTest::keyClick(&editor, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(f.text(), u"me"_s);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"cut "_s);
    QVERIFY(f.editor.isVisible());

    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.text(), u"cut me"_s);
    // Ctrl+A is Redo in this editor, as the menu test states, so it repeats the cut instead of
    // selecting the text.
    QTest::keyClick(&editor, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.text(), u"me"_s);

    f.answer = QMessageBox::Discard;
    // The redone cut is an unsaved edit, so closing by key asks once.
    QTest::keyClick(&editor, Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(f.prompts, 1);
    QVERIFY(!f.editor.isVisible());
}

void TestEditor::editShortcuts_fieldsKeepTheirOwn_data()
{
    QTest::addColumn<bool>("inHeadPane");
    QTest::newRow("focus in the body attribute field") << false;
    QTest::newRow("focus in the head code pane") << true;
}

void TestEditor::editShortcuts_fieldsKeepTheirOwn()
{
    QFETCH(bool, inHeadPane);
    EditorFixture f;
    f.editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.editor));
    HtmlDocumentEditor &editor = f.editor.editor();
    editor.loadDocument(u"cut me"_s, u"\r\n");
    // The document has a selection too, so a key that went to it by mistake would change its text
    // or put the wrong text on the clipboard.
    editor.setSelection(0, 0, 0, 4);

    // The other field holds a selection of its own that the keys must leave alone.
    QLineEdit &field = f.editor.bodyAttributeField();
    HeadCodePane &pane = f.editor.headCodePane();
    field.setText(u"field"_s);
    field.selectAll();
    pane.setText(u"pane"_s);
    pane.selectAll();
    // The cast gives both branches a common type, since the two fields are of different classes.
    QWidget *focused = inHeadPane ? static_cast<QWidget *>(&pane) : &field;
    focused->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focused);
    // A known text on the clipboard, so the check after copying cannot pass on something left from
    // before.
    QGuiApplication::clipboard()->setText(u"before"_s);

    // The field with the focus copies, cuts and undoes in itself; the document stays.
    const QString own = inHeadPane ? u"pane"_s : u"field"_s;
    QTest::keyClick(focused, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), own);
    QTest::keyClick(focused, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(inHeadPane ? pane.text() : field.text(), QString());
    QCOMPARE(f.text(), u"cut me"_s);
    // Undo has to work in the field itself; sent to the document it would leave the field empty.
    QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(inHeadPane ? pane.text() : field.text(), own);
    QCOMPARE(f.text(), u"cut me"_s);

    QCOMPARE(field.text(), u"field"_s);
    QCOMPARE(pane.text(), u"pane"_s);
    QCOMPARE(QApplication::focusWidget(), focused);
    // Other keys still reach the field: typing replaces its selection.
    field.selectAll();
    pane.selectAll();
    QTest::keyClick(focused, Qt::Key_Q);
    QCOMPARE(inHeadPane ? pane.text() : field.text(), u"q"_s);
    QCOMPARE(f.text(), u"cut me"_s);
}

void TestEditor::toolBar_hintsAndCommands()
{
    EditorFixture f;
    QStringList hints;
    QStringList shown;
    QList<QAction *> tools;
    for (QAction *action : f.editor.toolBar().actions()) {
        if (action->isSeparator()) {
            // A bar stands for each separator, so one comparison covers the hints, their order and
            // their grouping.
            hints.append(u"|"_s);
            shown.append(u"|"_s);
            continue;
        }
        QVERIFY(!action->icon().isNull());
        hints.append(HintText::of(*action));
        // What the tool tip shows on screen.
        auto *button = f.editor.toolBar().widgetForAction(action);
        QVERIFY(button);
        // The tool tip is rich text. Turned into plain text it reads as on screen, with one line
        // feed per break, while the hint itself keeps CR LF.
        shown.append(QTextDocumentFragment::fromHtml(button->toolTip()).toPlainText());
        tools.append(action);
    }
    QCOMPARE(shown,
        (QStringList { u"Clear editor and create\nempty HTML file"_s, u"|"_s,
            u"Open existing HTML\nfile for editing"_s, u"|"_s, u"Save current file"_s, u"|"_s,
            u"Cut Selected Text"_s, u"Copy Selected Text\nto clipboard"_s,
            u"Paste clipboard content"_s }));
    QCOMPARE(hints,
        (QStringList { u"Clear editor and create\r\nempty HTML file"_s, u"|"_s,
            u"Open existing HTML\r\nfile for editing"_s, u"|"_s, u"Save current file"_s, u"|"_s,
            u"Cut Selected Text"_s, u"Copy Selected Text\r\nto clipboard"_s,
            u"Paste clipboard content"_s }));

    // The tools are the menu entries that run the same commands.
    QMenu *file = menuNamed(f.editor, u"File"_s);
    QMenu *edit = menuNamed(f.editor, u"Edit"_s);
    // The same action objects are expected, not similar ones, so enabling an entry in the menu
    // enables the tool as well.
    QCOMPARE(tools,
        (QList<QAction *> { actionNamed(file, u"New"_s), actionNamed(file, u"Open"_s),
            actionNamed(file, u"Save As"_s), actionNamed(edit, u"Cut"_s),
            actionNamed(edit, u"Copy"_s), actionNamed(edit, u"Paste"_s) }));
    QVERIFY(!tools.contains(nullptr));

    // Save on the toolbar is Save As.
    f.chosenFiles = { f.path(u"tool.htm"_s) };
    // Separators were left out of tools, so the order is New, Open, Save As, Cut, Copy, Paste,
    // from 0 to 5.
    tools.at(2)->trigger();
    QVERIFY(QFile::exists(f.path(u"tool.htm"_s)));
    // Copy, cut and paste act on the document editor.
    f.editor.editor().loadDocument(u"abc"_s, u"\r\n");
    f.editor.editor().setSelection(0, 0, 0, 1);
    tools.at(4)->trigger(); // copy
    QCOMPARE(QGuiApplication::clipboard()->text(), u"a"_s);
    tools.at(3)->trigger(); // cut
    QCOMPARE(f.text(), u"bc"_s);
    f.editor.editor().setCursorPosition(0, 2);
    tools.at(5)->trigger(); // paste
    // The letter cut from the front is pasted at column 2, the end of what was left.
    QCOMPARE(f.text(), u"bca"_s);
}

void TestEditor::window_partsAndTexts()
{
    EditorFixture f;
    QCOMPARE(f.editor.tabs().tabText(0), u"Code View"_s);
    QCOMPARE(f.editor.tabs().tabText(1), u"Preview"_s);
    QCOMPARE(f.editor.tabs().widget(1), &f.editor.previewView());
    QVERIFY(qobject_cast<QsciLexerHTML *>(f.editor.editor().lexer()));
    QCOMPARE(f.editor.editor().marginType(0), QsciScintilla::NumberMargin);
    QVERIFY(f.editor.editor().marginWidth(0) > 0);
    QCOMPARE(f.editor.headCodePane().size(), QSize(156, 106));
    // The head code pane shows no line numbers, unlike the document editor.
    QCOMPARE(f.editor.headCodePane().marginWidth(0), 0);
    QCOMPARE(AccessibilityTree::shownText(f.editor.insertHeadButton().text()), u"Insert ..."_s);
    QCOMPARE(AccessibilityTree::shownText(f.editor.insertBodyButton().text()), u"Insert ..."_s);
    QCOMPARE(HintText::of(f.editor.insertHeadButton()),
        u"Isert <head> code to html file\r\n(where cursor is placed)"_s);
    QCOMPARE(HintText::of(f.editor.insertBodyButton()),
        u"Isert <body ...> code to html file\r\n(where cursor is placed)"_s);
    QCOMPARE(QTextDocumentFragment::fromHtml(f.editor.insertHeadButton().toolTip()).toPlainText(),
        u"Isert <head> code to html file\n(where cursor is placed)"_s);
    QCOMPARE(QTextDocumentFragment::fromHtml(f.editor.insertBodyButton().toolTip()).toPlainText(),
        u"Isert <body ...> code to html file\n(where cursor is placed)"_s);
    QCOMPARE(AccessibilityTree::shownText(f.editor.closeButton().text()), u"Close"_s);

    // The labels' texts are gathered first and then looked up, so where each label sits in the
    // window does not matter here.
    QStringList texts;
    for (const QLabel *label : f.editor.findChildren<QLabel *>())
        texts.append(label->text());
    for (const QString &text :
        { u"You must insert this code \r\nbetween <head> and \r\n</head> tags of target\r\nHTML page"_s,
            u"Insert this code into \r\n<body ...> tag of\r\ntarget page (BEFORE\r\nthe closing bracket)"_s,
            u"<body "_s, u">"_s })
        QVERIFY2(texts.contains(text), qPrintable(text));
    const auto boxes = f.editor.findChildren<QGroupBox *>();
    QVERIFY(std::any_of(boxes.begin(), boxes.end(),
        [](const QGroupBox *box) { return box->title() == u" HTML File: "_s; }));
}

void TestEditor::window_screenshot()
{
    EditorFixture f(Mode::Fader);
    QVERIFY(QTest::qWaitForWindowExposed(&f.editor));
    // Once painted, the long doctype line gives the editor its horizontal scroll bar.
    f.editor.grab();
    QTRY_VERIFY(f.editor.editor().horizontalScrollBar()->isVisible());
    // Without this environment variable no picture is written, and the rest of the test runs all
    // the same.
    const QString shots = qEnvironmentVariable("QUENDREL_SCREENSHOTS");
    if (!shots.isEmpty())
        QVERIFY(f.editor.grab().save(shots + u"/editor.png"_s));
    QCOMPARE(f.editor.size(), QSize(651, 493));
    const QSize minimum = f.editor.layout()->minimumSize();
    // If the layout needed more than this, the window would be forced beyond its intended size.
    QVERIFY2(minimum.width() <= 651 && minimum.height() <= 493,
        qPrintable(u"%1 x %2"_s.arg(minimum.width()).arg(minimum.height())));
}

void TestEditor::codeColumn_captionsFitTheirText_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<bool>("whileOpen");
    QTest::newRow("nominal: the desktop's font") << 1.0 << false;
    QTest::newRow("large font: one and a half times") << 1.5 << false;
    QTest::newRow("large font: twice") << 2.0 << false;
    QTest::newRow("large font: twice, set while the window is open") << 2.0 << true;
}

void TestEditor::codeColumn_captionsFitTheirText()
{
    QFETCH(qreal, scale);
    QFETCH(bool, whileOpen);
    const QFont desktop = QApplication::font();
    // The font belongs to the whole application. The guard restores it also when a failed check
    // leaves the function early.
    const auto restore = qScopeGuard([&desktop] { QApplication::setFont(desktop); });
    QFont font = desktop;
    font.setPointSizeF(desktop.pointSizeF() * scale);
    // Either the window is built with the larger font, or it is built with the desktop's and gets
    // the larger one while open, which takes another path through the code.
    if (!whileOpen)
        QApplication::setFont(font);

    EditorFixture f(Mode::Fader);
    QVERIFY(QTest::qWaitForWindowExposed(&f.editor));
    auto *column = f.editor.findChild<QWidget *>(u"CodeColumn"_s);
    QVERIFY(column);
    if (whileOpen) {
        const int before = column->width();
        QApplication::setFont(font);
        // The new font reaches the widgets through events, so the growth of the column is waited
        // for.
        QTRY_VERIFY(column->width() > before);
    }
    // A wider column must still lie wholly inside the window, so the window has to give it room.
    QTRY_VERIFY(f.editor.rect().contains(column->geometry()));
    if (const QString shots = qEnvironmentVariable("QUENDREL_SCREENSHOTS"); !shots.isEmpty())
        QVERIFY(f.editor.grab().save(
            shots + u"/editor-font-%1%2.png"_s.arg(scale).arg(whileOpen ? u"-open"_s : QString())));
    for (const QString &name : { u"HeadCodeCaption"_s, u"BodyCodeCaption"_s }) {
        auto *label = f.editor.findChild<QLabel *>(name);
        QVERIFY2(label && label->isVisible(), qPrintable(name));
        QCOMPARE(label->font().pointSizeF(), font.pointSizeF());
        // Every line of the caption whole, as the label draws it.
        const QRect needed
            = QFontMetrics(label->font())
                  .boundingRect(QRect(0, 0, 4000, 4000), int(label->alignment()), label->text());
        // The room for the text itself, without the label's frame and margins.
        const QRect room = label->contentsRect();
        QVERIFY2(needed.width() <= room.width() && needed.height() <= room.height(),
            qPrintable(u"%1: needs %2 x %3, has %4 x %5"_s.arg(name)
                           .arg(needed.width())
                           .arg(needed.height())
                           .arg(room.width())
                           .arg(room.height())));
        QTRY_VERIFY(column->rect().contains(label->geometry()));
    }
    // The buttons under them too.
    for (QPushButton *button : { &f.editor.insertHeadButton(), &f.editor.insertModernButton() })
        QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
    qInfo("column %d px wide at %.1f pt", column->width(), font.pointSizeF());
    // At the desktop's font the column keeps its width of old.
    if (scale == 1.0)
        QCOMPARE(column->width(), 173);
}

void TestEditor::keyboard_tabOrderWithoutTrap()
{
    EditorFixture f(Mode::Fader);
    f.editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.editor));
    QCOMPARE(QApplication::focusWidget(), &f.editor.editor());
    const QStringList expected { u"HTML document"_s, u"Go to <head> tag"_s,
        u"Go before closing </head> tag"_s, u"Go inside <body> tag"_s, u"Head code"_s,
        u"Insert head code"_s, u"Body attribute"_s, u"Insert body attribute"_s, u"Close"_s,
        u"Code View"_s };
    QCOMPARE(AccessibilityTree::tabWalk().join(u" | "_s), expected.join(u" | "_s));
    // Going backwards has to make as many stops as going forwards; fewer would mean that some
    // control holds on to the focus.
    QCOMPARE(AccessibilityTree::tabWalk(Qt::Key_Backtab).size(), expected.size());
}

void TestEditor::keyboard_enterRunsTheFocusedButton()
{
    EditorFixture f(Mode::Fader);
    f.editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.editor));
    HtmlDocumentEditor &editor = f.editor.editor();
    editor.setCursorPosition(0, 0);

    // The reason given is the Tab key, as for a user who came by keyboard.
    f.editor.insertBodyButton().setFocus(Qt::TabFocusReason);
    QTest::keyClick(&f.editor.insertBodyButton(), Qt::Key_Return);
    // The attribute landed at the caret, at the very start, so Return ran the focused button and
    // not another one of the window.
    QVERIFY(f.text().startsWith(u" onload=\"fader()\"<!DOCTYPE"_s));
    QVERIFY(f.editor.isVisible());

    f.editor.navigationButtons().at(2)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.editor.navigationButtons().at(2), Qt::Key_Enter);
    int line = -1, index = -1;
    editor.getCursorPosition(&line, &index);
    // The expected line is looked up in the text. A missing line would give -1, the same as the
    // starting value of line, so the check after it rules that out.
    QCOMPARE(line, int(f.lines().indexOf(u"<body  onload=\"fader()\">"_s)));
    QVERIFY(line > 0);

    // Enter in the body field does not close the editor.
    QLineEdit &field = f.editor.bodyAttributeField();
    field.setFocus(Qt::TabFocusReason);
    QTest::keyClicks(&field, u"x"_s);
    QTest::keyClick(&field, Qt::Key_Return);
    QVERIFY(f.editor.isVisible());
    // The document was changed above, so even an attempt to close would have asked; a count of
    // zero shows that there was none.
    QCOMPARE(f.prompts, 0);
}

void TestEditor::keyboard_insertButtonsByMnemonic()
{
    EditorFixture f(Mode::Fader);
    f.editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.editor));
    HtmlDocumentEditor &editor = f.editor.editor();
    editor.loadDocument(QString(), u"\r\n");
    editor.setFocus();
    QTest::keyClick(&editor, Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(f.text(), u" onload=\"fader()\""_s);
    QTest::keyClick(&editor, Qt::Key_I, Qt::AltModifier);
    // The head code follows the attribute, so inserting by button leaves the caret behind the new
    // text, ready for the next insertion.
    QTRY_COMPARE(f.text(), u" onload=\"fader()\""_s + f.editor.headCodePane().linesText());
    QVERIFY(editor.hasFocus());
}

void TestEditor::keyboard_documentTabInsertsCtrlTabLeavesEscapeCloses()
{
    EditorFixture f;
    f.editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.editor));
    HtmlDocumentEditor &editor = f.editor.editor();
    editor.loadDocument(u"<html>"_s, u"\r\n");
    editor.setFocus();
    editor.setCursorPosition(0, 0);
    QTest::keyClick(&editor, Qt::Key_Tab);
    QCOMPARE(f.text(), u"\t<html>"_s);
    QVERIFY(editor.hasFocus());

    // Tab types a character in the document, so with Ctrl it is the way out by keyboard; without
    // it the focus would be trapped there.
    QTest::keyClick(&editor, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), f.editor.navigationButtons().at(0));
    // The tab widget must not take the same keys for changing its page.
    QCOMPARE(f.editor.tabs().currentIndex(), int(TForm4::codeViewTab));
    editor.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&editor, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!editor.hasFocus());
    QCOMPARE(f.text(), u"\t<html>"_s);

    // Escape reaches the window: the edit is unsaved, so it asks; Cancel keeps it open.
    editor.setFocus(Qt::TabFocusReason);
    f.answer = QMessageBox::Cancel;
    QTest::keyClick(&editor, Qt::Key_Escape);
    QCOMPARE(f.prompts, 1);
    QVERIFY(f.editor.isVisible());
    f.answer = QMessageBox::Discard;
    QTest::keyClick(&editor, Qt::Key_Escape);
    QTRY_VERIFY(!f.editor.isVisible());
}

void TestEditor::bookmarks_toggleAndJump_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("setKey");
    // The codes of the digit keys follow one another, so adding the number to the first gives the
    // right key.
    for (int number = 0; number < 10; ++number)
        QTest::addRow("bookmark %d", number) << number << int(Qt::Key_0 + number);
    // With Shift held a US keyboard reports the digit key's sign.
    QTest::newRow("bookmark 3 as Ctrl+Shift+#") << 3 << int(Qt::Key_NumberSign);
    QTest::newRow("bookmark 0 as Ctrl+Shift+)") << 0 << int(Qt::Key_ParenRight);
}

void TestEditor::bookmarks_toggleAndJump()
{
    QFETCH(int, number);
    QFETCH(int, setKey);
    EditorFixture f;
    HtmlDocumentEditor &editor = f.editor.editor();
    editor.setFocus();
    const Qt::Key digit = Qt::Key(Qt::Key_0 + number);

    editor.setCursorPosition(7, 3);
    QTest::keyClick(&editor, Qt::Key(setKey), Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor.bookmarkLine(number), 7);
    // The marker's number is the bookmark's number, and the mask has one bit per marker: bookmark
    // 3 gives 1 shifted by 3, which is 8.
    QVERIFY(editor.markersAtLine(7) & (1U << number));
    // The digit and its sign must not end up in the text as typed characters.
    QCOMPARE(f.text(), standard3DDocument.join(u"\r\n"_s));

    editor.setCursorPosition(0, 0);
    QTest::keyClick(&editor, digit, Qt::ControlModifier);
    int line = -1, index = -1;
    editor.getCursorPosition(&line, &index);
    QCOMPARE(line, 7);
    // A jump goes to the start of the line, not to column 3, where the bookmark was set.
    QCOMPARE(index, 0);

    // The same keys on the same line clear it; going to a cleared bookmark stays put.
    QTest::keyClick(&editor, Qt::Key(setKey), Qt::ControlModifier | Qt::ShiftModifier);
    // -1 means that the number has no line.
    QCOMPARE(editor.bookmarkLine(number), -1);
    QCOMPARE(editor.markersAtLine(7), 0U);
    editor.setCursorPosition(2, 1);
    QTest::keyClick(&editor, digit, Qt::ControlModifier);
    editor.getCursorPosition(&line, &index);
    QCOMPARE(line, 2);
    QCOMPARE(index, 1);
    QCOMPARE(f.text(), standard3DDocument.join(u"\r\n"_s));
}

void TestEditor::bookmarks_oneLinePerNumber()
{
    EditorFixture f;
    HtmlDocumentEditor &editor = f.editor.editor();
    editor.setFocus();
    editor.setCursorPosition(3, 0);
    QTest::keyClick(&editor, Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&editor, Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier);
    editor.setCursorPosition(9, 0);
    QTest::keyClick(&editor, Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
    // Bookmark 1 moved to line 9; bookmark 2 stays on line 3.
    QCOMPARE(editor.bookmarkLine(1), 9);
    QCOMPARE(editor.bookmarkLine(2), 3);
    // The mask is 4, the bit of bookmark 2 alone: the mark of bookmark 1 has left the line
    // together with its number.
    QCOMPARE(editor.markersAtLine(3), 1U << 2);
    // The margin shows them.
    QVERIFY(editor.marginWidth(1) > 0);
    QVERIFY(editor.marginMarkerMask(1) & (1 << 1));
    // A new document has none.
    f.editor.newDocument();
    // Bookmarks belong to the document, so they must not stay behind on lines of the new one.
    QCOMPARE(editor.bookmarkLine(1), -1);
    QCOMPARE(editor.bookmarkLine(2), -1);
}

void TestEditor::saveAs_asksBeforeCreating_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("written");
    QTest::newRow("new file, yes: created") << false << true << true << true;
    QTest::newRow("new file, no: nothing written") << false << false << true << false;
    // The answer is no, yet the file is written: for an existing file this question is not asked
    // at all.
    QTest::newRow("existing file: no question") << true << false << false << true;
}

void TestEditor::saveAs_asksBeforeCreating()
{
    QFETCH(bool, exists);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, written);
    EditorFixture f;
    const QString path = f.path(u"created.htm"_s);
    if (exists)
        QVERIFY(writeBytes(path, QByteArray("old")));
    f.createAnswer = answer;
    f.chosenFiles = { path };
    // The result of saveAs() has to tell the truth in both directions, since closing with Save
    // relies on it.
    QCOMPARE(f.editor.saveAs(), written);
    QCOMPARE(f.createPrompts, asked ? QStringList { path } : QStringList());
    QFile file(path);
    if (written) {
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The document's lines, each followed by a line break.
        QCOMPARE(QString::fromLocal8Bit(file.readAll()), f.text() + u"\r\n"_s);
    } else {
        QVERIFY(!file.exists());
        // After a refused creation the document still has no file, and the caption must not take
        // the chosen name.
        QVERIFY(f.editor.windowTitle().endsWith(u"[Untitled]"_s));
    }
}

void TestEditor::saveAs_createQuestionInMessageBox()
{
    EditorFixture f;
    // Unset, so the question comes in its real message box, with its wording and buttons.
    f.createAnswer.reset();
    const QString path = f.path(u"asked.htm"_s);
    f.chosenFiles = { path };
    MessageBoxAnswerer no(QMessageBox::No);
    QVERIFY(!f.editor.saveAs());
    QCOMPARE(no.texts.size(), 1);
    QVERIFY2(
        no.texts.first().contains(QDir::toNativeSeparators(path)), qPrintable(no.texts.first()));
    QVERIFY(no.texts.first().contains(u"create"_s));
    QCOMPARE(no.buttons.first(), QMessageBox::Yes | QMessageBox::No);
    QVERIFY(!QFile::exists(path));
}

void TestEditor::lineNumbers_gutterGrowsWithLines()
{
    EditorFixture f;
    HtmlDocumentEditor &editor = f.editor.editor();
    auto textWidth = [&editor](const char *text) {
        // Measured by the editor in the style of its line numbers, so the checks hold for any font
        // instead of relying on fixed pixel widths.
        return int(editor.SendScintilla(
            QsciScintillaBase::SCI_TEXTWIDTH, QsciScintillaBase::STYLE_LINENUMBER, text));
    };
    // Even the short new document keeps room for four digits, so the margin does not change width
    // while a page grows to 9999 lines.
    QVERIFY(editor.marginWidth(0) >= textWidth("9999"));

    QStringList many;
    // The count has six digits, so room for four would cut the last line numbers short.
    for (int i = 0; i < 123456; ++i)
        many.append(u"x"_s);
    editor.loadDocument(many.join(u"\r\n"_s), u"\r\n");
    QCOMPARE(editor.lines(), 123456);
    // Room for every digit of the last line number.
    QVERIFY2(editor.marginWidth(0) >= textWidth("123456"),
        qPrintable(u"%1 < %2"_s.arg(editor.marginWidth(0)).arg(textWidth("123456"))));
    QVERIFY(editor.lineNumberDigits() >= 6);

    // Typed lines count too: from 9999 to 10000 lines.
    editor.loadDocument(QStringList(9999, u"y"_s).join(u"\r\n"_s), u"\r\n");
    const int before = editor.marginWidth(0);
    editor.setCursorPosition(9998, 1);
    editor.insert(u"\r\n"_s);
    QCOMPARE(editor.lines(), 10000);
    QVERIFY(editor.marginWidth(0) >= textWidth("10000"));
    QVERIFY(editor.marginWidth(0) >= before);
}

void TestEditor::accessibility_everyControlNamedInPlainText()
{
    EditorFixture f(Mode::Fader);
    f.editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.editor));
    const QStringList faults = AccessibilityTree::faults(&f.editor);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));

    auto *head = QAccessible::queryAccessibleInterface(&f.editor.insertHeadButton());
    auto *body = QAccessible::queryAccessibleInterface(&f.editor.insertBodyButton());
    // Both buttons show the same caption, so a screen reader's user can tell them apart only by
    // their accessible names.
    QVERIFY(head->text(QAccessible::Name) != body->text(QAccessible::Name));
    // The hint's line break has become a space, so the description is read as one sentence.
    QCOMPARE(head->text(QAccessible::Description),
        u"Isert <head> code to html file (where cursor is placed)"_s);
    for (QAction *action : f.editor.toolBar().actions()) {
        if (action->isSeparator())
            continue;
        // The accessible object belongs to the button that the tool bar made for the action, not
        // to the action itself.
        auto *tool
            = QAccessible::queryAccessibleInterface(f.editor.toolBar().widgetForAction(action));
        QVERIFY(!tool->text(QAccessible::Name).isEmpty());
        QVERIFY2(!AccessibilityTree::looksLikeMarkup(tool->text(QAccessible::Description)),
            qPrintable(tool->text(QAccessible::Description)));
        QVERIFY(!tool->text(QAccessible::Description).isEmpty());
    }
}

// Supplies main() with the application object that widgets need. The include below is required
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
