// SPDX-License-Identifier: GPL-3.0-or-later
// The windows driven by the keyboard alone on a real X server: every key goes through the
// window system's path (QWindow), as a person's would, popups and shortcuts included.

#include "AccessibilityTree.h"
#include "DesignChecksRoom.h"
#include "HeadCodePane.h"
#include "HtmlDocumentEditor.h"
#include "KeyboardDriver.h"
#include "LinkLabel.h"
#include "PreviewPanel.h"
#include "TForm1.h"
#include "TForm3.h"
#include "TForm4.h"
#include "TForm5.h"
#include "TJvColorComboBox.h"
#include "TJvGammaPanel.h"
#include "TJvSpinEdit.h"
#include "ViewRetirement.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The browser needs shared GL contexts, set before the application exists.
const bool sharedContexts = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// A key as the window system delivers it, to the window that has the keyboard.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWindow *window = QGuiApplication::focusWindow();
    QVERIFY(window);
    QTest::keyClick(window, key, modifiers);
    QCoreApplication::processEvents();
}

void showActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// The letter of a caption's Alt key, or none.
QChar mnemonicOf(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != u'&')
            continue;
        if (caption.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        return caption.at(i + 1).toLower();
    }
    return {};
}

// Every Alt key a user can press in the window as it shows now, with what it belongs to.
QMultiMap<QChar, QString> shownMnemonics(QWidget *window)
{
    QMultiMap<QChar, QString> found;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible() || widget->window() != window)
            continue;
        QString caption;
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            caption = button->text();
        else if (auto *label = qobject_cast<QLabel *>(widget); label && label->buddy())
            caption = label->text();
        if (const QChar letter = mnemonicOf(caption); !letter.isNull())
            found.insert(letter, caption);
        if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (const QChar letter = mnemonicOf(tabs->tabText(i)); !letter.isNull())
                    found.insert(letter, tabs->tabText(i));
            }
        }
    }
    return found;
}

QLabel *labelShowing(QWidget *scope, const QString &shown)
{
    for (QLabel *label : scope->findChildren<QLabel *>()) {
        if (label->isVisible() && AccessibilityTree::shownText(label->text()) == shown)
            return label;
    }
    return nullptr;
}

StyleDocument *g_document = nullptr;

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void viewerPanes_tabMovesOnAndTypesNothing_data();
    void viewerPanes_tabMovesOnAndTypesNothing();
    void viewer_reopensOnClassicCodeAndOpensEditorFromEitherTab();
    void editorDocument_tabIndentsCtrlTabLeavesWithVisibleHint();
    void editorFields_keepTheirClipboardAndUndo();
    void otherEntry_byKeyboard_opensOneDialog();
    void focusMarks_standOutFromTheFirstFocus_data();
    void focusMarks_standOutFromTheFirstFocus();
    void defaultButton_withoutFocus_looksLikeAnyButton();
    void aboutClose_focusedAndMarkedOnOpening();
    void gradient_pageHomeEndAndSecondColor();
    void designChecks_tabStopOfWholeLinesScrolledByKeys();
    void mnemonics_reachTheirControls_data();
    void mnemonics_reachTheirControls();
    void mnemonics_uniqueOnEveryPage_data();
    void mnemonics_uniqueOnEveryPage();

private:
    std::unique_ptr<TForm1> m_form;
};

void TestKeyboard::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
    m_form = std::make_unique<TForm1>();
    m_form->setUrlOpener([](const QUrl &) { return true; });
    showActive(*m_form);
    g_document = &m_form->document();
}

void TestKeyboard::cleanupTestCase()
{
    retire(m_form);
}

void TestKeyboard::init()
{
    // Each case starts on the designer, at its first page, with the focus on the mode tabs.
    if (!m_form->isActiveWindow()) {
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }
    m_form->pageControl()->setCurrentIndex(TForm1::Standard3DPage);
    m_form->pageControl()->tabBar()->setFocus(Qt::OtherFocusReason);
}

void TestKeyboard::viewerPanes_tabMovesOnAndTypesNothing_data()
{
    QTest::addColumn<bool>("modern");
    QTest::newRow("head code pane") << false;
    QTest::newRow("modern code pane") << true;
}

void TestKeyboard::viewerPanes_tabMovesOnAndTypesNothing()
{
    QFETCH(bool, modern);
    TForm3 viewer(*g_document);
    viewer.setModernCodeSource(
        [] { return u"<style>\r\nhtml { scrollbar-color: red blue; }\r\n</style>"_s; });
    showActive(viewer);
    HeadCodePane *pane = &viewer.headCodePane();
    QCOMPARE(QApplication::focusWidget(), pane);
    if (modern) {
        // Shift+Tab to the tabs, Right to the Modern tab, Tab into its pane.
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), viewer.codeTabs().tabBar());
        press(Qt::Key_Right);
        QCOMPARE(viewer.codeTabs().currentIndex(), 1);
        press(Qt::Key_Tab);
        pane = &viewer.modernCodePane();
        QCOMPARE(QApplication::focusWidget(), pane);
    }
    const QString before = pane->text();
    // Tab ten times and more: the focus goes round the window and through the pane again.
    int visits = 0;
    for (int i = 0; i < 20; ++i) {
        press(Qt::Key_Tab);
        if (QApplication::focusWidget() == pane)
            ++visits;
    }
    QVERIFY(visits >= 1);
    QCOMPARE(pane->text(), before);
    // Shift+Tab leaves backwards.
    pane->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(QApplication::focusWidget() != pane);
    QCOMPARE(pane->text(), before);
    viewer.hide();
}

void TestKeyboard::viewer_reopensOnClassicCodeAndOpensEditorFromEitherTab()
{
    TForm3 viewer(*g_document);
    QSignalSpy requested(&viewer, &TForm3::editorRequested);
    showActive(viewer);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    press(Qt::Key_Right);
    QCOMPARE(viewer.codeTabs().currentIndex(), 1);
    press(Qt::Key_O, Qt::AltModifier);
    QCOMPARE(requested.count(), 1);

    viewer.hide();
    showActive(viewer);
    QCOMPARE(viewer.codeTabs().currentIndex(), 0);
    QTRY_COMPARE(viewer.focusWidget(), &viewer.headCodePane());
    viewer.hide();
}

void TestKeyboard::editorDocument_tabIndentsCtrlTabLeavesWithVisibleHint()
{
    auto *editor = new TForm4;
    editor->setViewerCode(
        ViewerCode { { QString(), u"<style></style>"_s, QString() }, QString(), {} });
    showActive(*editor);
    HtmlDocumentEditor *document = &editor->editor();
    QTRY_COMPARE(QApplication::focusWidget(), document);
    auto *hint = editor->findChild<QLabel *>(u"LeaveDocumentHint"_s);
    QVERIFY(hint);
    QVERIFY(hint->isVisible());
    QVERIFY(!hint->text().isEmpty());

    const QString before = document->documentText();
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), document);
    QCOMPARE(document->documentText().size(), before.size() + 1);
    QVERIFY(document->documentText().contains(u'\t'));

    press(Qt::Key_Tab, Qt::ControlModifier);
    QVERIFY(QApplication::focusWidget() != document);
    QVERIFY(!hint->isVisible());
    press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    // Back through the tabs of the document views to the document.
    for (int i = 0; i < 4 && QApplication::focusWidget() != document; ++i)
        press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), document);
    QVERIFY(hint->isVisible());

    // Close is Alt+C here as in the other windows. The document was changed: say no to saving.
    document->markSaved();
    press(Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(!editor->isVisible());
    retire(editor);
}

void TestKeyboard::editorFields_keepTheirClipboardAndUndo()
{
    auto *editor = new TForm4;
    editor->setViewerCode(ViewerCode {
        { QString(), u"<style>head</style>"_s, QString() }, u" onload=\"x()\""_s, {} });
    showActive(*editor);
    HtmlDocumentEditor *document = &editor->editor();
    QTRY_COMPARE(QApplication::focusWidget(), document);
    const QString text = document->documentText();
    QClipboard *clipboard = QGuiApplication::clipboard();

    // The head code pane copies its own selection.
    clipboard->setText(u"before"_s);
    editor->headCodePane().setFocus(Qt::TabFocusReason);
    editor->headCodePane().selectAll();
    press(Qt::Key_C, Qt::ControlModifier);
    QTRY_COMPARE(clipboard->text(), editor->headCodePane().selectedText());

    // The body field pastes into itself and undoes its own edit.
    QLineEdit &field = editor->bodyAttributeField();
    const QString fieldText = field.text();
    field.setFocus(Qt::TabFocusReason);
    press(Qt::Key_End);
    clipboard->setText(u"PASTED"_s);
    press(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field.text(), fieldText + u"PASTED"_s);
    QCOMPARE(document->documentText(), text);
    press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field.text(), fieldText);
    QCOMPARE(document->documentText(), text);

    // From a button the keys still reach the document.
    editor->insertHeadButton().setFocus(Qt::TabFocusReason);
    press(Qt::Key_V, Qt::ControlModifier);
    QVERIFY(document->documentText().contains(u"PASTED"_s));
    document->markSaved();
    editor->hide();
    retire(editor);
}

void TestKeyboard::otherEntry_byKeyboard_opensOneDialog()
{
    m_form->pageControl()->setCurrentIndex(TForm1::Advanced3DPage);
    auto *combo = m_form->findChild<TJvColorComboBox *>(u"JvColorComboBox6"_s);
    QVERIFY(combo && combo->isVisible());
    combo->setFocus(Qt::TabFocusReason);
    const int entries = combo->count();
    KeyboardDriver::ColorDialogCounter dialogs(QColor(0x1E, 0x84, 0xB2));
    press(Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(combo->view()->isVisible());
    // The open list has the keyboard: its keys go to it, each offered to the shortcuts first.
    QTest::keyClick(combo->view(), Qt::Key_End);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QTRY_COMPARE(dialogs.opened(), 1);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // A second dialog would come from the same key; let every event of it run out.
    for (int i = 0; i < 20; ++i) {
        QTest::qWait(10);
        QCoreApplication::sendPostedEvents();
    }
    QCOMPARE(dialogs.opened(), 1);
    QCOMPARE(combo->count(), entries + 1);
    QCOMPARE(combo->colorValue(), rgbColor(0x1E, 0x84, 0xB2));
}

void TestKeyboard::focusMarks_standOutFromTheFirstFocus_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("mode tabs at start") << u"tabs"_s;
    QTest::newRow("check box") << u"Hints"_s;
    QTest::newRow("button") << u"View Code"_s;
    QTest::newRow("heading of the modern options") << u"Modern options"_s;
}

void TestKeyboard::focusMarks_standOutFromTheFirstFocus()
{
    QFETCH(QString, control);
    const auto classicPreview
        = qScopeGuard([this] { m_form->modernPreviewBox()->setChecked(false); });
    QWidget *widget = nullptr;
    if (control == u"tabs"_s) {
        // As the window opens, before any key.
        widget = m_form->pageControl()->tabBar();
    } else {
        // The modern options' heading shows with the modern preview.
        if (control == u"Modern options"_s)
            m_form->modernPreviewBox()->setChecked(true);
        for (QWidget *candidate : m_form->findChildren<QWidget *>()) {
            // The control of that name (the modern options' heading, not their group).
            if (candidate->accessibleName() == control && candidate->focusPolicy() != Qt::NoFocus)
                widget = candidate;
        }
        QVERIFY(widget);
        widget->setFocus(Qt::OtherFocusReason);
    }
    QTRY_VERIFY(widget->hasFocus());
    const QImage focused = KeyboardDriver::grabOf(widget);
    m_form->findChild<QWidget *>(u"JvColorComboBox1"_s)->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(!widget->hasFocus());
    const QImage unfocused = KeyboardDriver::grabOf(widget);
    if (const QString shots = qEnvironmentVariable("QUENDREL_SCREENSHOTS"); !shots.isEmpty()) {
        focused.save(shots + u"/focus-"_s + control + u".png"_s);
        unfocused.save(shots + u"/nofocus-"_s + control + u".png"_s);
    }
    // A frame of some 20 pixels at least, 3:1 against what it is drawn over.
    QVERIFY2(KeyboardDriver::markPixels(focused, unfocused) >= 20,
        qPrintable(QString::number(KeyboardDriver::markPixels(focused, unfocused))));
}

void TestKeyboard::defaultButton_withoutFocus_looksLikeAnyButton()
{
    TForm3 viewer(*g_document);
    showActive(viewer);
    QCOMPARE(QApplication::focusWidget(), &viewer.headCodePane());
    QPushButton &copy = viewer.copyHeadButton();
    // The dialog made its first button the default as it opened.
    QVERIFY(copy.isDefault());
    const QImage asDefault = KeyboardDriver::grabOf(&copy);
    copy.setDefault(false);
    const QImage plain = KeyboardDriver::grabOf(&copy);
    QCOMPARE(asDefault, plain);
    viewer.hide();
}

void TestKeyboard::aboutClose_focusedAndMarkedOnOpening()
{
    TForm5 about;
    showActive(about);
    LinkLabel *close = about.closeLink();
    QTRY_VERIFY(close->hasFocus());
    const QImage focused = KeyboardDriver::grabOf(close);
    close->clearFocus();
    const QImage unfocused = KeyboardDriver::grabOf(close);
    QVERIFY(KeyboardDriver::markPixels(focused, unfocused) >= 20);
    about.hide();
}

void TestKeyboard::gradient_pageHomeEndAndSecondColor()
{
    m_form->pageControl()->setCurrentIndex(TForm1::FaderPageIndex);
    auto *panel = m_form->findChild<TJvGammaPanel *>(u"JvGammaPanel1"_s);
    panel->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(panel->hasFocus());
    const QRect area = panel->gradientRect();
    const int tenth = qRound(area.height() / 10.0);

    const QPoint start = panel->pickPoint();
    press(Qt::Key_PageDown);
    QCOMPARE(panel->pickPoint(), start + QPoint(0, tenth));
    press(Qt::Key_PageUp);
    QCOMPARE(panel->pickPoint(), start);
    press(Qt::Key_Home);
    QCOMPARE(panel->pickPoint().x(), area.left());
    QCOMPARE(panel->foregroundColor(), panel->colorAt(panel->pickPoint()));
    press(Qt::Key_End);
    QCOMPARE(panel->pickPoint().x(), area.right());

    // With Ctrl the keys pick the second colour and leave the start colour.
    const TColor front = panel->foregroundColor();
    const TColor back = panel->backgroundColor();
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_PageDown, Qt::ControlModifier);
    press(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(panel->foregroundColor(), front);
    QVERIFY(panel->backgroundColor() != back);
}

void TestKeyboard::designChecks_tabStopOfWholeLinesScrolledByKeys()
{
    // The Blinker fast in black and white: more warnings than the room shows at once.
    m_form->pageControl()->setCurrentIndex(TForm1::BlinkerPageIndex);
    auto *interval = m_form->findChild<TJvSpinEdit *>(u"Interval"_s);
    const QString intervalBefore = interval->text();
    interval->setText(u"50"_s);
    m_form->findChild<TJvColorComboBox *>(u"JvColorComboBox13"_s)->setColorValue(clBlack);
    m_form->findChild<TJvColorComboBox *>(u"JvColorComboBox14"_s)->setColorValue(clWhite);
    DesignChecksRoom *room = m_form->previewPanel().designChecksRoom();
    QTRY_VERIFY(room->warnings().size() >= 2);
    QScrollBar *bar = room->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);

    // Reached by Tab from the preview's tools, and marked.
    auto *open = m_form->findChild<QPushButton *>(u"OpenInBrowser"_s);
    open->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(open->hasFocus());
    const QImage unfocused = KeyboardDriver::grabOf(room);
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), room);
    QVERIFY2(KeyboardDriver::markPixels(KeyboardDriver::grabOf(room), unfocused) >= 20,
        "no focus mark on the design checks");
    // Whole with the scroll bar shown: on the height of every line it stands out on the left
    // of the lines and on their right, short of the bar.
    QVERIFY(bar->isVisible());
    const QImage focused = KeyboardDriver::grabOf(room);
    const qreal ratio = focused.devicePixelRatio();
    const QRect lines = room->viewport()->geometry();
    const int barLeft = bar->mapTo(room, QPoint()).x();
    QVERIFY(barLeft > lines.right());
    const auto marked = [&](int y, int fromX, int toX) {
        for (int x = qRound(fromX * ratio); x < qRound(toX * ratio); ++x) {
            const QColor a = focused.pixelColor(x, y);
            const QColor b = unfocused.pixelColor(x, y);
            if (a != b && Contrast::ratio(a, b) >= 3.0)
                return true;
        }
        return false;
    };
    for (int y = qRound(lines.top() * ratio); y < qRound((lines.bottom() + 1) * ratio); ++y) {
        QVERIFY2(marked(y, 0, lines.left()), qPrintable(u"no mark left of row %1"_s.arg(y)));
        QVERIFY2(marked(y, lines.right() + 1, barLeft),
            qPrintable(u"no mark right of row %1, before the scroll bar"_s.arg(y)));
    }
    if (const QString shots = qEnvironmentVariable("QUENDREL_SCREENSHOTS"); !shots.isEmpty())
        QVERIFY(m_form->grab().save(shots + u"/designer-checks-focus.png"_s));

    // Whole lines, shown and scrolled.
    const int line = room->label()->fontMetrics().lineSpacing();
    QCOMPARE(room->viewport()->height(), DesignChecksRoom::shownLines * line);
    QCOMPARE(bar->value(), 0);
    press(Qt::Key_Down);
    QCOMPARE(bar->value(), line);
    press(Qt::Key_Up);
    QCOMPARE(bar->value(), 0);
    press(Qt::Key_End);
    QCOMPARE(bar->value(), bar->maximum());
    // At the end as well: the last lines whole, none cut at the top.
    QCOMPARE(bar->maximum() % line, 0);
    press(Qt::Key_Home);
    QCOMPARE(bar->value(), 0);
    press(Qt::Key_PageDown);
    QCOMPARE(bar->value(), qMin(bar->maximum(), DesignChecksRoom::shownLines * line));
    // Tab goes on, the text stays.
    const QString text = room->label()->text();
    press(Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != room);
    QCOMPARE(room->label()->text(), text);

    interval->setText(intervalBefore);
    m_form->findChild<TJvColorComboBox *>(u"JvColorComboBox13"_s)->setColorValue(clSilver);
    m_form->findChild<TJvColorComboBox *>(u"JvColorComboBox14"_s)->setColorValue(clSilver);
}

void TestKeyboard::mnemonics_reachTheirControls_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("key");
    // "tab:<index>", "label:<caption shown>" (its field takes the focus) or "box:<caption>"
    // (the check box toggles).
    QTest::addColumn<QString>("expected");
    QTest::newRow("tab Flat Style") << 0 << int(Qt::Key_F) << u"tab:1"_s;
    QTest::newRow("tab Advanced 3D") << 0 << int(Qt::Key_D) << u"tab:2"_s;
    QTest::newRow("tab Fader") << 0 << int(Qt::Key_E) << u"tab:3"_s;
    QTest::newRow("tab Blinker") << 0 << int(Qt::Key_B) << u"tab:4"_s;
    QTest::newRow("tab Standard 3D") << 4 << int(Qt::Key_S) << u"tab:0"_s;
    QTest::newRow("list Overall Color") << 0 << int(Qt::Key_L) << u"label:Overall Color:"_s;
    QTest::newRow("list Color") << 1 << int(Qt::Key_R) << u"label:Color:"_s;
    QTest::newRow("list Border Color") << 1 << int(Qt::Key_O) << u"label:Border Color:"_s;
    QTest::newRow("list Highlight Color") << 2 << int(Qt::Key_G) << u"label:Highlight Color:"_s;
    QTest::newRow("list 3D-shadow Color") << 2 << int(Qt::Key_3) << u"label:3D-shadow Color:"_s;
    QTest::newRow("list Blinker 2") << 4 << int(Qt::Key_2) << u"label:2:"_s;
    QTest::newRow("list Text Color") << 0 << int(Qt::Key_X) << u"label:Text Color:"_s;
    QTest::newRow("list Background") << 2 << int(Qt::Key_U) << u"label:Background:"_s;
    QTest::newRow("field Number of Colors") << 4 << int(Qt::Key_L) << u"label:Number of Colors:"_s;
    QTest::newRow("field Interval") << 4 << int(Qt::Key_R) << u"label:Interval (ms)"_s;
    QTest::newRow("field Loop interval") << 3 << int(Qt::Key_L) << u"label:Loop interval"_s;
    QTest::newRow("field Start Color") << 3 << int(Qt::Key_O) << u"label:Start Color"_s;
    QTest::newRow("box Modern code") << 0 << int(Qt::Key_Y) << u"box:Modern code, layer off"_s;
    QTest::newRow("box Pause effects") << 0 << int(Qt::Key_P) << u"box:Pause effects"_s;
    QTest::newRow("button Open in browser") << 0 << int(Qt::Key_N) << u"open"_s;
}

void TestKeyboard::mnemonics_reachTheirControls()
{
    QFETCH(int, page);
    QFETCH(int, key);
    QFETCH(QString, expected);
    QTabWidget *pages = m_form->pageControl();
    pages->setCurrentIndex(page);
    auto *manual = m_form->findChild<QCheckBox *>(u"ManualSettings"_s);
    if (page == TForm1::FaderPageIndex && !manual->isChecked())
        QTest::mouseClick(manual, Qt::LeftButton, {}, QPoint(8, manual->height() / 2));
    pages->tabBar()->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(pages->tabBar()->hasFocus());

    const QString target = expected.section(u':', 1);
    if (expected.startsWith(u"tab:"_s)) {
        press(Qt::Key(key), Qt::AltModifier);
        QCOMPARE(pages->currentIndex(), target.toInt());
    } else if (expected.startsWith(u"label:"_s)) {
        QLabel *label = labelShowing(m_form.get(), target);
        QVERIFY2(label && label->buddy(), qPrintable(target));
        press(Qt::Key(key), Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget(), label->buddy());
    } else if (expected.startsWith(u"box:"_s)) {
        QCheckBox *box = nullptr;
        for (QCheckBox *candidate : m_form->findChildren<QCheckBox *>()) {
            if (AccessibilityTree::shownText(candidate->text()) == target)
                box = candidate;
        }
        QVERIFY(box);
        const bool was = box->isChecked();
        press(Qt::Key(key), Qt::AltModifier);
        QTRY_COMPARE(box->isChecked(), !was);
        box->setChecked(was);
    } else {
        const QUrl before = m_form->previewPanel().openedInBrowser();
        press(Qt::Key(key), Qt::AltModifier);
        QTRY_VERIFY(m_form->previewPanel().openedInBrowser().isValid());
        Q_UNUSED(before);
    }
    if (manual->isChecked())
        QTest::mouseClick(manual, Qt::LeftButton, {}, QPoint(8, manual->height() / 2));
}

void TestKeyboard::mnemonics_uniqueOnEveryPage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("manualSettings");
    QTest::addColumn<int>("atLeast");
    QTest::newRow("Standard 3D") << 0 << false << 15;
    QTest::newRow("Flat Style") << 1 << false << 18;
    QTest::newRow("Advanced 3D") << 2 << false << 22;
    QTest::newRow("Fader, manual settings") << 3 << true << 23;
    QTest::newRow("Blinker") << 4 << false << 18;
}

void TestKeyboard::mnemonics_uniqueOnEveryPage()
{
    QFETCH(int, page);
    QFETCH(bool, manualSettings);
    QFETCH(int, atLeast);
    m_form->pageControl()->setCurrentIndex(page);
    auto *manual = m_form->findChild<QCheckBox *>(u"ManualSettings"_s);
    if (manualSettings)
        QTest::mouseClick(manual, Qt::LeftButton, {}, QPoint(8, manual->height() / 2));
    QCoreApplication::processEvents();
    const QMultiMap<QChar, QString> found = shownMnemonics(m_form.get());
    QStringList twice;
    for (const QChar letter : found.uniqueKeys()) {
        if (found.count(letter) > 1)
            twice.append(letter + u": "_s + QStringList(found.values(letter)).join(u", "_s));
    }
    if (manualSettings)
        QTest::mouseClick(manual, Qt::LeftButton, {}, QPoint(8, manual->height() / 2));
    QVERIFY2(twice.isEmpty(), qPrintable(twice.join(u" | "_s)));
    QVERIFY2(found.size() >= atLeast, qPrintable(QString::number(found.size())));
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
