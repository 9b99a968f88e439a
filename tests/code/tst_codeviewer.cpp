// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccessibilityTree.h"
#include "GeneratorFixture.h"
#include "HeadCodePane.h"
#include "HintText.h"
#include "ModernCodeFiles.h"
#include "ModernScrollbarCode.h"
#include "TForm3.h"
#include "TJvAppearingLabel.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <Qsci/qscilexerjavascript.h>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>

using namespace Qt::StringLiterals;

// Checks the window that shows generated scrollbar code for copying, driving it as a user would by
// mouse, keyboard and accessibility interface. The usual path is: GeneratorFixture fills a
// StyleDocument for one Mode, a TForm3 is built on that document, show() loads the code into its
// panes, and the test reads panes, fields or clipboard. The viewer reads the document again when
// shown, so the fixture is declared first and outlives it. The clipboard is shared by the tests,
// which is why those that copy set or clear it beforehand. Two tests do without a window and check
// the head pane and the file saving directly.
Q_DECLARE_METATYPE(Mode)

namespace {

// The single line that the first Fader preset puts in the head, leading space included; the
// showSequence and copyHeadCode rows both compare against it. In the script maxing is 2000050 + 70
// = 2000120. Since i is raised before it is tested, it reaches 2000120, and the next step to
// 2000121 sets it back to 2000050.
const QString fadeScript
    = u" <script language=\"JavaScript\">var sleeping = 13;var starting=2000050;var peep=70;var maxing=starting+peep;var i = starting; function fader(){  if (document.all){i+=1;if (i>maxing) {i=starting;}  document.body.style.scrollbarBaseColor = i;timer=setTimeout('fader()', sleeping );   }}</script>"_s;

// Gathers label texts at any depth, as findChildren searches recursively and includes hidden
// labels. Callers should look for a text in the list and not rely on its position.
QStringList labelTexts(const QWidget &window)
{
    QStringList texts;
    for (const QLabel *label : window.findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

} // namespace

// The _data functions supply the rows for the test of the same name, and Qt Test runs that test
// once per row. Fixture and viewer are locals of each run, so edits made in one row cannot reach
// the next.
class TestCodeViewer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void modernTab_showsAndCopiesTheModernCode();
    void modernTab_copiesCssAndSavesFiles_data();
    void modernTab_copiesCssAndSavesFiles();
    void modernTab_saveFailureIsReported();
    void showSequence_data();
    void showSequence();
    void showSequence_runsOnEveryShow();
    void edits_stayInTheViewer();
    void copyHeadCode_data();
    void copyHeadCode();
    void copyBodyAttribute();
    void hints_showTheirTags();
    void labels_haveTheirTexts();
    void labels_slideInWhenShown();
    void openEditor_emitsRequest();
    void close_endsTheWindow();
    void headPane_lookAndLines();
    void window_fitsItsSizeWithoutClipping();

    void keyboard_tabOrderTopToBottomWithoutTrap();
    void keyboard_enterRunsTheFocusedButton_data();
    void keyboard_enterRunsTheFocusedButton();
    void keyboard_enterInBodyFieldKeepsWindowAndEdit();
    void keyboard_headPaneTabLeavesEscapeCloses();
    void keyboard_mnemonicsCopyEachCode();
    void accessibility_everyControlNamedInPlainText();

private:
    static void showActive(TForm3 &viewer);
};

// Key and focus tests need the active window: QApplication::focusWidget() is null while no window
// of the application has the focus. QVERIFY returns from this helper alone, so after a timeout the
// failure is recorded and the calling test still runs on.
void TestCodeViewer::showActive(TForm3 &viewer)
{
    viewer.show();
    viewer.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&viewer));
}

// The Fader is used because it fills the body attribute. With an empty attribute the body part is
// disabled, and Tab passes over disabled widgets, so the walk would be shorter than the seven
// stops expected here.
void TestCodeViewer::keyboard_tabOrderTopToBottomWithoutTrap()
{
    GeneratorFixture fixture;
    fixture.generate(Mode::Fader);
    TForm3 viewer(fixture.document);
    showActive(viewer);
    // The head pane has the focus as soon as the window is active, without any key pressed.
    QCOMPARE(QApplication::focusWidget(), &viewer.headCodePane());
    const QStringList expected { u"Head code"_s, u"Copy head code to clipboard"_s,
        u"Body attribute"_s, u"Copy body attribute to clipboard"_s, u"Open Internal HTML Editor"_s,
        u"Close"_s, u"Classic code"_s };
    // Joined into one string, so that a failure prints both orders in full instead of the first
    // entry that differs.
    QCOMPARE(AccessibilityTree::tabWalk().join(u" | "_s), expected.join(u" | "_s));
    // Backwards the number of stops is compared, not their order: seven again, so no control holds
    // the focus in that direction either.
    QCOMPARE(AccessibilityTree::tabWalk(Qt::Key_Backtab).size(), expected.size());
}

// The key travels as an int column and is turned back into a Qt::Key in the test. Space is a
// button's own key, while Return and Enter are also handled by the dialog, so the three can take
// different routes.
void TestCodeViewer::keyboard_enterRunsTheFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

// Presses the four buttons in turn within one window. After each of the first three the window
// must still be visible, because in a QDialog an Enter key may press a default button other than
// the one meant.
void TestCodeViewer::keyboard_enterRunsTheFocusedButton()
{
    QFETCH(int, key);
    GeneratorFixture fixture;
    fixture.generate(Mode::Fader);
    TForm3 viewer(fixture.document);
    showActive(viewer);
    // Text left by an earlier row or test would otherwise satisfy the comparison below without any
    // copying.
    QGuiApplication::clipboard()->clear();

    viewer.copyHeadButton().setFocus(Qt::TabFocusReason);
    QTest::keyClick(&viewer.copyHeadButton(), Qt::Key(key));
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), viewer.headCodePane().linesText());
    QVERIFY(viewer.isVisible());

    viewer.copyBodyButton().setFocus(Qt::TabFocusReason);
    QTest::keyClick(&viewer.copyBodyButton(), Qt::Key(key));
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), u" onload=\"fader()\""_s);
    QVERIFY(viewer.isVisible());

    // A spy counts from its creation, so it has to exist before the key is pressed.
    QSignalSpy editor(&viewer, &TForm3::editorRequested);
    viewer.openEditorButton().setFocus(Qt::TabFocusReason);
    QTest::keyClick(&viewer.openEditorButton(), Qt::Key(key));
    QTRY_COMPARE(editor.count(), 1);
    QVERIFY(viewer.isVisible());

    // Close comes last, since the steps before it need the window open.
    viewer.closeButton().setFocus(Qt::TabFocusReason);
    QTest::keyClick(&viewer.closeButton(), Qt::Key(key));
    QTRY_VERIFY(!viewer.isVisible());
}

// A QLineEdit passes Return on to its dialog, which may then press a default button. Neither Enter
// key may close the window or alter what was typed.
void TestCodeViewer::keyboard_enterInBodyFieldKeepsWindowAndEdit()
{
    GeneratorFixture fixture;
    fixture.generate(Mode::Blinker);
    TForm3 viewer(fixture.document);
    showActive(viewer);
    QLineEdit &field = viewer.bodyAttributeField();
    field.setFocus(Qt::TabFocusReason);
    // Focus gained by Tab selects the whole text of a QLineEdit, and typing would replace it.
    // Moving to the end without selecting makes the typed text follow the attribute:
    // onload="blinker()" and then class=x.
    field.end(false);
    QTest::keyClicks(&field, u" class=x"_s);
    QTest::keyClick(&field, Qt::Key_Return);
    QTest::keyClick(&field, Qt::Key_Enter);
    QVERIFY(viewer.isVisible());
    QCOMPARE(field.text(), u" onload=\"blinker()\" class=x"_s);
    // The viewer reports the edited field, not the attribute stored in the document.
    QCOMPARE(viewer.bodyAttributeText(), field.text());
}

void TestCodeViewer::keyboard_headPaneTabLeavesEscapeCloses()
{
    GeneratorFixture fixture;
    fixture.generate(Mode::Standard3D);
    TForm3 viewer(fixture.document);
    showActive(viewer);
    HeadCodePane &pane = viewer.headCodePane();
    QVERIFY(pane.hasFocus());
    // With the cursor at the very start, a Tab taken as input would change the text, and the
    // comparison with the copy kept here would show it.
    pane.setCursorPosition(0, 0);
    const QString before = pane.text();

    // The pane is there to read and copy: Tab moves on and types nothing, Shift+Tab comes
    // back; Ctrl+Tab and Ctrl+Shift+Tab do the same.
    QTest::keyClick(&pane, Qt::Key_Tab);
    // The pane is given the focus again before each further key, because every working key press
    // has just moved it away.
    QCOMPARE(QApplication::focusWidget(), &viewer.copyHeadButton());
    pane.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&pane, Qt::Key_Backtab, Qt::ShiftModifier);
    // The stop before the pane is the tab bar, the last entry of the forward walk, so the order
    // closes into a ring.
    QCOMPARE(QApplication::focusWidget(), viewer.findChild<QTabWidget *>()->tabBar());
    pane.setFocus(Qt::TabFocusReason);
    // A QTabWidget normally takes Ctrl+Tab to change pages. Here the key must move the focus to
    // the copy button, just as plain Tab does.
    QTest::keyClick(&pane, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), &viewer.copyHeadButton());
    pane.setFocus(Qt::TabFocusReason);
    // Qt reports Shift+Tab as Key_Backtab, so the backward keys are sent as Backtab with the Shift
    // modifier rather than as Key_Tab.
    QTest::keyClick(&pane, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), viewer.findChild<QTabWidget *>()->tabBar());
    QCOMPARE(pane.text(), before);

    // Escape reaches the window, which closes.
    pane.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&pane, Qt::Key_Escape);
    QTRY_VERIFY(!viewer.isVisible());
}

// Both copy buttons show the same words, so their mnemonics must differ: Alt+B copies the body
// attribute and Alt+T the head code. The keys go to the window, not to a button, so they work
// through the shortcuts. The two expected texts differ, so the first copy cannot pass for the
// second.
void TestCodeViewer::keyboard_mnemonicsCopyEachCode()
{
    GeneratorFixture fixture;
    fixture.generate(Mode::Fader);
    TForm3 viewer(fixture.document);
    showActive(viewer);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&viewer, Qt::Key_B, Qt::AltModifier);
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), u" onload=\"fader()\""_s);
    QTest::keyClick(&viewer, Qt::Key_T, Qt::AltModifier);
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), viewer.headCodePane().linesText());
    QVERIFY(viewer.isVisible());
}

void TestCodeViewer::accessibility_everyControlNamedInPlainText()
{
    GeneratorFixture fixture;
    fixture.generate(Mode::Fader);
    TForm3 viewer(fixture.document);
    showActive(viewer);
    const QStringList faults = AccessibilityTree::faults(&viewer);
    // The faults are joined as the failure message, so one run lists them all.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));

    QAccessibleInterface *copyHead
        = QAccessible::queryAccessibleInterface(&viewer.copyHeadButton());
    QAccessibleInterface *copyBody
        = QAccessible::queryAccessibleInterface(&viewer.copyBodyButton());
    QCOMPARE(copyHead->role(), QAccessible::Button);
    // The visible text is the same on both buttons, so a screen reader can tell them apart only if
    // their accessible names differ.
    QVERIFY(copyHead->text(QAccessible::Name) != copyBody->text(QAccessible::Name));
    // The description must hold the tags as plain characters, with no markup or escapes left from
    // the tool tip.
    QCOMPARE(copyHead->text(QAccessible::Description), u"Copy <head> code to clipboard"_s);
    QCOMPARE(copyBody->text(QAccessible::Description), u"Copy <body> code to clipboard"_s);
    QCOMPARE(QAccessible::queryAccessibleInterface(&viewer.bodyAttributeField())
                 ->text(QAccessible::Name),
        u"Body attribute"_s);
    QCOMPARE(QAccessible::queryAccessibleInterface(&viewer.headCodePane())->text(QAccessible::Name),
        u"Head code"_s);
}

// A row gives the generator, the exact lines of the head pane and the body attribute. An empty
// attribute also stands for a disabled body part. The empty strings at both ends of the lists are
// real lines: the head text begins and ends with a line break.
void TestCodeViewer::showSequence_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QStringList>("paneLines");
    QTest::addColumn<QString>("field");

    // The fixture passes clGray, which appears as 808080. With the two empty lines the pane has
    // seven, the count that showSequence_runsOnEveryShow relies on.
    QTest::newRow("css: standard 3D")
        << Mode::Standard3D
        << QStringList { QString(), u"   <style>"_s, u"       BODY {"_s,
               u"              scrollbar-base-color:808080;"_s, u"            }"_s,
               u"    </style>"_s, QString() }
        << QString();
    // Four inputs spread over seven properties: silver C0C0C0 goes to 3dlight, face and
    // darkshadow, white FFFFFF to the track, gray 808080 to highlight and shadow, and black 000000
    // to the arrow. As the inputs differ, a swapped pair would show.
    QTest::newRow("css: flat style")
        << Mode::FlatStyle
        << QStringList { QString(), u"   <style>"_s, u"       BODY {"_s,
               u"              scrollbar-arrow-color:000000;"_s,
               u"              scrollbar-3dlight-color:C0C0C0;"_s,
               u"              scrollbar-face-color:C0C0C0;"_s,
               u"              scrollbar-darkshadow-color:C0C0C0;"_s,
               u"              scrollbar-track-color:FFFFFF;"_s,
               u"              scrollbar-highlight-color:808080;"_s,
               u"              scrollbar-shadow-color:808080;"_s, u"            }"_s,
               u"    </style>"_s, QString() }
        << QString();
    // The whole script is one line, so the pane holds three: empty, script, empty.
    QTest::newRow("script: fader")
        << Mode::Fader << QStringList { QString(), fadeScript, QString() }
        << u" onload=\"fader()\""_s;
    // Three colours counted, twelve colour lines written: the first twelve standard colours.
    QTest::newRow("script: blinker")
        << Mode::Blinker
        << QStringList { QString(),
               u"<script language=\"JavaScript\">var i = 0;function blinker(){   if (document.all){i++;"_s,
               u"if (i>3) i=0; if (i==1) document.body.style.scrollbarBaseColor = \"000000\";"_s,
               u"if (i==2) document.body.style.scrollbarBaseColor = \"800000\";"_s,
               u"if (i==3) document.body.style.scrollbarBaseColor = \"008000\";"_s,
               u"if (i==4) document.body.style.scrollbarBaseColor = \"808000\";"_s,
               u"if (i==5) document.body.style.scrollbarBaseColor = \"000080\";"_s,
               u"if (i==6) document.body.style.scrollbarBaseColor = \"800080\";"_s,
               u"if (i==7) document.body.style.scrollbarBaseColor = \"008080\";"_s,
               u"if (i==8) document.body.style.scrollbarBaseColor = \"808080\";"_s,
               u"if (i==9) document.body.style.scrollbarBaseColor = \"C0C0C0\";"_s,
               u"if (i==10) document.body.style.scrollbarBaseColor = \"FF0000\";"_s,
               u"if (i==11) document.body.style.scrollbarBaseColor = \"00FF00\";"_s,
               u"if (i==12) document.body.style.scrollbarBaseColor = \"FFFF00\";"_s,
               u"timer=setTimeout('blinker()', 255);"_s, u" } }</script>"_s, QString() }
        << u" onload=\"blinker()\""_s;
    // For Mode::Start the fixture generates nothing, and the empty head counts as one empty line,
    // not as none.
    QTest::newRow("edge: head is <head></head>")
        << Mode::Start << QStringList { QString() } << QString();
}

// Compares the window with its row straight after show(), without waiting for events, so the
// loading has to be finished when show() returns.
void TestCodeViewer::showSequence()
{
    QFETCH(Mode, mode);
    QFETCH(QStringList, paneLines);
    QFETCH(QString, field);

    GeneratorFixture fixture;
    fixture.generate(mode);

    TForm3 viewer(fixture.document);
    viewer.show();
    QCOMPARE(viewer.headCodePane().paneLines(), paneLines);
    // The head text has CR LF between its lines and none added after the last. The copy button
    // differs in this: it ends the last line as well.
    QCOMPARE(viewer.headCodeText(), paneLines.join(u"\r\n"_s));
    QCOMPARE(viewer.bodyAttributeText(), field);
    // The editor's own line count must agree with the split list, which would fail if the two
    // treated a line break differently.
    QCOMPARE(viewer.headCodePane().lines(), int(paneLines.size()));

    // Whether the body part is usable follows from the attribute alone: the two effects have one,
    // while the CSS rows and the empty head do not.
    const bool bodyEnabled = !field.isEmpty();
    for (QWidget *widget : viewer.bodyPart())
        QCOMPARE(widget->isEnabled(), bodyEnabled);
    // Reads as "an enabled field implies an attribute". It fails when the field can be used
    // although there is nothing to show.
    QVERIFY(!viewer.bodyAttributeField().isEnabled() || bodyEnabled);
    // The base colour marks the state: the application's own when the field is in use, a fixed
    // light blue when it is not.
    const QColor fieldColor = viewer.bodyAttributeField().palette().color(QPalette::Base);
    if (bodyEnabled)
        QCOMPARE(fieldColor, QApplication::palette().color(QPalette::Base));
    else
        QCOMPARE(fieldColor, QColor(0xD6, 0xDF, 0xF7));
    // The head part stays usable either way.
    QVERIFY(viewer.copyHeadButton().isEnabled());
    QVERIFY(viewer.headCodePane().isEnabled());
}

// Takes one viewer through three documents, with an attribute, without and with one again, so that
// the body part is switched both off and on. A viewer that loaded its code once, or that could
// only disable, would fail.
void TestCodeViewer::showSequence_runsOnEveryShow()
{
    GeneratorFixture fixture;
    fixture.generate(Mode::Blinker);
    TForm3 viewer(fixture.document);
    viewer.show();
    QVERIFY(viewer.copyBodyButton().isEnabled());
    // This edit has to vanish: the next show() replaces the pane's text with the newly generated
    // code.
    viewer.headCodePane().setText(u"edited"_s);
    viewer.hide();

    // The document changes while the window is hidden. The viewer was built before that, so it can
    // show the new code only by reading the document again.
    fixture.generate(Mode::Standard3D);
    viewer.show();
    QCOMPARE(viewer.bodyAttributeText(), QString());
    QVERIFY(!viewer.copyBodyButton().isEnabled());
    // Seven lines as in the standard 3D row of showSequence_data; index 3 is the line with the
    // colour.
    QCOMPARE(viewer.headCodePane().paneLines().size(), 7);
    QCOMPARE(
        viewer.headCodePane().paneLines().at(3), u"              scrollbar-base-color:808080;"_s);
    viewer.hide();

    fixture.generate(Mode::Fader);
    viewer.show();
    QCOMPARE(viewer.bodyAttributeText(), u" onload=\"fader()\""_s);
    QVERIFY(viewer.copyBodyButton().isEnabled());
    // The colour has to be put back too, not just the enabled state, or the field would keep its
    // unused look.
    QCOMPARE(viewer.bodyAttributeField().palette().color(QPalette::Base),
        QApplication::palette().color(QPalette::Base));
}

void TestCodeViewer::edits_stayInTheViewer()
{
    GeneratorFixture fixture;
    fixture.generate(Mode::Fader);
    // Head and attribute are copied before the edits, as the comparison at the end needs the
    // values from before.
    const QString head = fixture.document.head().text();
    const QString memo1 = fixture.document.effectBodyAttribute().text();
    TForm3 viewer(fixture.document);
    viewer.show();

    viewer.headCodePane().setText(u"my own code"_s);
    viewer.bodyAttributeField().setText(u" onload=\"mine()\""_s);
    QCOMPARE(viewer.headCodeText(), u"my own code"_s);
    QCOMPARE(viewer.bodyAttributeText(), u" onload=\"mine()\""_s);
    QCOMPARE(fixture.document.head().text(), head);
    QCOMPARE(fixture.document.effectBodyAttribute().text(), memo1);
}

// The clipboard gets CR LF after each line, the last included. Standard 3D has seven lines and so
// seven line ends, two of them together at the end. The Fader's three lines give three, and the
// single empty line of an empty head gives just one CR LF.
void TestCodeViewer::copyHeadCode_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("clipboard");

    QTest::newRow("standard 3D: empty first and last line, ending in CR LF")
        << Mode::Standard3D
        << u"\r\n   <style>\r\n       BODY {\r\n              scrollbar-base-color:808080;\r\n"
           u"            }\r\n    </style>\r\n\r\n"_s;
    QTest::newRow("fader") << Mode::Fader << u"\r\n"_s + fadeScript + u"\r\n\r\n"_s;
    QTest::newRow("<head></head>: one empty line") << Mode::Start << u"\r\n"_s;
}

void TestCodeViewer::copyHeadCode()
{
    QFETCH(Mode, mode);
    QFETCH(QString, clipboard);
    GeneratorFixture fixture;
    fixture.generate(mode);
    TForm3 viewer(fixture.document);
    viewer.show();
    // A known text goes in first, so a click that copies nothing leaves "before" behind and fails
    // the comparison.
    QGuiApplication::clipboard()->setText(u"before"_s);

    QTest::mouseClick(&viewer.copyHeadButton(), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
}

void TestCodeViewer::modernTab_showsAndCopiesTheModernCode()
{
    GeneratorFixture fixture;
    fixture.generate(Mode::Blinker);
    TForm3 viewer(fixture.document);
    QString modern = u"<style>\r\n</style>\r\n"_s;
    // The source is a function that captures the string by reference, so changing the string later
    // changes what the viewer receives when it next asks.
    viewer.setModernCodeSource([&] { return modern; });
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    // The classic code comes first, as before; the modern code is one tab away.
    QCOMPARE(viewer.codeTabs().currentIndex(), 0);
    QCOMPARE(viewer.codeTabs().tabText(0), u"Classic code"_s);
    QCOMPARE(viewer.codeTabs().tabText(1), u"Modern code"_s);
    QVERIFY(viewer.codeTabs().tabToolTip(1).contains(u"Firefox"_s));
    // The code passes through unchanged, CR LF line ends included, both in the stored text and in
    // the pane.
    QCOMPARE(viewer.modernCodeText(), modern);
    QCOMPARE(viewer.modernCodePane().text(), modern);

    // The page of a tab that is not current is hidden, so the tab is changed before its button is
    // clicked.
    viewer.codeTabs().setCurrentIndex(1);
    QGuiApplication::clipboard()->setText(u"before"_s);
    QTest::mouseClick(&viewer.copyModernButton(), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), modern);
    // A picture is saved only when this variable names a folder. The folder must already exist,
    // because a failed save fails the test.
    const QString shots = qEnvironmentVariable("QUENDREL_SCREENSHOTS");
    if (!shots.isEmpty())
        QVERIFY(viewer.grab().save(shots + u"/code-viewer-modern.png"_s));

    // No modern code: the pane says so and there is nothing to copy.
    modern.clear();
    // Hiding and showing makes the viewer ask its source again, which now returns an empty text.
    viewer.hide();
    viewer.show();
    QVERIFY(viewer.modernCodeText().isEmpty());
    QVERIFY(!viewer.copyModernButton().isEnabled());
    QVERIFY(!viewer.modernCodePane().text().isEmpty());
}

// The rows differ in whether the code needs a script. The static bar is CSS alone, while the Fader
// has a script part that must go to a file of its own.
void TestCodeViewer::modernTab_copiesCssAndSavesFiles_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("script");
    QTest::newRow("a static bar: one .css file")
        << ModernScrollbarCode::standard3D(clGray) << false;
    // The first three values, 13, 2000050 and 70, are also the numbers found in fadeScript.
    QTest::newRow("the Fader: a .css and a .js file")
        << ModernScrollbarCode::fader(u"13"_s, u"2000050"_s, u"70"_s, u"1"_s) << true;
}

// Follows one piece of modern code to the clipboard and to disk. A path asker set on the viewer
// answers with a name in the temporary folder, so no file dialog has to be operated.
void TestCodeViewer::modernTab_copiesCssAndSavesFiles()
{
    QFETCH(QString, code);
    QFETCH(bool, script);
    GeneratorFixture fixture;
    fixture.generate(Mode::Blinker);
    TForm3 viewer(fixture.document);
    viewer.setModernCodeSource([&] { return code; });
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Typed without an ending: the style sheet gets .css, the script .js beside it.
    viewer.setSavePathAsker([&] { return folder.filePath(u"site-bar"_s); });
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    viewer.codeTabs().setCurrentIndex(1);
    QCOMPARE(viewer.copyCssButton().text(), u"Copy CSS"_s);
    QCOMPARE(viewer.saveFilesButton().text(), u"Save as files..."_s);

    // The expected parts come from ModernScrollbarCode::files itself. What is tested is that the
    // viewer hands on those parts unaltered, not how the code is divided.
    const ModernScrollbarCode::Files files = ModernScrollbarCode::files(code);
    QGuiApplication::clipboard()->setText(u"before"_s);
    viewer.copyCssButton().setFocus();
    QTest::keyClick(&viewer.copyCssButton(), Qt::Key_Space);
    QCOMPARE(QGuiApplication::clipboard()->text(), files.css);
    // A .css file holds bare rules, so the <style> tag that belongs in an HTML page must be gone.
    QVERIFY(!files.css.contains(u"<style>"_s));

    QTest::mouseClick(&viewer.saveFilesButton(), Qt::LeftButton);
    QFile css(folder.filePath(u"site-bar.css"_s));
    // Opened without the Text flag, so line ends are not translated and the comparison covers
    // them.
    QVERIFY(css.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(css.readAll()), files.css);
    QFile js(folder.filePath(u"site-bar.js"_s));
    // Checks both directions: the script file must exist for the Fader and must not be created for
    // the static bar.
    QCOMPARE(js.exists(), script);
    if (script) {
        QVERIFY(js.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(js.readAll()), files.script);
    }
    // No modern code: nothing to copy or save.
    code.clear();
    viewer.hide();
    viewer.show();
    QVERIFY(!viewer.copyCssButton().isEnabled());
    QVERIFY(!viewer.saveFilesButton().isEnabled());
}

// ModernCodeFiles::save returns a message on failure, so an empty result would mean success. It is
// called directly, without a viewer.
void TestCodeViewer::modernTab_saveFailureIsReported()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The folder in this path is never created, so no file can be opened there.
    const QString missing = folder.filePath(u"no-such-folder/bar.css"_s);
    const QString error = ModernCodeFiles::save(missing,
        ModernScrollbarCode::files(
            ModernScrollbarCode::fader(u"13"_s, u"2000050"_s, u"70"_s, u"1"_s)));
    // The message must name bar.js, the script path derived from the bar.css that was asked for.
    QVERIFY2(error.contains(u"bar.js"_s), qPrintable(error));
    QVERIFY(!QFile::exists(missing));
    // Only the ending of the file name is exchanged; the dot in the folder b.c stays as it is.
    QCOMPARE(ModernCodeFiles::scriptPath(u"/a/b.c/site.css"_s), u"/a/b.c/site.js"_s);
    // The folder can be written to here, so the error comes from the empty parts: saving nothing
    // counts as a failure.
    QVERIFY(!ModernCodeFiles::save(folder.filePath(u"x.css"_s), {}).isEmpty());
}

void TestCodeViewer::copyBodyAttribute()
{
    GeneratorFixture fixture;
    fixture.generate(Mode::Blinker);
    TForm3 viewer(fixture.document);
    viewer.show();
    QGuiApplication::clipboard()->setText(u"before"_s);

    QTest::mouseClick(&viewer.copyBodyButton(), Qt::LeftButton);
    // Unlike the head code, the attribute is copied without a line end, so it can be pasted inside
    // a tag.
    QCOMPARE(QGuiApplication::clipboard()->text(), u" onload=\"blinker()\""_s);

    // An edited field is copied as edited.
    viewer.bodyAttributeField().setText(u" onload=\"x()\""_s);
    QTest::mouseClick(&viewer.copyBodyButton(), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), u" onload=\"x()\""_s);
}

void TestCodeViewer::hints_showTheirTags()
{
    GeneratorFixture fixture;
    TForm3 viewer(fixture.document);
    QCOMPARE(HintText::of(viewer.copyHeadButton()), u"Copy <head> code to clipboard"_s);
    QCOMPARE(HintText::of(viewer.copyBodyButton()), u"Copy <body> code to clipboard"_s);
    // What the tool tip shows keeps the tags that a rich text tool tip would swallow.
    QCOMPARE(QTextDocumentFragment::fromHtml(viewer.copyHeadButton().toolTip()).toPlainText(),
        u"Copy <head> code to clipboard"_s);
    QCOMPARE(QTextDocumentFragment::fromHtml(viewer.copyBodyButton().toolTip()).toPlainText(),
        u"Copy <body> code to clipboard"_s);
}

void TestCodeViewer::labels_haveTheirTexts()
{
    GeneratorFixture fixture;
    TForm3 viewer(fixture.document);
    QCOMPARE(viewer.windowTitle(), u"Source Code Viewer"_s);
    QCOMPARE(viewer.windowType(), Qt::Tool);
    const QStringList texts = labelTexts(viewer);
    const QStringList expected {
        u"<html>\r\n      <head>"_s,
        u"       . . . \r\n      </head>"_s,
        u"<body "_s,
        u">"_s,
        u"    . . .\r\n   </body>\r\n</html>"_s,
        u"Create new or open some existing file in\r\ninternal HTML editor to add code"_s,
        u"Copy and paste this code \r\nbetween <head> and \r\n</head> tags of target\r\nHTML page"_s,
        u"Copy and paste this code \r\ninto <body ...> tag of\r\ntarget page, BEFORE\r\nthe closing bracket"_s,
    };
    // Each text is looked for by itself, so further labels or another order do not fail the test;
    // the message names the one missing.
    for (const QString &text : expected)
        QVERIFY2(texts.contains(text), qPrintable(text));
    // By default a QLabel guesses the format, and texts such as <body would risk being taken for
    // markup and not shown. Plain text has to be set on every label.
    for (const QLabel *label : viewer.findChildren<QLabel *>())
        QCOMPARE(label->textFormat(), Qt::PlainText);

    const auto boxes = viewer.findChildren<QGroupBox *>();
    QVERIFY(std::any_of(boxes.begin(), boxes.end(), [](const QGroupBox *box) {
        return box->title() == u"<!-- must be placed in <head> part of HTML document -->"_s;
    }));
    using AccessibilityTree::shownText;
    QCOMPARE(shownText(viewer.openEditorButton().text()), u"Open Internal HTML Editor"_s);
    QCOMPARE(shownText(viewer.copyHeadButton().text()), u"Copy to Clipboard"_s);
    QCOMPARE(shownText(viewer.copyBodyButton().text()), u"Copy to Clipboard"_s);
    QCOMPARE(shownText(viewer.closeButton().text()), u"Close"_s);
}

// Tests a cycle: out of sight before the first show, sliding in afterwards, and starting over at
// the next show.
void TestCodeViewer::labels_slideInWhenShown()
{
    GeneratorFixture fixture;
    TForm3 viewer(fixture.document);
    const auto labels = viewer.appearingLabels();
    QCOMPARE(labels.size(), 3);
    for (TJvAppearingLabel *label : labels) {
        QVERIFY(!label->hasAppeared());
        QVERIFY(!label->label().isVisible());
    }

    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    // All labels are awaited first, because a position read during the slide would not be the
    // final one.
    for (TJvAppearingLabel *label : labels)
        QTRY_VERIFY(label->hasAppeared());
    for (TJvAppearingLabel *label : labels) {
        QVERIFY(label->label().isVisible());
        // The inner label's geometry is in its parent's coordinates, so at rest it equals the
        // parent's rect().
        QCOMPARE(label->label().geometry(), label->rect());
    }

    // Shown again, they slide in again.
    viewer.hide();
    viewer.show();
    // Checked before any events are processed, so it sees the state that show() has reset and not
    // a slide already finished.
    QVERIFY(!labels.first()->hasAppeared());
    QTRY_VERIFY(labels.first()->hasAppeared());
}

// The viewer opens no editor itself. It emits one signal for its owner to act on and stays open.
void TestCodeViewer::openEditor_emitsRequest()
{
    GeneratorFixture fixture;
    TForm3 viewer(fixture.document);
    viewer.show();
    QSignalSpy spy(&viewer, &TForm3::editorRequested);
    QTest::mouseClick(&viewer.openEditorButton(), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QVERIFY(viewer.isVisible());
}

void TestCodeViewer::close_endsTheWindow()
{
    GeneratorFixture fixture;
    TForm3 viewer(fixture.document);
    viewer.show();
    QSignalSpy finished(&viewer, &QDialog::finished);
    QTest::mouseClick(&viewer.closeButton(), Qt::LeftButton);
    // Exactly one finished signal, so whoever waits for the dialog is told once.
    QCOMPARE(finished.count(), 1);
    QVERIFY(!viewer.isVisible());
}

void TestCodeViewer::headPane_lookAndLines()
{
    HeadCodePane pane;
    // The cast gives null for any other lexer, and the check after it guards the calls that
    // follow.
    auto *lexer = qobject_cast<QsciLexerJavaScript *>(pane.lexer());
    QVERIFY(lexer);
    QCOMPARE(lexer->color(QsciLexerJavaScript::Identifier), QColor(0x00, 0x00, 0x80));
    QCOMPARE(lexer->paper(QsciLexerJavaScript::Default), QColor(Qt::white));
    const QFontMetrics metrics(lexer->font(QsciLexerJavaScript::Identifier));
    // A narrow and a wide letter of equal width show that the font is fixed pitch, without naming
    // a font that a platform may lack.
    QCOMPARE(metrics.horizontalAdvance(u'i'), metrics.horizontalAdvance(u'W'));
    // With all margins at zero width, there are no line numbers or folding marks beside the code.
    for (int margin = 0; margin < pane.margins(); ++margin)
        QCOMPARE(pane.marginWidth(margin), 0);

    QCOMPARE(HeadCodePane::splitPaneText(QString()), QStringList { QString() });
    // CR LF counts as one break, and a lone LF or CR as one each, so this mixed text gives four
    // lines.
    QCOMPARE(HeadCodePane::splitPaneText(u"a\r\nb\nc\rd"_s),
        (QStringList { u"a"_s, u"b"_s, u"c"_s, u"d"_s }));
    // A break at the end opens one more, empty line, as an editor shows it; "a" with CR LF is
    // therefore two lines.
    QCOMPARE(HeadCodePane::splitPaneText(u"a\r\n"_s), (QStringList { u"a"_s, QString() }));
    QCOMPARE(HeadCodePane::splitPaneText(u"a\r"_s), (QStringList { u"a"_s, QString() }));
    QCOMPARE(HeadCodePane::splitPaneText(u"\n"_s), (QStringList { QString(), QString() }));
    QCOMPARE(
        HeadCodePane::splitPaneText(u"a\n\n"_s), (QStringList { u"a"_s, QString(), QString() }));
    // As many lines as the pane itself shows.
    for (const QString &text : { QString(), u"a"_s, u"a\r\n"_s, u"\r\n\r\n"_s, u"a\rb\n"_s }) {
        pane.setText(text);
        QCOMPARE(pane.paneLines().size(), pane.lines());
    }
    // Three lines set give two line breaks in the pane's text. linesText() ends the last line too
    // and so has three, and that is the form the copy button puts on the clipboard.
    pane.setPaneLines({ QString(), u"x"_s, QString() });
    QCOMPARE(pane.text(), u"\r\nx\r\n"_s);
    QCOMPARE(pane.linesText(), u"\r\nx\r\n\r\n"_s);
}

void TestCodeViewer::window_fitsItsSizeWithoutClipping()
{
    GeneratorFixture fixture;
    fixture.generate(Mode::Fader);
    TForm3 viewer(fixture.document);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QCOMPARE(viewer.size(), QSize(637, 440));
    // If the layout needed more than 637 x 440, for example with a wider font, its contents would
    // be squeezed or cut off. The message gives the size needed.
    const QSize minimum = viewer.layout()->minimumSize();
    QVERIFY2(minimum.width() <= 637 && minimum.height() <= 440,
        qPrintable(u"%1 x %2"_s.arg(minimum.width()).arg(minimum.height())));
    for (const QWidget *child : viewer.findChildren<QWidget *>()) {
        // Deeper widgets are skipped because their geometry is relative to their own parent, not
        // to the window; hidden ones take up no visible space.
        if (!child->isVisible() || child->parentWidget() != &viewer)
            continue;
        QVERIFY2(viewer.rect().contains(child->geometry()), qPrintable(child->objectName()));
    }

    // Waiting for the labels puts them in their final places before the picture is taken.
    for (TJvAppearingLabel *label : viewer.appearingLabels())
        QTRY_VERIFY(label->hasAppeared());
    const QString shots = qEnvironmentVariable("QUENDREL_SCREENSHOTS");
    if (!shots.isEmpty())
        QVERIFY(viewer.grab().save(shots + u"/code-viewer.png"_s));
}

// Supplies a main() with a QApplication, which the widgets need.
QTEST_MAIN(TestCodeViewer)
#include "tst_codeviewer.moc"
