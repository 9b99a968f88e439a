// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears from the windows, read through Qt's accessibility interfaces as
// the platform's bridge (AT-SPI) reads them: names, roles, values, descriptions and the events
// that tell of a change.

#include "AccessibilityEvents.h"
#include "AccessibilityTree.h"
#include "KeyboardDriver.h"
#include "PreviewView.h"
#include "QtColors.h"
#include "ScreenReaderListener.h"
#include "TForm1.h"
#include "TForm3.h"
#include "TForm4.h"
#include "TJvAppearingLabel.h"
#include "TJvColorComboBox.h"
#include "TJvColorSquare.h"
#include "TJvGammaPanel.h"
#include "TJvSpinEdit.h"
#include "ViewRetirement.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace {

const bool sharedContexts = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Every node of the tree under root, depth first.
// The program's own nodes. What a web view holds past its widgets is the previewed page's,
// read as that page says it (Qt 6.8 puts the page's document right under the view: its
// <br> elements are line breaks there, and a page without a title has an unnamed document).
void walk(QAccessibleInterface *node, QList<QAccessibleInterface *> &nodes, int depth = 0)
{
    if (!node || !node->isValid() || depth > 40)
        return;
    nodes.append(node);
    const bool webView = qobject_cast<QWebEngineView *>(node->object());
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        if (webView && child && !qobject_cast<QWidget *>(child->object()))
            continue;
        walk(child, nodes, depth + 1);
    }
}

// What a screen reader would say wrong about the window's tree.
QStringList readingFaults(QWidget *window)
{
    QStringList faults;
    QList<QAccessibleInterface *> nodes;
    walk(accessible(window), nodes);
    QHash<QString, int> spoken;
    for (QAccessibleInterface *node : std::as_const(nodes)) {
        const QString name = node->text(QAccessible::Name);
        const QString description = node->text(QAccessible::Description);
        const QString what = AccessibilityTree::describe(node);
        auto *widget = qobject_cast<QWidget *>(node->object());
        const QAccessible::State state = node->state();
        if (node->role() == QAccessible::Window && widget && !widget->isWindow())
            faults << u"a panel heard as a window: "_s + what;
        if (node->role() == QAccessible::Border && widget && !widget->isWindow())
            faults << u"a panel heard as a frame: "_s + what;
        if (state.focusable && !state.invisible && name.trimmed().isEmpty())
            faults << u"a focus stop without a name: "_s + what;
        for (const QString &text : { name, description }) {
            if (text.contains(u'\r') || text.contains(u'\n'))
                faults << u"line breaks: "_s + what;
            if (text.contains(u"<!--"_s) || text.contains(u"<html>"_s)
                || text.contains(u"</html>"_s) || text.contains(u"<Standard 3D>"_s)
                || text.contains(u"<Advanced>"_s) || text.contains(u"<Flat Style>"_s)
                || text.contains(u"<Fader>"_s) || text.contains(u"<Blinker>"_s)
                || text.startsWith(u"<body"_s))
                faults << u"raw markup: "_s + what;
        }
        if (!state.invisible && !name.isEmpty() && node->role() == QAccessible::StaticText)
            spoken[name] += 1;
    }
    for (TJvAppearingLabel *label : window->findChildren<TJvAppearingLabel *>()) {
        const QString name = accessible(label)->text(QAccessible::Name);
        if (spoken.value(name) > 1)
            faults << u"heard twice: "_s + name;
    }
    return faults;
}

} // namespace

class TestScreenReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void colorLists_valueIsTheChosenEntry();
    void colorList_changeAnnouncedAndCustomEntryNamedByColor();
    void otherEntry_byKeyboardWhileAScreenReaderListens_opensOneDialog();
    void designChecks_readableAnnouncedAndScrollable();
    void numberFields_exposeTheirRange();
    void gradient_valueAndKeyboardDescription();
    void windows_namedPlainlyWithoutStopsOrPanelsAsWindows_data();
    void windows_namedPlainlyWithoutStopsOrPanelsAsWindows();
    void modePages_nameFollowsThePageShown();
    void advanced3DPage_eachControlSaysWhatItIs();
    void names_sayWhatTheControlIsFor_data();
    void names_sayWhatTheControlIsFor();
    void names_holdTheCaptionShownWithoutItsColon();

private:
    std::unique_ptr<TForm1> m_form;
};

void TestScreenReader::initTestCase()
{
    // Events reach a screen reader, and this test, only while the platform's bridge is on:
    // the test runs with an accessibility bus (see CMakeLists.txt).
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
    m_form = std::make_unique<TForm1>();
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestScreenReader::cleanupTestCase()
{
    retire(m_form);
}

void TestScreenReader::colorLists_valueIsTheChosenEntry()
{
    const QList<TJvColorComboBox *> lists = m_form->findChildren<TJvColorComboBox *>();
    QCOMPARE(lists.size(), 26);
    for (TJvColorComboBox *list : lists) {
        QAccessibleInterface *iface = accessible(list);
        const QString value = iface->text(QAccessible::Value);
        QVERIFY2(!value.isEmpty(), qPrintable(list->objectName()));
        QCOMPARE(value, list->itemText(list->currentIndex()));
        QVERIFY(value != iface->text(QAccessible::Name));
    }
}

void TestScreenReader::colorList_changeAnnouncedAndCustomEntryNamedByColor()
{
    m_form->pageControl()->setCurrentIndex(TForm1::Standard3DPage);
    auto *list = m_form->findChild<TJvColorComboBox *>(u"JvColorComboBox1"_s);
    list->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(list->hasFocus());
    AccessibilityEvents events;
    QTest::keyClick(list, Qt::Key_Down);
    const QString shown = list->itemText(list->currentIndex());
    QCOMPARE(accessible(list)->text(QAccessible::Value), shown);
    QList<AccessibilityEvents::Event> changes = events.about(list, QAccessible::ValueChanged);
    QVERIFY(!changes.isEmpty());
    QCOMPARE(changes.last().value.toString(), shown);

    // A colour of the author's own is named by its HTML colour, in the list and as the value.
    events.clear();
    list->setColorValue(rgbColor(0x1E, 0x84, 0xB2));
    QCOMPARE(accessible(list)->text(QAccessible::Value), u"#1E84B2"_s);
    // The last word a screen reader is told is the colour.
    QTRY_VERIFY(!events.about(list, QAccessible::ValueChanged).isEmpty()
        && events.about(list, QAccessible::ValueChanged).last().value.toString() == u"#1E84B2"_s);
    const QModelIndex entry = list->model()->index(list->currentIndex(), 0);
    QCOMPARE(entry.data(Qt::AccessibleTextRole).toString(), u"#1E84B2"_s);
    list->setColorValue(clGray);
}

void TestScreenReader::otherEntry_byKeyboardWhileAScreenReaderListens_opensOneDialog()
{
    // While a screen reader listens, the bridge holds each key and delivers it again once the
    // registry lets it go; the Enter that chose "(Other...)" from the open list then comes a
    // second time, after the list has closed.
    ScreenReaderListener listener;
    QVERIFY2(listener.isRegistered(), qPrintable(listener.error()));
    m_form->pageControl()->setCurrentIndex(TForm1::Advanced3DPage);
    auto *combo = m_form->findChild<TJvColorComboBox *>(u"JvColorComboBox6"_s);
    QVERIFY(combo && combo->isVisible());
    combo->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(combo->hasFocus());
    KeyMarker marker;
    QTRY_VERIFY(marker.pressHeld());
    QTRY_VERIFY(marker.allArrived());

    const int entries = combo->count();
    const TColor before = combo->colorValue();
    KeyboardDriver::ColorDialogCounter dialogs(QColor(0x1E, 0x84, 0xB2));
    // Alt+Down, End, Enter, each to the window that has the keyboard: the open list's own.
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(combo->view()->isVisible());
    QWindow *list = combo->view()->window()->windowHandle();
    QTRY_COMPARE(QGuiApplication::focusWindow(), list);
    QTest::keyClick(list, Qt::Key_End);
    QTRY_COMPARE(combo->view()->currentIndex().row(), combo->otherIndex());
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_COMPARE(dialogs.opened(), 1);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // Back in the designer, as the window manager brings it back.
    m_form->activateWindow();
    // A second dialog would keep it from coming back.
    QVERIFY2(QTest::qWaitForWindowActive(m_form.get()),
        qPrintable(u"dialogs opened: %1"_s.arg(dialogs.opened())));
    QTRY_VERIFY(combo->hasFocus());
    // Every key the bridge held has come through.
    marker.press();
    QTRY_VERIFY(marker.allArrived());
    QVERIFY(!QApplication::activeModalWidget());

    QCOMPARE(dialogs.opened(), 1);
    QCOMPARE(combo->count(), entries + 1);
    int added = 0;
    for (int i = 0; i < combo->count(); ++i)
        added += combo->itemText(i) == TJvColorComboBox::newColorText() ? 1 : 0;
    QCOMPARE(added, 1);
    QCOMPARE(combo->colorValue(), rgbColor(0x1E, 0x84, 0xB2));
    QCOMPARE(accessible(combo)->text(QAccessible::Value), u"#1E84B2"_s);
    combo->setColorValue(before);
    m_form->pageControl()->setCurrentIndex(TForm1::Standard3DPage);
}

void TestScreenReader::designChecks_readableAnnouncedAndScrollable()
{
    QLabel *checks = m_form->designChecksLabel();
    auto *room = qobject_cast<QScrollArea *>(checks->parentWidget()->parentWidget());
    QVERIFY2(room, "the design checks have a scrollable room");
    QCOMPARE(room->minimumHeight(), room->maximumHeight());
    QWidget *preview = m_form->previewView();
    m_form->pageControl()->setCurrentIndex(TForm1::Standard3DPage);
    auto *overall = m_form->findChild<TJvColorComboBox *>(u"JvColorComboBox1"_s);
    overall->setColorValue(clSilver);
    QCoreApplication::processEvents();
    const QSize before = preview->size();

    // The Blinker: colours that flash, quickly, and the effect that never stops.
    AccessibilityEvents events;
    m_form->pageControl()->setCurrentIndex(TForm1::BlinkerPageIndex);
    auto *interval = m_form->findChild<TJvSpinEdit *>(u"Interval"_s);
    interval->setText(u"50"_s);
    m_form->findChild<TJvColorComboBox *>(u"JvColorComboBox13"_s)->setColorValue(clBlack);
    m_form->findChild<TJvColorComboBox *>(u"JvColorComboBox14"_s)->setColorValue(clWhite);
    QTRY_VERIFY(m_form->session().designWarnings().size() >= 2);
    const QStringList warnings = m_form->session().designWarnings();
    QTRY_COMPARE(checks->text(), warnings.join(u'\n'));
    QCoreApplication::processEvents();

    // Readable as plain text, each warning whole.
    QAccessibleInterface *iface = accessible(checks);
    const QString heard
        = iface->text(QAccessible::Name) + u' ' + iface->text(QAccessible::Description);
    for (const QString &warning : warnings)
        QVERIFY2(heard.contains(warning), qPrintable(heard));
    // Announced as it changed.
    QVERIFY(!events.about(checks, QAccessible::NameChanged).isEmpty()
        || !events.about(checks, QAccessible::DescriptionChanged).isEmpty());
    // The room is the focus stop: a screen reader hears the warnings where the focus comes,
    // told as they change, and does not hear them twice from the label inside.
    QAccessibleInterface *roomNode = accessible(room);
    QVERIFY(roomNode->state().focusable);
    QCOMPARE(roomNode->text(QAccessible::Name), u"Design checks"_s);
    for (const QString &warning : warnings)
        QVERIFY2(roomNode->text(QAccessible::Description).contains(warning),
            qPrintable(roomNode->text(QAccessible::Description)));
    QVERIFY(!events.about(room, QAccessible::DescriptionChanged).isEmpty());
    QCOMPARE(roomNode->childCount(), 0);
    // In a room of its own that scrolls, and the preview kept its size.
    QVERIFY(room->widget()->height() > room->viewport()->height());
    QVERIFY(room->verticalScrollBar()->maximum() > 0);
    QCOMPARE(preview->size(), before);

    interval->setText(u"1000"_s);
    m_form->pageControl()->setCurrentIndex(TForm1::Standard3DPage);
}

void TestScreenReader::numberFields_exposeTheirRange()
{
    const QList<TJvSpinEdit *> fields = m_form->findChildren<TJvSpinEdit *>();
    QCOMPARE(fields.size(), 6);
    for (TJvSpinEdit *field : fields) {
        QAccessibleValueInterface *value = accessible(field)->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->minimumValue().toInt(), field->minimum());
        QCOMPARE(value->maximumValue().toInt(), field->maximum());
        QVERIFY(value->maximumValue().toInt() > 0);
        QCOMPARE(value->minimumStepSize().toInt(), 1);
    }
}

void TestScreenReader::gradient_valueAndKeyboardDescription()
{
    m_form->pageControl()->setCurrentIndex(TForm1::FaderPageIndex);
    auto *panel = m_form->findChild<TJvGammaPanel *>(u"JvGammaPanel1"_s);
    panel->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(panel->hasFocus());
    QAccessibleInterface *iface = accessible(panel);
    QCOMPARE(iface->role(), QAccessible::ColorChooser);
    QAccessibleValueInterface *value = iface->valueInterface();
    QVERIFY(value);
    QVERIFY(value->maximumValue().toDouble() > value->minimumValue().toDouble());
    const QString description = iface->text(QAccessible::Description);
    for (const QString &key : { u"Page Up"_s, u"Home"_s, u"Ctrl"_s, u"arrow"_s })
        QVERIFY2(description.contains(key), qPrintable(description));

    // Away from the black edge, where every hue is the same black.
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(panel, Qt::Key_Left);
    AccessibilityEvents events;
    QTest::keyClick(panel, Qt::Key_PageDown);
    const QString name = toQColor(panel->foregroundColor()).name().toUpper();
    QVERIFY2(iface->text(QAccessible::Value).contains(name),
        qPrintable(iface->text(QAccessible::Value)));
    QVERIFY(!events.about(panel, QAccessible::ValueChanged).isEmpty());
    QCOMPARE(value->currentValue().toInt(), qMax(0, toQColor(panel->foregroundColor()).hslHue()));
    m_form->pageControl()->setCurrentIndex(TForm1::Standard3DPage);
}

void TestScreenReader::windows_namedPlainlyWithoutStopsOrPanelsAsWindows_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("designer") << u"designer"_s;
    QTest::newRow("code viewer") << u"viewer"_s;
    QTest::newRow("editor") << u"editor"_s;
}

void TestScreenReader::windows_namedPlainlyWithoutStopsOrPanelsAsWindows()
{
    QFETCH(QString, window);
    QStringList faults;
    if (window == u"designer"_s) {
        for (int page = 0; page < m_form->pageControl()->count(); ++page) {
            m_form->pageControl()->setCurrentIndex(page);
            QCoreApplication::processEvents();
            faults << readingFaults(m_form.get());
        }
        m_form->pageControl()->setCurrentIndex(TForm1::Standard3DPage);
        // With the modern preview: its line, its options and their heading.
        m_form->modernPreviewBox()->setChecked(true);
        QCoreApplication::processEvents();
        faults << readingFaults(m_form.get());
        m_form->modernPreviewBox()->setChecked(false);
        // The browser's inner view takes the focus: it is named too.
        QWidget *inner = m_form->previewView()->focusTarget();
        QVERIFY(!accessible(inner)->text(QAccessible::Name).isEmpty());
    } else if (window == u"viewer"_s) {
        TForm3 viewer(m_form->document());
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        faults << readingFaults(&viewer);
        viewer.hide();
    } else {
        auto *editor = new TForm4;
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        editor->tabs().setCurrentIndex(TForm4::previewTab);
        QTRY_VERIFY(editor->previewView().focusTarget() != &editor->previewView());
        QVERIFY(
            !accessible(editor->previewView().focusTarget())->text(QAccessible::Name).isEmpty());
        editor->tabs().setCurrentIndex(TForm4::codeViewTab);
        faults << readingFaults(editor);
        editor->hide();
        retire(editor);
    }
    faults.removeDuplicates();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void TestScreenReader::modePages_nameFollowsThePageShown()
{
    QTabWidget *pages = m_form->pageControl();
    pages->setCurrentIndex(TForm1::Standard3DPage);
    AccessibilityEvents events;
    pages->setCurrentIndex(TForm1::BlinkerPageIndex);
    QVERIFY(accessible(pages)->text(QAccessible::Name).contains(u"Blinker"_s));
    QVERIFY(!events.about(pages, QAccessible::NameChanged).isEmpty());
    // The tab list, named after its current tab, tells of its new name too.
    QCOMPARE(accessible(pages->tabBar())->text(QAccessible::Name), u"Blinker"_s);
    QVERIFY(!events.about(pages->tabBar(), QAccessible::NameChanged).isEmpty());
    pages->setCurrentIndex(TForm1::Standard3DPage);
}

void TestScreenReader::advanced3DPage_eachControlSaysWhatItIs()
{
    // The page's controls in Tab order, each with its role, name, value and description, as a
    // screen reader speaks them; printed for the record.
    m_form->pageControl()->setCurrentIndex(TForm1::Advanced3DPage);
    QWidget *page = m_form->pageControl()->currentWidget();
    QStringList said;
    QWidget *widget = m_form->pageControl()->tabBar();
    for (int i = 0; i < 40; ++i) {
        if (widget == m_form->pageControl()->tabBar() || page->isAncestorOf(widget)) {
            QAccessibleInterface *iface = accessible(widget);
            const QString role = QString::fromLatin1(qAccessibleRoleString(iface->role()));
            const QString name = iface->text(QAccessible::Name);
            const QString value = iface->text(QAccessible::Value);
            const QString description = iface->text(QAccessible::Description);
            said << u"%1 | %2 | %3 | %4"_s.arg(role, name, value, description);
            QVERIFY2(!name.isEmpty(), qPrintable(said.last()));
            if (iface->role() == QAccessible::ComboBox)
                QVERIFY2(!value.isEmpty(), qPrintable(said.last()));
            // What a button does, the squares' and Info's alike.
            if (iface->role() == QAccessible::Button)
                QVERIFY2(!description.isEmpty(), qPrintable(said.last()));
        }
        widget = widget->nextInFocusChain();
        while (widget && !(widget->focusPolicy() & Qt::TabFocus && widget->isVisible()))
            widget = widget->nextInFocusChain();
        if (!widget || widget == m_form->pageControl()->tabBar())
            break;
    }
    for (const QString &line : std::as_const(said))
        qInfo("%s", qPrintable(line));
    QCOMPARE(said.size(), 1 + 7 * 2 + 1);
    m_form->pageControl()->setCurrentIndex(TForm1::Standard3DPage);
}

void TestScreenReader::names_sayWhatTheControlIsFor_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    // Where the caption is "Overall Color:", "1:" or "Loop interval".
    QTest::newRow("list Overall Color:") << u"JvColorComboBox1"_s << u"Overall color"_s;
    QTest::newRow("square of Overall Color:")
        << u"JvColorSquare1"_s << u"Overall color, choose\u2026"_s;
    QTest::newRow("list Color: (Flat Style)") << u"JvColorComboBox2"_s << u"Bar color"_s;
    QTest::newRow("list 1:") << u"JvColorComboBox13"_s << u"Blinker color 1"_s;
    QTest::newRow("square of 12:") << u"JvColorSquare24"_s << u"Blinker color 12, choose\u2026"_s;
    QTest::newRow("list Background:") << u"JvColorComboBox26"_s << u"Preview background color"_s;
    QTest::newRow("field Loop interval") << u"FaderField3"_s << u"Loop interval in milliseconds"_s;
    QTest::newRow("field Start Color") << u"FaderField1"_s << u"Start color value"_s;
    QTest::newRow("field Number of Colors:")
        << u"NumberOfColors"_s << u"Number of colors blinking"_s;
    QTest::newRow("field Interval (ms)")
        << u"Interval"_s << u"Interval between colors in milliseconds"_s;
}

void TestScreenReader::names_sayWhatTheControlIsFor()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    auto *widget = m_form->findChild<QWidget *>(control);
    QVERIFY2(widget, qPrintable(control));
    QCOMPARE(accessible(widget)->text(QAccessible::Name), name);
}

void TestScreenReader::names_holdTheCaptionShownWithoutItsColon()
{
    // Each colour list and number field is heard by a name that holds what its caption shows (so
    // that a person who sees the caption can say it to speech control), without the caption's
    // colon.
    int checked = 0;
    for (QLabel *label : m_form->findChildren<QLabel *>()) {
        QWidget *field = label->buddy();
        if (!qobject_cast<TJvColorComboBox *>(field) && !qobject_cast<TJvSpinEdit *>(field))
            continue;
        const QString caption = AccessibilityTree::shownText(label->text())
                                    .remove(u':')
                                    .remove(u"(ms)"_s)
                                    .simplified();
        const QString name = accessible(field)->text(QAccessible::Name);
        QVERIFY2(name.contains(caption, Qt::CaseInsensitive),
            qPrintable(u"%1 is heard as %2"_s.arg(label->text(), name)));
        QVERIFY2(!name.endsWith(u':'), qPrintable(name));
        if (auto *square = qobject_cast<TJvColorSquare *>(field->nextInFocusChain())) {
            QCOMPARE(accessible(square)->text(QAccessible::Name), name + u", choose\u2026"_s);
            ++checked;
        }
        ++checked;
    }
    // 26 lists and their squares, 6 number fields.
    QVERIFY2(checked >= 26 * 2 + 6, qPrintable(QString::number(checked)));
}

QTEST_MAIN(TestScreenReader)
#include "tst_screenreader.moc"
