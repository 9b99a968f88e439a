// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccessibilityTree.h"
#include "ColorRow.h"
#include "ManualWindow.h"
#include "ModalDriver.h"
#include "ModernOptionsPanel.h"
#include "ModernPreviewView.h"
#include "PreviewPanel.h"
#include "PreviewView.h"
#include "QtColors.h"
#include "TForm1.h"
#include "TJvAppearingLabel.h"
#include "TJvColorComboBox.h"
#include "TJvColorDialog.h"
#include "TJvColorSquare.h"
#include "TJvGammaPanel.h"
#include "TJvRgbToHtml.h"
#include "TJvSpinEdit.h"
#include "ViewRetirement.h"

#include <memory>
#include <optional>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineScript>

using namespace Qt::StringLiterals;

namespace {

// The browser needs shared GL contexts, set before the application exists.
const bool sharedContexts = [] {
    // Dynamic initialisation of a namespace-scope constant runs before main(), and QTEST_MAIN
    // creates the application inside main(). The lambda exists to run this call at that moment;
    // its return value only gives the constant something to hold. Moving the call into a test or
    // into init() would be too late for Qt to honour it.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// What follows the body tag in the document's body text. The tests compare the body as a whole,
// tag plus this string, so the line breaks in the middle and at the end count too. When the
// program's sample text changes, this copy has to change with it.
const QString sampleContent
    = u"Test Line 1<br><br><br><b>Test line 2</b><br><br>Test Line 3<br><br><h1>Test Line "
      u"4</h1><br><br><b>Test line 5</b><br><br><br><h2>Test Line 6</h2><br>\r\n"
      u"<br><br><br><br><br><br><br><br><br><br><br><br><br><br><br>\r\n"_s;

// Builds one declaration as head() holds it, indentation included, because the lines are compared
// whole. For "scrollbar-base-color" and "808080" the part after the indentation is
// "scrollbar-base-color:808080;", with no # before the digits.
QString propertyLine(const QString &name, const QString &color)
{
    return u"              "_s + name + u":"_s + color + u";"_s;
}

// Wraps declarations in the three opening and three closing lines of a style sheet head. The first
// declaration therefore has index 3, which is why tests of Standard 3D, with its single
// declaration, read head().value(3).
QStringList styleSheet(const QStringList &properties)
{
    return QStringList { u"<head>"_s, u"   <style>"_s, u"       BODY {"_s } + properties
        + QStringList { u"            }"_s, u"    </style>"_s, u"</head>"_s };
}

// Gives the script line that sets the colour of one Blinker slot. It fits slots 2 to 12: slot 1
// shares its line with the wrap-around test and is written out by hand in the expected data. In
// the finished head, slot n stands at index n + 1, so slot 4 is head().value(5).
QString blinkerLine(int slot, const QString &color)
{
    return u"if (i=="_s + QString::number(slot) + u") document.body.style.scrollbarBaseColor = \""_s
        + color + u"\";"_s;
}

// The Fader script as generated while all four number fields hold 0: sleeping, starting, peep and
// the step in "i+=0" are the places where they go in. The whole script is one head line, at index
// 1 between the head tags.
const QString faderZeroLine
    = u" <script language=\"JavaScript\">var sleeping = 0;var starting=0;var peep=0;var maxing=starting+peep;var i = starting; function fader(){  if (document.all){i+=0;if (i>maxing) {i=starting;}  document.body.style.scrollbarBaseColor = i;timer=setTimeout('fader()', sleeping );   }}</script>"_s;

// Receives the help document the window asks the desktop to open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // One entry for each request, in order, so the size also tells how often the desktop was
    // asked.
    QList<QUrl> urls;

public Q_SLOTS:
    // QDesktopServices calls this by name: the tests pass "open" to setUrlHandler(). It has to
    // stay a slot that takes a single QUrl, and renaming it means changing those strings, which
    // the compiler does not check.
    void open(const QUrl &url) { urls.append(url); }
};

// What a screen reader calls the colour list captioned `label` ("1:" is "Blinker color 1"),
// and the square beside it.
QString listName(const QString &label)
{
    // The table is searched from the front and the first row with this caption wins. "Trackbar
    // Color:" and "Arrow Color:" each name a row on two pages, so a caller who looks for one of
    // those must also give named() a page to search in.
    for (const ColorRowDefinition &definition : colorRowTable) {
        if (label == QLatin1StringView(definition.label))
            return ColorRow::listName(definition);
    }
    // A caption that is not in the table comes back as it is, and the caller then searches for the
    // raw caption.
    return label;
}

// The counterpart of listName() for the coloured square beside the list, with the same first-match
// search and the same fallback to the caption itself.
QString squareName(const QString &label)
{
    for (const ColorRowDefinition &definition : colorRowTable) {
        if (label == QLatin1StringView(definition.label))
            return ColorRow::squareName(definition);
    }
    return label;
}

} // namespace

// Drives the designer window as a user would, with mouse, keyboard and focus, then checks the
// generated document parts. Qt Test runs init() and cleanup() around every test function and every
// data row, so each starts with a fresh form. A slot whose name ends in _data fills the table for
// the test of the same name, and QFETCH reads its columns by their names.
class TestDesigner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void startUp_leavesStandard3DCodeAndPreviewFile();
    void startUp_hidesBlinkerSlotsAndFaderFields();
    void standard3DAbout_slidesInEachTimeThePageShows();
    void pageShown_runsItsGenerator_data();
    void pageShown_runsItsGenerator();
    void inputChanged_runsItsGenerator_data();
    void inputChanged_runsItsGenerator();
    void focusEntersPage_runsItsGenerator();
    void focusEntersPage_withCurrentCode_writesNothing();
    void leavingScriptMode_keepsItsBodyTag();
    void faderFields_typedTextGoesIntoScript();
    void faderPreset_setsFourFieldsAndScript();
    void gammaPanel_pickedColorBecomesStartValue();
    void manualSettings_togglesFieldsAndLabels();
    void blinkerCount_showsAndHidesSlots();
    void blinkerCount_belowTwoWhileTyping_keepsCode();
    void blinkerInterval_reappliesVisibility();
    void square_confirmedAndCancelledThroughSharedDialog();
    void other_cancelled_leavesCodeAlone();
    void previewColors_replaceScriptBodyTag();
    void userAction_writesAndNavigatesOnce_data();
    void userAction_writesAndNavigatesOnce();
    void accessibleNames_namePrompts_data();
    void accessibleNames_namePrompts();
    void hints_switchOffAndOn();
    void help_opensBuiltInManual();
    void help_withoutManual_reportsMissingFile();
    void help_opensDocumentFromWorkingFolder();
    void frameButtons_emitRequests();
    void designChecks_warnWithoutBlocking();
    void modernPreview_showsTheModernCodeWithoutTheLayer();
    void modernPreview_innerScrollerShowsTheScope();
    void modernPreview_keepsItsHeightAtTheWindowsOwnSize();
    void modernSummary_threeWholeLinesAtAnyFont();
    void previewConsole_afterTheFader_goesToThePreviewedPagesLog();
    void modernOptions_selectorCheckedByThePreviewsEngine();
    void openInBrowser_opensACopyOfThePreviewedPage();
    void pauseEffects_holdsTheTimers();
    void samplePage_longerThanPreviewAtAnySize_data();
    void samplePage_longerThanPreviewAtAnySize();

    void numericFields_keepTypedTextUntilFocusMoves_data();
    void numericFields_keepTypedTextUntilFocusMoves();
    void numericFields_cancelledSquareDialogChangesNothing();
    void numericFields_openingAnotherWindowChangesNothing();
    void keyboard_startsOnTabsInNaturalOrder_data();
    void keyboard_startsOnTabsInNaturalOrder();
    void keyboard_operatesSquaresPickerAndButtons();
    void accessibilityTree_namesEveryControl_data();
    void accessibilityTree_namesEveryControl();
    void hintsOff_keepPlainDescriptions();
    void accessibilityTree_applicationListsOnlyShownWindows();

private:
    void showForm();
    void settle();
    void clickTab(int index);
    static void clickCheckBox(QCheckBox *box);
    // Pages are addressed by the TForm1 page constants, which are indexes into the page control.
    QWidget *page(int index) const { return m_form->pageControl()->widget(index); }
    template<typename T> T *named(const QString &accessibleName, QWidget *scope = nullptr) const;
    // The head as separate lines. Many tests rely on fixed indexes into it: 1 for the Fader
    // script, 2 for the Blinker's wrap-around test, 3 for the first style declaration.
    QStringList head() const { return m_form->document().head().lines(); }

    // The window under test, owned here and replaced for each test. Widgets obtained through
    // named() or findChild() belong to it and must not be kept beyond the test.
    std::unique_ptr<TForm1> m_form;
};

// The form is built but not shown. Tests can thus resize it or attach signal spies before
// showForm(), which is the only way to catch what happens during the first showing.
void TestDesigner::init()
{
    m_form = std::make_unique<TForm1>();
}

// Runs after a failed test as well, since a failing QVERIFY or QCOMPARE merely returns from the
// test function. The form is given to retire() here, so it is dealt with before the next init()
// builds another one.
void TestDesigner::cleanup()
{
    retire(m_form);
}

// Waits until the window is active, because focus changes and key presses in the tests depend on
// it, and then settles, so that the first preview has been written when the test goes on. Spies
// meant to see that first write have to be created before this call.
void TestDesigner::showForm()
{
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    settle();
}

void TestDesigner::settle()
{
    // The preview is shown on the next turn of the event loop, and its file written on the
    // document's own thread right after.
    QCoreApplication::sendPostedEvents();
    // The order matters. The queued work has to run first because it is what asks for the preview
    // file; waiting for the file earlier could end before the write had even been requested.
    QCoreApplication::processEvents();
    m_form->document().waitForPreviewFile();
}

// Changes the page through a real click in the middle of the tab, so the program's own handlers
// run as they do for a user. The index check afterwards catches a click that did not reach the
// tab. Clicking the tab that is already current does not count as a page change.
void TestDesigner::clickTab(int index)
{
    QTabBar *tabs = m_form->pageControl()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    QCOMPARE(m_form->pageControl()->currentIndex(), index);
}

// The point is 8 pixels in from the left edge at half the height, for instance (8, 10) in a box 20
// pixels high.
void TestDesigner::clickCheckBox(QCheckBox *box)
{
    // On the box itself: a check box stretched by its layout ignores clicks beyond its text.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// Finds a descendant by type and accessible name, hidden ones included. The result is null both
// when nothing matches and when several widgets do, so an ambiguous name shows up as a failure
// rather than as an arbitrary pick. "Trackbar color" exists on the Flat Style and Advanced 3D
// pages, for example, and needs one of these pages as the scope.
template<typename T> T *TestDesigner::named(const QString &accessibleName, QWidget *scope) const
{
    QList<T *> found;
    for (T *widget : (scope ? scope : m_form.get())->findChildren<T *>()) {
        if (widget->accessibleName() == accessibleName)
            found.append(widget);
    }
    return found.size() == 1 ? found.first() : nullptr;
}

void TestDesigner::startUp_leavesStandard3DCodeAndPreviewFile()
{
    // Both spies have to exist before the window is shown, since the first write and the first
    // navigation happen within showForm().
    QSignalSpy written(&m_form->document(), &StyleDocument::previewWritten);
    QSignalSpy navigated(m_form->previewView(), &PreviewView::navigationRequested);
    showForm();

    auto *about = m_form->findChild<TJvAppearingLabel *>(u"AboutStandard3DText"_s);
    QVERIFY(about && about->isVisible());

    QCOMPARE(m_form->windowTitle(), u"Tarnix WYSIWYG Quendrel"_s);
    QCOMPARE(m_form->pageControl()->currentIndex(), 0);
    QCOMPARE(head(), styleSheet({ propertyLine(u"scrollbar-base-color"_s, u"808080"_s) }));
    QCOMPARE(m_form->document().effectBodyAttribute().text(), QString());
    // The body part has its opening tag but no closing one; the closing body and html tags are
    // added when the parts are joined into the page, as the expected document below shows.
    const QString body = u"<body bgcolor=FFFFFF text=000000>"_s + sampleContent;
    QCOMPARE(m_form->document().body().text(), body);

    const QString document
        = u"<html>"_s + m_form->document().head().text() + body + u"</body></html>"_s;
    QVERIFY(!written.isEmpty());
    const QString path = m_form->document().previewPath();
    QCOMPARE(written.last().at(0).toString(), path);
    QCOMPARE(QFileInfo(path).fileName(), u"f_temp.tmp"_s);
    QCOMPARE(QFileInfo(path).absolutePath(), QCoreApplication::applicationDirPath());
    // Compared byte for byte: the file is opened without text mode, so the line ends arrive
    // untranslated, and the expected text is converted to the local 8-bit encoding, the one the
    // preview file is written in.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), document.toLocal8Bit());
    QVERIFY(!navigated.isEmpty());
    // Only the path is compared. The scheme is left out because the view addresses the file
    // through a scheme of its own.
    QCOMPARE(navigated.last().at(0).toUrl().path(), path);

    // Every square shows its list's colour.
    QCOMPARE(named<TJvColorSquare>(u"Overall color, choose\u2026"_s)->color(), clGray);
    QCOMPARE(named<TJvColorSquare>(u"Highlight color, choose\u2026"_s)->color(), clMoneyGreen);
    QCOMPARE(named<TJvColorSquare>(u"Preview background color, choose\u2026"_s)->color(), clWhite);
}

void TestDesigner::startUp_hidesBlinkerSlotsAndFaderFields()
{
    showForm();
    QWidget *blinker = page(TForm1::BlinkerPageIndex);
    // The captions are found by object name, and their numbers run 12 ahead of the slots: slot 1
    // has Label13, slot 12 has Label24.
    for (int slot = 1; slot <= 12; ++slot) {
        const QString label = QString::number(slot) + u":"_s;
        auto *combo = named<TJvColorComboBox>(listName(label), blinker);
        auto *square = named<TJvColorSquare>(squareName(label), blinker);
        QVERIFY(combo && square);
        QCOMPARE(combo->colorValue(), clSilver);
        // The default count is 2, so slots 1 and 2 are shown. The checks use isHidden() and not
        // isVisible(), because the Blinker page is not the current one: isVisible() would be false
        // for each slot here, whatever the count says.
        const bool shown = slot <= 2;
        QCOMPARE(!combo->isHidden(), shown);
        QCOMPARE(!square->isHidden(), shown);
        QCOMPARE(!combo->parentWidget()
                      ->findChild<QLabel *>(u"Label"_s + QString::number(12 + slot))
                      ->isHidden(),
            shown);
    }
    QCOMPARE(named<TJvSpinEdit>(u"Number of colors blinking"_s)->text(), u"2"_s);
    QCOMPARE(named<TJvSpinEdit>(u"Interval between colors in milliseconds"_s)->text(), u"255"_s);

    // The four Fader fields exist from the start, hidden until Manual Settings is ticked, and hold
    // 0. This is why the first Fader script a test sees is faderZeroLine.
    for (const QString &field : { u"Start color value"_s, u"Max increment of the color value"_s,
             u"Loop interval in milliseconds"_s, u"Change interval, step of the color value"_s }) {
        auto *spin = named<TJvSpinEdit>(field);
        QVERIFY(spin);
        QVERIFY(spin->isHidden());
        QCOMPARE(spin->text(), u"0"_s);
    }
    QVERIFY(!named<QCheckBox>(u"Manual Settings"_s)->isChecked());
    QVERIFY(named<QCheckBox>(u"Hints"_s)->isChecked());
}

void TestDesigner::standard3DAbout_slidesInEachTimeThePageShows()
{
    showForm();
    auto *about = m_form->findChild<TJvAppearingLabel *>(u"AboutStandard3DText"_s);
    QVERIFY(about);
    QTRY_VERIFY(about->hasAppeared());

    // Leaving the page and coming back has to start the slide again. The check right after the
    // second click must find the text still on its way, and the later one must find it at its
    // resting place, (0, 0) in its parent.
    clickTab(TForm1::FlatStylePage);
    clickTab(TForm1::Standard3DPage);
    QVERIFY(!about->hasAppeared());
    QTRY_VERIFY(about->hasAppeared());
    QCOMPARE(about->label().pos(), QPoint(0, 0));
}

// Each row opens one page with untouched inputs and lists all three parts the generator writes:
// the head lines, the body attribute and the start of the body.
void TestDesigner::pageShown_runsItsGenerator_data()
{
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<QStringList>("expectedHead");
    QTest::addColumn<QString>("expectedBodyAttribute");
    QTest::addColumn<QString>("expectedBodyStart");

    // The declarations are compared as an ordered list, so a generator that wrote the same seven
    // properties in another order would fail the row too.
    QTest::newRow("Flat Style defaults")
        << int(TForm1::FlatStylePage)
        << styleSheet({ propertyLine(u"scrollbar-arrow-color"_s, u"FFFFFF"_s),
               propertyLine(u"scrollbar-3dlight-color"_s, u"FF0000"_s),
               propertyLine(u"scrollbar-face-color"_s, u"FF0000"_s),
               propertyLine(u"scrollbar-darkshadow-color"_s, u"FF0000"_s),
               propertyLine(u"scrollbar-track-color"_s, u"C0C0C0"_s),
               propertyLine(u"scrollbar-highlight-color"_s, u"FFFFFF"_s),
               propertyLine(u"scrollbar-shadow-color"_s, u"FFFFFF"_s) })
        << QString() << u"<body bgcolor=FFFFFF text=000000>"_s;
    QTest::newRow("Advanced 3D defaults")
        << int(TForm1::Advanced3DPage)
        << styleSheet({ propertyLine(u"scrollbar-face-color"_s, u"C0C0C0"_s),
               propertyLine(u"scrollbar-track-color"_s, u"808080"_s),
               propertyLine(u"scrollbar-3dlight-color"_s, u"000000"_s),
               propertyLine(u"scrollbar-arrow-color"_s, u"FF0000"_s),
               propertyLine(u"scrollbar-highlight-color"_s, u"C0DCC0"_s),
               propertyLine(u"scrollbar-shadow-color"_s, u"00FFFF"_s),
               propertyLine(u"scrollbar-darkshadow-color"_s, u"008000"_s) })
        << QString() << u"<body bgcolor=FFFFFF text=000000>"_s;
    // The body attribute begins with a blank because it goes directly behind "<body": joined with
    // the closing bracket it gives the body start in the last column. The style sheet modes have
    // an empty attribute and a body tag with the preview colours instead.
    QTest::newRow("Fader through the active-page rule")
        << int(TForm1::FaderPageIndex) << QStringList { u" <head>"_s, faderZeroLine, u" </head>"_s }
        << u" onload=\"fader()\""_s << u"<body onload=\"fader()\">"_s;

    // The counter is raised first and then wrapped. With two colours it runs 1, 2, then 3 becomes
    // 0, then 1 again, and at 0 no slot line applies, so that step leaves the colour as it was.
    QStringList blinker { u" <head>"_s,
        u"<script language=\"JavaScript\">var i = 0;function blinker(){   if (document.all){i++;"_s,
        u"if (i>2) i=0; if (i==1) document.body.style.scrollbarBaseColor = \"C0C0C0\";"_s };
    // All twelve slots are in the script even though two are in use. With a count of 2 the counter
    // does not get beyond 2, so the lines for slots 3 to 12 have no effect until the count is
    // raised.
    for (int slot = 2; slot <= 12; ++slot)
        blinker.append(blinkerLine(slot, u"C0C0C0"_s));
    blinker << u"timer=setTimeout('blinker()', 255);"_s << u" } }</script>"_s << u"</head>"_s;
    QTest::newRow("Blinker defaults")
        << int(TForm1::BlinkerPageIndex) << blinker << u" onload=\"blinker()\""_s
        << u"<body onload=\"blinker()\">"_s;
}

void TestDesigner::pageShown_runsItsGenerator()
{
    QFETCH(int, pageIndex);
    QFETCH(QStringList, expectedHead);
    QFETCH(QString, expectedBodyAttribute);
    QFETCH(QString, expectedBodyStart);

    showForm();
    clickTab(pageIndex);
    QCOMPARE(head(), expectedHead);
    QCOMPARE(m_form->document().effectBodyAttribute().text(), expectedBodyAttribute);
    QCOMPARE(m_form->document().body().text(), expectedBodyStart + sampleContent);

    // Back to Standard 3D: its page shown handler writes its code again.
    clickTab(TForm1::Standard3DPage);
    QCOMPARE(head(), styleSheet({ propertyLine(u"scrollbar-base-color"_s, u"808080"_s) }));
    // The body text is deliberately not compared at this point: coming from a script mode it still
    // has the onload tag, which leavingScriptMode_keepsItsBodyTag() checks by itself.
    QCOMPARE(m_form->document().effectBodyAttribute().text(), QString());
}

// Each row makes one step down in a colour list, so nextColor has to be the entry directly below
// the default colour: silver below gray, lime below red. Reordering the colours in the list would
// break these rows. The expected line is one line the new colour must appear in, not the complete
// output.
void TestDesigner::inputChanged_runsItsGenerator_data()
{
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<QString>("input");
    QTest::addColumn<TColor>("nextColor");
    QTest::addColumn<QString>("expectedLine");

    QTest::newRow("Standard 3D: Overall Color gray to silver")
        << int(TForm1::Standard3DPage) << u"Overall Color:"_s << clSilver
        << propertyLine(u"scrollbar-base-color"_s, u"C0C0C0"_s);
    QTest::newRow("Flat Style: Color red to lime")
        << int(TForm1::FlatStylePage) << u"Color:"_s << clLime
        << propertyLine(u"scrollbar-darkshadow-color"_s, u"00FF00"_s);
    QTest::newRow("Flat Style: Border Color white to money green")
        << int(TForm1::FlatStylePage) << u"Border Color:"_s << clMoneyGreen
        << propertyLine(u"scrollbar-shadow-color"_s, u"C0DCC0"_s);
    QTest::newRow("Advanced 3D: 3D-light Color black to maroon")
        << int(TForm1::Advanced3DPage) << u"3D-light Color:"_s << clMaroon
        << propertyLine(u"scrollbar-3dlight-color"_s, u"800000"_s);
    QTest::newRow("Advanced 3D: 3D-shadow Color green to olive")
        << int(TForm1::Advanced3DPage) << u"3D-shadow Color:"_s << clOlive
        << propertyLine(u"scrollbar-darkshadow-color"_s, u"808000"_s);
    QTest::newRow("Blinker: slot 2 silver to red")
        << int(TForm1::BlinkerPageIndex) << u"2:"_s << clRed << blinkerLine(2, u"FF0000"_s);
}

void TestDesigner::inputChanged_runsItsGenerator()
{
    QFETCH(int, pageIndex);
    QFETCH(QString, input);
    QFETCH(TColor, nextColor);
    QFETCH(QString, expectedLine);

    showForm();
    clickTab(pageIndex);
    // The search is limited to the page under test, since some captions also occur on another
    // page.
    auto *combo = named<TJvColorComboBox>(listName(input), page(pageIndex));
    auto *square = named<TJvColorSquare>(squareName(input), page(pageIndex));
    QVERIFY(combo && square);
    // Without this check the test could pass on a line that had been there before the key was
    // pressed.
    QVERIFY(!head().contains(expectedLine));

    combo->setFocus();
    // The key goes to the closed list, which changes its selection and reports it as a user's
    // choice. The list, the head and the square must then agree.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->colorValue(), nextColor);
    QVERIFY2(head().contains(expectedLine), qPrintable(head().join(u'\n')));
    QCOMPARE(square->color(), nextColor);
}

void TestDesigner::focusEntersPage_runsItsGenerator()
{
    showForm();
    clickTab(TForm1::FaderPageIndex);
    // The preview colours take body back from the Fader script.
    auto *textColor = named<TJvColorComboBox>(u"Preview text color"_s);
    textColor->setFocus();
    QTest::keyClick(textColor, Qt::Key_Down);
    QCOMPARE(
        m_form->document().body().text(), u"<body bgcolor=FFFFFF text=800000>"_s + sampleContent);

    // The button receives the focus but is not pressed. The preset's values therefore stay out of
    // the fields, and the script that comes back is still the one with zeros. What brings it back
    // is the focus entering the page.
    named<QPushButton>(u"Lime Phar"_s)->setFocus();
    QCOMPARE(m_form->document().body().text(), u"<body onload=\"fader()\">"_s + sampleContent);
    QCOMPARE(head().value(1), faderZeroLine);
    QCOMPARE(m_form->document().effectBodyAttribute().text(), u" onload=\"fader()\""_s);
}

void TestDesigner::focusEntersPage_withCurrentCode_writesNothing()
{
    showForm();
    clickTab(TForm1::FlatStylePage);
    auto *textColor = named<TJvColorComboBox>(u"Preview text color"_s);
    textColor->setFocus();
    QTest::keyClick(textColor, Qt::Key_Down);
    settle();
    // The baseline is taken after settling, when the write caused by the text colour is finished.
    // Taken earlier, that write would be counted against the focus change below.
    const QStringList flat = head();
    QSignalSpy written(&m_form->document(), &StyleDocument::previewWritten);
    // Two counters for two different things: rebuildCount() would show that the document had been
    // put together again, the spy that its file had been written again. Both have to stand still.
    const int rebuilds = m_form->document().rebuildCount();

    // The page's own code is in place and its inputs have not changed since it was written.
    named<TJvColorComboBox>(u"Trackbar color"_s, page(TForm1::FlatStylePage))->setFocus();
    settle();
    QCOMPARE(head(), flat);
    QCOMPARE(m_form->document().rebuildCount(), rebuilds);
    QCOMPARE(written.count(), 0);
}

// The document keeps head, body attribute and body text apart. A style sheet mode replaces the
// head and empties the attribute but leaves the body text alone, so the onload tag of the Fader
// survives there until the preview colours or another script mode replace it.
void TestDesigner::leavingScriptMode_keepsItsBodyTag()
{
    showForm();
    clickTab(TForm1::FaderPageIndex);
    QCOMPARE(m_form->document().effectBodyAttribute().text(), u" onload=\"fader()\""_s);
    clickTab(TForm1::Standard3DPage);
    QCOMPARE(head(), styleSheet({ propertyLine(u"scrollbar-base-color"_s, u"808080"_s) }));
    QCOMPARE(m_form->document().effectBodyAttribute().text(), QString());
    QCOMPARE(m_form->document().body().text(), u"<body onload=\"fader()\">"_s + sampleContent);
}

void TestDesigner::faderFields_typedTextGoesIntoScript()
{
    showForm();
    clickTab(TForm1::FaderPageIndex);
    clickCheckBox(named<QCheckBox>(u"Manual Settings"_s));
    auto *start = named<TJvSpinEdit>(u"Start color value"_s);
    auto *step = named<TJvSpinEdit>(u"Change interval, step of the color value"_s);
    QVERIFY(start->isVisible());

    start->setFocus();
    start->selectAll();
    // The text goes into the script exactly as typed, leading zeros included: 00123 does not
    // become 123.
    QTest::keyClicks(start, u"00123"_s);
    QVERIFY2(head().value(1).contains(u"var starting=00123;"_s), qPrintable(head().value(1)));

    step->setFocus();
    step->selectAll();
    QTest::keyClicks(step, u"7"_s);
    QVERIFY(head().value(1).contains(u"{i+=7;"_s));
    // Taken while the step is still 7, to be compared once the field has been emptied. Head and
    // body must keep this last complete script.
    const QStringList before = head();
    const QString bodyBefore = m_form->document().body().text();

    // An emptied field stops the script short: only the body attribute goes.
    step->selectAll();
    QTest::keyClick(step, Qt::Key_Backspace);
    QCOMPARE(step->text(), QString());
    QCOMPARE(m_form->document().effectBodyAttribute().text(), QString());
    QCOMPARE(head(), before);
    QCOMPARE(m_form->document().body().text(), bodyBefore);
}

void TestDesigner::faderPreset_setsFourFieldsAndScript()
{
    showForm();
    clickTab(TForm1::FaderPageIndex);
    QTest::mouseClick(named<QPushButton>(u"Default Blue"_s), Qt::LeftButton);
    // Default Blue sets a delay of 13, a start of 2000050, a range of 70 and a step of 1. The
    // script counts from 2000050 to 2000120 and, one step later, is above maxing and starts again.
    QCOMPARE(head().value(1),
        u" <script language=\"JavaScript\">var sleeping = 13;var starting=2000050;var peep=70;var maxing=starting+peep;var i = starting; function fader(){  if (document.all){i+=1;if (i>maxing) {i=starting;}  document.body.style.scrollbarBaseColor = i;timer=setTimeout('fader()', sleeping );   }}</script>"_s);
    // The fields are still hidden, as Manual Settings is not ticked, yet the preset has to fill
    // them: the script is generated from their texts.
    QCOMPARE(named<TJvSpinEdit>(u"Start color value"_s)->text(), u"2000050"_s);
    QCOMPARE(named<TJvSpinEdit>(u"Max increment of the color value"_s)->text(), u"70"_s);
    QCOMPARE(named<TJvSpinEdit>(u"Loop interval in milliseconds"_s)->text(), u"13"_s);
    QCOMPARE(named<TJvSpinEdit>(u"Change interval, step of the color value"_s)->text(), u"1"_s);

    QTest::mouseClick(named<QPushButton>(u"Orange Phar"_s), Qt::LeftButton);
    // With a range of 244400 and steps of 20000 the Orange Phar script makes twelve steps, up to
    // 240000 above its start. The thirteenth would be 260000 above, beyond the range, and goes
    // back to the start.
    QVERIFY(
        head().value(1).contains(u"var sleeping = 77;var starting=16044777;var peep=244400;"_s));
    QVERIFY(head().value(1).contains(u"{i+=20000;"_s));
}

void TestDesigner::gammaPanel_pickedColorBecomesStartValue()
{
    showForm();
    clickTab(TForm1::FaderPageIndex);
    auto *panel = m_form->findChild<TJvGammaPanel *>(u"JvGammaPanel1"_s);
    QVERIFY(panel);
    const QRect area = panel->gradientRect();

    // The left edge, 20 pixels down, is white in this picker. Edit1 shows the colour as
    // hexadecimal digits, FFFFFF, and Edit2 shows the same value as a decimal number: 255 * 65536
    // + 255 * 256 + 255 = 16777215.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(area.left(), area.top() + 20));
    QCOMPARE(m_form->findChild<QLineEdit *>(u"Edit1"_s)->text(), u"FFFFFF"_s);
    QCOMPARE(m_form->findChild<QLineEdit *>(u"Edit2"_s)->text(), u"16777215"_s);
    auto *start = named<TJvSpinEdit>(u"Start color value"_s);
    QCOMPARE(start->text(), u"16777215"_s);
    QVERIFY(head().value(1).contains(u"var starting=16777215;"_s));
    QCOMPARE(m_form->document().effectBodyAttribute().text(), u" onload=\"fader()\""_s);

    // A background pick also runs the start colour, with the foreground unchanged.
    start->setText(u"5"_s);
    QVERIFY(head().value(1).contains(u"var starting=5;"_s));
    QTest::mouseClick(panel, Qt::RightButton, {}, QPoint(area.right(), area.top() + 20));
    QCOMPARE(start->text(), u"16777215"_s);
    QVERIFY(head().value(1).contains(u"var starting=16777215;"_s));
}

void TestDesigner::manualSettings_togglesFieldsAndLabels()
{
    showForm();
    clickTab(TForm1::FaderPageIndex);
    auto *manual = named<QCheckBox>(u"Manual Settings"_s);
    QWidget *fader = page(TForm1::FaderPageIndex);
    // Counts the number fields and their captions that can be seen. A caption is recognised by its
    // buddy, which other labels on the page do not have. Four fields with one caption each make 8.
    const auto visibleFieldsAndLabels = [fader] {
        int shown = 0;
        for (QWidget *widget : fader->findChildren<QWidget *>()) {
            const bool field = qobject_cast<TJvSpinEdit *>(widget);
            auto *label = qobject_cast<QLabel *>(widget);
            if ((field || (label && label->buddy())) && widget->isVisible())
                ++shown;
        }
        return shown;
    };
    QCOMPARE(visibleFieldsAndLabels(), 0);
    clickCheckBox(manual);
    QCOMPARE(visibleFieldsAndLabels(), 8);
    clickCheckBox(manual);
    QCOMPARE(visibleFieldsAndLabels(), 0);
    // Two more clicks, with no check in between, must cancel each other out and leave the fields
    // hidden.
    clickCheckBox(manual);
    clickCheckBox(manual);
    QCOMPARE(visibleFieldsAndLabels(), 0);
}

void TestDesigner::blinkerCount_showsAndHidesSlots()
{
    showForm();
    clickTab(TForm1::BlinkerPageIndex);
    QWidget *blinker = page(TForm1::BlinkerPageIndex);
    auto *count = named<TJvSpinEdit>(u"Number of colors blinking"_s);
    // Returns the highest slot that is shown, or -1 as soon as a list and its square disagree. It
    // is not a count of shown slots; the two are equal as long as the slots are shown without gaps
    // from 1 upwards.
    const auto shownSlots = [&] {
        int shown = 0;
        for (int slot = 1; slot <= 12; ++slot) {
            const QString label = QString::number(slot) + u":"_s;
            const bool combo = named<TJvColorComboBox>(listName(label), blinker)->isVisible();
            const bool square = named<TJvColorSquare>(squareName(label), blinker)->isVisible();
            if (combo != square)
                return -1;
            if (combo)
                shown = slot;
        }
        return shown;
    };
    QCOMPARE(shownSlots(), 2);

    count->setFocus();
    count->selectAll();
    QTest::keyClicks(count, u"5"_s);
    QCOMPARE(shownSlots(), 5);
    QVERIFY(head().value(2).startsWith(u"if (i>5) i=0;"_s));

    // Slot 4 gets a colour of its own while it is shown. The steps below hide it and show it
    // again, and red has to survive both in the list and in the script.
    named<TJvColorComboBox>(u"Blinker color 4"_s, blinker)->setColorValue(clRed);
    QCOMPARE(head().value(5), blinkerLine(4, u"FF0000"_s));

    count->selectAll();
    QTest::keyClicks(count, u"3"_s);
    QCOMPARE(shownSlots(), 3);
    // Hidden slots still go into the script with their colours.
    QCOMPARE(head().value(5), blinkerLine(4, u"FF0000"_s));

    // From 3 up to 4: the arrow key changes the count just as typing does, and slot 4 reappears
    // with the colour it had.
    QTest::keyClick(count, Qt::Key_Up);
    QCOMPARE(count->text(), u"4"_s);
    QCOMPARE(shownSlots(), 4);
    QCOMPARE(named<TJvColorComboBox>(u"Blinker color 4"_s, blinker)->colorValue(), clRed);

    count->selectAll();
    // Typing 12 passes through 1, which is below the smallest count. That intermediate text must
    // not get in the way of the final value.
    QTest::keyClicks(count, u"12"_s);
    QCOMPARE(shownSlots(), 12);
}

void TestDesigner::blinkerCount_belowTwoWhileTyping_keepsCode()
{
    showForm();
    clickTab(TForm1::BlinkerPageIndex);
    auto *count = named<TJvSpinEdit>(u"Number of colors blinking"_s);
    count->setFocus();
    count->selectAll();
    // Four slots are set up first, so that head, body and visible slots differ from the defaults
    // and a reset would be noticed.
    QTest::keyClicks(count, u"4"_s);
    const QStringList before = head();
    const QString bodyBefore = m_form->document().body().text();

    count->selectAll();
    // While the field has the focus, a count of 1 is left as typed. Only the body attribute is
    // emptied; head, body and shown slots remain those of the count of 4.
    QTest::keyClicks(count, u"1"_s);
    QCOMPARE(count->text(), u"1"_s);
    QCOMPARE(m_form->document().effectBodyAttribute().text(), QString());
    QCOMPARE(head(), before);
    QCOMPARE(m_form->document().body().text(), bodyBefore);
    QVERIFY(named<TJvColorComboBox>(u"Blinker color 4"_s)->isVisible());

    // Leaving the field brings it into range, which counts as a change.
    named<TJvSpinEdit>(u"Interval between colors in milliseconds"_s)->setFocus();
    QCOMPARE(count->text(), u"2"_s);
    QVERIFY(head().value(2).startsWith(u"if (i>2) i=0;"_s));
    QCOMPARE(m_form->document().effectBodyAttribute().text(), u" onload=\"blinker()\""_s);
    // The corrected count of 2 applies to the slots as well, so slot 3, which was visible under
    // the count of 4, is hidden now.
    QVERIFY(!named<TJvColorComboBox>(u"Blinker color 3"_s)->isVisible());
}

void TestDesigner::blinkerInterval_reappliesVisibility()
{
    showForm();
    clickTab(TForm1::BlinkerPageIndex);
    auto *count = named<TJvSpinEdit>(u"Number of colors blinking"_s);
    count->setValue(4);
    // Something hid a slot the count says is shown.
    named<TJvColorComboBox>(u"Blinker color 4"_s)->hide();

    auto *interval = named<TJvSpinEdit>(u"Interval between colors in milliseconds"_s);
    interval->setFocus();
    interval->selectAll();
    QTest::keyClicks(interval, u"100"_s);
    // Index 14 follows from the layout of the Blinker head: three opening lines, then slots 2 to
    // 12 at indexes 3 to 13, then the timer line.
    QCOMPARE(head().value(14), u"timer=setTimeout('blinker()', 100);"_s);
    QVERIFY(named<TJvColorComboBox>(u"Blinker color 4"_s)->isVisible());
    QVERIFY(!named<TJvColorComboBox>(u"Blinker color 5"_s)->isVisible());
}

void TestDesigner::square_confirmedAndCancelledThroughSharedDialog()
{
    showForm();
    auto *overall = named<TJvColorComboBox>(u"Overall color"_s);
    auto *overallSquare = named<TJvColorSquare>(u"Overall color, choose\u2026"_s);
    const QColor picked(0x12, 0x34, 0x56);

    DialogVisit first;
    // The reaction has to be arranged before the click. The click opens a modal dialog and does
    // not return until that dialog is closed, so code placed after it would run too late to
    // answer.
    acceptColorDialog(picked, &first);
    QTest::mouseClick(overallSquare, Qt::LeftButton);
    QVERIFY(first.opened);
    // The dialog opens at its own last colour, silver at the start, and not at the gray of the
    // list that belongs to the square.
    QCOMPARE(first.initialColor, toQColor(clSilver));
    QCOMPARE(overall->colorValue(), fromQColor(picked));
    QCOMPARE(overall->currentText(), u"New Color "_s);
    // The unlisted colour has been added as an entry, which makes 22 in all, at indexes 0 to 21.
    // The new one is at 20, as the check further down shows, so one entry still follows it.
    QCOMPARE(overall->count(), 22);
    QCOMPARE(overallSquare->color(), fromQColor(picked));
    QCOMPARE(head().value(3), propertyLine(u"scrollbar-base-color"_s, u"123456"_s));

    // Another square opens the same dialog, at the colour chosen last; cancel changes nothing.
    clickTab(TForm1::Advanced3DPage);
    // Taken after the page change, which has written new code of its own. Only the cancelled
    // dialog comes between this and the comparison.
    const QStringList advanced = head();
    DialogVisit second;
    cancelColorDialog(&second);
    QTest::mouseClick(named<TJvColorSquare>(u"Face color, choose\u2026"_s), Qt::LeftButton);
    QVERIFY(second.opened);
    QCOMPARE(second.initialColor, picked);
    QCOMPARE(head(), advanced);
    QCOMPARE(named<TJvColorComboBox>(u"Face color"_s)->colorValue(), clSilver);

    // The same custom colour again selects the entry added the first time.
    clickTab(TForm1::Standard3DPage);
    acceptColorDialog(picked);
    QTest::mouseClick(overallSquare, Qt::LeftButton);
    // Still 22: a colour already added must be found again and not added a second time.
    QCOMPARE(overall->count(), 22);
    QCOMPARE(overall->currentIndex(), 20);
    QCOMPARE(m_form->colorDialog().color(), fromQColor(picked));
}

void TestDesigner::other_cancelled_leavesCodeAlone()
{
    showForm();
    auto *overall = named<TJvColorComboBox>(u"Overall color"_s);
    const QStringList before = head();
    QSignalSpy written(&m_form->document(), &StyleDocument::previewWritten);

    cancelColorDialog();
    // Imitates the user choosing the entry in the list. setCurrentIndex() alone does not emit
    // activated(), the signal that marks a user's choice, so it is emitted by hand. On cancel the
    // list must return to the colour it had, gray, with no file written.
    overall->setCurrentIndex(overall->otherIndex());
    Q_EMIT overall->activated(overall->otherIndex());
    settle();
    QCOMPARE(head(), before);
    QCOMPARE(overall->colorValue(), clGray);
    QCOMPARE(written.count(), 0);

    acceptColorDialog(QColor(0xAB, 0xCD, 0xEF));
    Q_EMIT overall->activated(overall->otherIndex());
    QCOMPARE(head().value(3), propertyLine(u"scrollbar-base-color"_s, u"ABCDEF"_s));
}

void TestDesigner::previewColors_replaceScriptBodyTag()
{
    showForm();
    clickTab(TForm1::BlinkerPageIndex);
    QVERIFY(m_form->document().body().text().startsWith(u"<body onload=\"blinker()\">"_s));

    auto *text = named<TJvColorComboBox>(u"Preview text color"_s);
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Down); // black to maroon
    QCOMPARE(
        m_form->document().body().text(), u"<body bgcolor=FFFFFF text=800000>"_s + sampleContent);
    QCOMPARE(named<TJvColorSquare>(u"Preview text color, choose\u2026"_s)->color(), clMaroon);
    // The body attribute of the script mode stays; only the preview body changed.
    QCOMPARE(m_form->document().effectBodyAttribute().text(), u" onload=\"blinker()\""_s);

    auto *background = named<TJvColorComboBox>(u"Preview background color"_s);
    // Setting the background builds a new tag from both preview colours, so the text colour chosen
    // before, 800000, must still be in it.
    background->setColorValue(clNavy);
    QCOMPARE(
        m_form->document().body().text(), u"<body bgcolor=000080 text=800000>"_s + sampleContent);
}

// The user actions that userAction_writesAndNavigatesOnce() performs, one per data row. Qt 6 can
// store the enumeration in a test table without a metatype declaration.
enum class Action {
    TabSwitch,
    SquareNewColor,
    SquareListedColor,
    Preset,
    BlinkerCountStep,
    Gradient,
    OtherConfirmed,
    ListKeyboard,
    PreviewColor,
    FocusIntoPage,
};

// The page index is the page open before the action. The tab switch row, for example, starts on
// Advanced 3D and goes to Blinker from there.
void TestDesigner::userAction_writesAndNavigatesOnce_data()
{
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<Action>("action");
    QTest::newRow("tab switch to Blinker") << int(TForm1::Advanced3DPage) << Action::TabSwitch;
    QTest::newRow("square confirmed, new colour")
        << int(TForm1::FlatStylePage) << Action::SquareNewColor;
    QTest::newRow("square confirmed, listed colour runs the generator twice")
        << int(TForm1::BlinkerPageIndex) << Action::SquareListedColor;
    QTest::newRow("preset sets four fields") << int(TForm1::FaderPageIndex) << Action::Preset;
    QTest::newRow("Blinker count step")
        << int(TForm1::BlinkerPageIndex) << Action::BlinkerCountStep;
    QTest::newRow("gradient pick") << int(TForm1::FaderPageIndex) << Action::Gradient;
    QTest::newRow("(Other...) confirmed") << int(TForm1::Advanced3DPage) << Action::OtherConfirmed;
    QTest::newRow("list keyboard selection") << int(TForm1::Standard3DPage) << Action::ListKeyboard;
    QTest::newRow("preview text colour") << int(TForm1::FaderPageIndex) << Action::PreviewColor;
    QTest::newRow("focus into a page from outside")
        << int(TForm1::Advanced3DPage) << Action::FocusIntoPage;
}

// One user action may change several inputs and run a generator more than once, but the preview
// file must be written once and the page shown once. The test counts both across the action and
// requires exactly one more of each.
void TestDesigner::userAction_writesAndNavigatesOnce()
{
    QFETCH(int, pageIndex);
    QFETCH(Action, action);

    showForm();
    clickTab(pageIndex);
    settle();
    // Created after settling, so that opening the page is not counted. Actions that first have to
    // move the focus settle and clear the spy again, for the same reason.
    QSignalSpy written(&m_form->document(), &StyleDocument::previewWritten);
    // The page text before the action. Comparing it afterwards proves that the action had an
    // effect; a count of one write would otherwise say little.
    const QString memo2Before = m_form->document().previewPage().text();

    switch (action) {
    case Action::TabSwitch:
        clickTab(TForm1::BlinkerPageIndex);
        break;
    case Action::SquareNewColor:
        acceptColorDialog(QColor(0x01, 0x02, 0x03));
        QTest::mouseClick(named<TJvColorSquare>(u"Bar color, choose\u2026"_s), Qt::LeftButton);
        break;
    case Action::SquareListedColor:
        // Pure blue is one of the listed colours, so the list must select its "Blue" entry instead
        // of adding a new one.
        acceptColorDialog(QColor(0, 0, 255));
        QTest::mouseClick(
            named<TJvColorSquare>(u"Blinker color 1, choose\u2026"_s), Qt::LeftButton);
        QCOMPARE(named<TJvColorComboBox>(u"Blinker color 1"_s)->currentText(), u"Blue"_s);
        break;
    case Action::Preset:
        QTest::mouseClick(named<QPushButton>(u"Fancy Red"_s), Qt::LeftButton);
        break;
    case Action::BlinkerCountStep: {
        auto *count = named<TJvSpinEdit>(u"Number of colors blinking"_s);
        count->setFocus();
        // Moving the focus is preparation here and may cause work of its own. It is finished and
        // its writes are cleared before the key press that is being measured.
        settle();
        written.clear();
        QTest::keyClick(count, Qt::Key_Up);
        QVERIFY(named<TJvColorComboBox>(u"Blinker color 3"_s)->isVisible());
        break;
    }
    case Action::Gradient: {
        auto *panel = m_form->findChild<TJvGammaPanel *>(u"JvGammaPanel1"_s);
        QTest::mouseClick(panel, Qt::LeftButton, {}, panel->gradientRect().center());
        break;
    }
    case Action::OtherConfirmed: {
        auto *face = named<TJvColorComboBox>(u"Face color"_s);
        acceptColorDialog(QColor(0x44, 0x55, 0x66));
        Q_EMIT face->activated(face->otherIndex());
        break;
    }
    case Action::ListKeyboard: {
        auto *overall = named<TJvColorComboBox>(u"Overall color"_s);
        overall->setFocus();
        settle();
        written.clear();
        QTest::keyClick(overall, Qt::Key_Up);
        break;
    }
    case Action::FocusIntoPage: {
        // Focus sits outside the page while the preview colours change; then a click into the
        // page's list focuses it and changes it in one go.
        auto *background = named<TJvColorComboBox>(u"Preview background color"_s);
        background->setFocus();
        QTest::keyClick(background, Qt::Key_Up);
        settle();
        // Cleared after the background change, so what remains to be counted is the focus entering
        // the page and the change in its list. Each of them may run the generator, and together
        // they may write once.
        written.clear();
        auto *arrow = named<TJvColorComboBox>(u"Arrow color"_s, page(TForm1::Advanced3DPage));
        arrow->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(arrow, Qt::Key_Down);
        break;
    }
    case Action::PreviewColor: {
        auto *background = named<TJvColorComboBox>(u"Preview background color"_s);
        background->setFocus();
        settle();
        written.clear();
        QTest::keyClick(background, Qt::Key_Up);
        break;
    }
    }
    const PreviewView *view = m_form->previewView();
    // Read before the event loop runs again. If the page were shown during the action, that
    // showing would already be in this number, and the check for one more at the end would fail.
    const int shownAfterAction = view->navigationCount() + view->inPlaceUpdateCount();
    settle();
    // The second round gives a superfluous write or navigation, queued by the first, the chance to
    // appear and be counted.
    settle();

    QVERIFY(m_form->document().previewPage().text() != memo2Before);
    QCOMPARE(written.count(), 1);
    // The second argument of the signal is the content written. It must be the final page text,
    // not a state from halfway through the action.
    QCOMPARE(
        written.last().at(1).toByteArray(), m_form->document().previewPage().text().toLocal8Bit());
    // Showing it too happens once, after the action, not during it: a navigation, or an update
    // in place where only style texts or body colours changed.
    QCOMPARE(view->navigationCount() + view->inPlaceUpdateCount(), shownAfterAction + 1);
}

void TestDesigner::accessibleNames_namePrompts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("occurrences");

    // These two captions belong to rows on both Flat Style and Advanced 3D. Each gets a single
    // test row that expects two widgets, and the Advanced 3D entry is skipped below so that no row
    // name is used twice.
    const QStringList twice { u"Trackbar Color:"_s, u"Arrow Color:"_s };
    for (const ColorRowDefinition &definition : colorRowTable) {
        const QString label = QString::fromLatin1(definition.label);
        const int times = twice.contains(label) ? 2 : 1;
        if (times == 2 && definition.generator == Generator::Advanced3D)
            continue;
        QTest::addRow("list %s", definition.label)
            << ColorRow::listName(definition) << u"TJvColorComboBox"_s << times;
        QTest::addRow("square %s", definition.label)
            << ColorRow::squareName(definition) << u"TJvColorSquare"_s << times;
    }
    for (const char *field : { "Start color value", "Max increment of the color value",
             "Loop interval in milliseconds", "Change interval, step of the color value",
             "Number of colors blinking", "Interval between colors in milliseconds" })
        QTest::addRow("field %s", field) << QString::fromLatin1(field) << u"TJvSpinEdit"_s << 1;
    for (const char *button : { "Help", "About", "Close", "View Code", "Info...", "Default Blue",
             "Quick Green", "Blink Yellow", "Fancy Red", "Red - Fuchsia", "Cyan - Blue",
             "Slow Orange", "Dark Phar", "Lime Phar", "Orange Phar" })
        QTest::addRow("button %s", button) << QString::fromLatin1(button) << u"QPushButton"_s << 1;
    for (const char *box : { "Hints", "Manual Settings" })
        QTest::addRow("check box %s", box) << QString::fromLatin1(box) << u"QCheckBox"_s << 1;
    // The class name "page" is a marker and not a real class: the test compares these names with
    // the tab captions instead.
    for (const char *tab : { "Standard 3D", "Flat Style", "Advanced 3D", "Fader", "Blinker" })
        QTest::addRow("page %s", tab) << QString::fromLatin1(tab) << u"page"_s << 1;
}

void TestDesigner::accessibleNames_namePrompts()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(int, occurrences);

    QList<QWidget *> found;
    // Searches the whole window and counts the matches itself, because named() returns null as
    // soon as there are two. Hidden widgets count as well, so slots and fields not shown yet are
    // covered without being opened.
    for (QWidget *widget : m_form->findChildren<QWidget *>()) {
        if (widget->accessibleName() == name)
            found.append(widget);
    }
    QCOMPARE(found.size(), occurrences);
    for (QWidget *widget : std::as_const(found)) {
        // Pages are recognised by their place in the page control. A page must have the same name
        // as its tab shows on screen.
        if (className == u"page"_s)
            QCOMPARE(AccessibilityTree::shownText(
                         m_form->pageControl()->tabText(m_form->pageControl()->indexOf(widget))),
                name);
        else
            QVERIFY(widget->inherits(className.toLatin1().constData()));
    }
}

void TestDesigner::hints_switchOffAndOn()
{
    showForm();
    auto *hints = named<QCheckBox>(u"Hints"_s);
    // The texts are compared exactly, with their spelling, trailing blanks and line breaks, and
    // are used twice: before switching off, and after switching on again to show that each widget
    // gets its own text back.
    const QList<std::pair<QWidget *, QString>> expected {
        { hints, u"Uncheck this box to \r\nturn off  hints"_s },
        { named<TJvColorComboBox>(u"Preview text color"_s), u"Preview panel text color "_s },
        { named<TJvColorComboBox>(u"Preview background color"_s),
            u"Previe panel background color "_s },
        { named<TJvColorComboBox>(u"Overall color"_s), u"Select one from\r\npredefined colors"_s },
        { named<TJvColorSquare>(u"Blinker color 12, choose\u2026"_s),
            u"Click here to invoke\r\ncolor selection dialog"_s },
        { named<QCheckBox>(u"Manual Settings"_s),
            u"Check this box to\r\nchange values manually"_s },
    };
    for (const auto &[widget, text] : expected)
        QCOMPARE(widget->toolTip(), text);
    // The program's other windows are children of the designer window; the box is not theirs.
    QDialog viewer(m_form.get());
    auto *copy = new QPushButton(u"Copy to Clipboard"_s, &viewer);
    copy->setToolTip(u"Copy <head> code to clipboard"_s);

    clickCheckBox(hints);
    QVERIFY(!m_form->hintsShown());
    for (QWidget *widget : m_form->findChildren<QWidget *>()) {
        // Limits the check to widgets whose window is the designer itself. findChildren() also
        // descends into the dialog created above, whose button must keep its hint.
        if (widget->window() == m_form.get())
            QVERIFY2(widget->toolTip().isEmpty(), qPrintable(widget->objectName()));
    }
    QCOMPARE(copy->toolTip(), u"Copy <head> code to clipboard"_s);

    clickCheckBox(hints);
    QVERIFY(m_form->hintsShown());
    for (const auto &[widget, text] : expected)
        QCOMPARE(widget->toolTip(), text);
}

// Without a help document in the working folder, Help shows the manual built into the program,
// once however often it is asked for.
void TestDesigner::help_opensBuiltInManual()
{
    QTemporaryDir folder;
    // The working folder and the URL handler apply to the whole process. They are changed only
    // around the clicks and put back before the first check on the results, so that a failing
    // check does not leave them to the tests that follow.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(u"file"_s, &recorder, "open");
    // A message box would stop the click: answered here, for as long as this test runs.
    QString message;
    // A timer local to this test instead of whenModal(): no box is expected here, and a
    // whenModal() poll that found none would keep running into later tests. This one ends with the
    // function.
    QTimer answerer;
    answerer.setInterval(5);
    connect(&answerer, &QTimer::timeout, this, [&message] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            message = box->text();
            box->accept();
        }
    });
    answerer.start();

    showForm();
    for (int click = 0; click < 2; ++click)
        QTest::mouseClick(named<QPushButton>(u"Help"_s), Qt::LeftButton);

    QDesktopServices::unsetUrlHandler(u"file"_s);
    QDir::setCurrent(previous);
    QVERIFY2(message.isEmpty(), qPrintable(message));
    QVERIFY(recorder.urls.isEmpty());
    // Two clicks and one window: the second request must use the manual that is already open.
    const QList<ManualWindow *> manuals = m_form->findChildren<ManualWindow *>();
    QCOMPARE(manuals.size(), 1);
    ManualWindow *manual = manuals.constFirst();
    QVERIFY(QTest::qWaitForWindowExposed(manual));
    QCOMPARE(manual->browser()->documentTitle(), u"Tarnix Quendrel Manual"_s);
    const QString text = manual->browser()->toPlainText();
    for (const auto &mode :
        { u"Standard 3D"_s, u"Flat Style"_s, u"Advanced 3D"_s, u"Fader"_s, u"Blinker"_s })
        QVERIFY2(text.contains(mode), qPrintable(mode));
    // The designer stays usable beside it.
    QVERIFY(!manual->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    manual->close();
    QVERIFY(!manual->isVisible());
}

// Only when even the built-in manual cannot be read does Help say the help document is missing.
void TestDesigner::help_withoutManual_reportsMissingFile()
{
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(u"file"_s, &recorder, "open");
    // Takes the compiled-in manual out of the resource system, so that Help finds neither a file
    // nor a resource. It is registered again right after the click and before the checks, because
    // a failing check returns at once and later tests need the manual.
    Q_CLEANUP_RESOURCE(quendrel_manual);

    QString message;
    // Arranged before the click, since the message box holds the click until it is closed. The
    // text is read first, while the box still exists.
    whenModal<QMessageBox>([&message](QMessageBox *box) {
        message = box->text();
        box->accept();
    });
    QTest::mouseClick(named<QPushButton>(u"Help"_s), Qt::LeftButton);

    Q_INIT_RESOURCE(quendrel_manual);
    QDesktopServices::unsetUrlHandler(u"file"_s);
    QDir::setCurrent(previous);
    QVERIFY2(message.contains(u"help.chm"_s), qPrintable(message));
    QVERIFY(recorder.urls.isEmpty());
    QVERIFY(m_form->findChildren<ManualWindow *>().isEmpty());
}

void TestDesigner::help_opensDocumentFromWorkingFolder()
{
    QTemporaryDir folder;
    // An empty file is enough: the handler only records the address and nothing reads the
    // document. It is created before the click because its presence in the working folder decides
    // between the file and the built-in manual.
    QFile help(folder.filePath(u"help.chm"_s));
    QVERIFY(help.open(QIODevice::WriteOnly));
    help.close();
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(u"file"_s, &recorder, "open");

    QTest::mouseClick(named<QPushButton>(u"Help"_s), Qt::LeftButton);

    QDesktopServices::unsetUrlHandler(u"file"_s);
    QDir::setCurrent(previous);
    QCOMPARE(recorder.urls.size(), 1);
    // Both sides are made canonical, because a temporary folder can be reached through a symbolic
    // link and would then have two different spellings.
    QCOMPARE(QFileInfo(recorder.urls.first().toLocalFile()).canonicalFilePath(),
        QFileInfo(help.fileName()).canonicalFilePath());
}

void TestDesigner::frameButtons_emitRequests()
{
    showForm();
    QSignalSpy viewCode(m_form.get(), &TForm1::viewCodeRequested);
    QSignalSpy about(m_form.get(), &TForm1::aboutRequested);
    QSignalSpy parts(m_form.get(), &TForm1::partsReferenceRequested);
    QSignalSpy closed(m_form.get(), &TForm1::closed);

    QTest::mouseClick(named<QPushButton>(u"View Code"_s), Qt::LeftButton);
    QTest::mouseClick(named<QPushButton>(u"About"_s), Qt::LeftButton);
    clickTab(TForm1::Advanced3DPage);
    QTest::mouseClick(named<QPushButton>(u"Info..."_s), Qt::LeftButton);
    QCOMPARE(viewCode.count(), 1);
    QCOMPARE(about.count(), 1);
    QCOMPARE(parts.count(), 1);
    // None of the three requests may close the window. The Close button, tested last because it
    // hides the form, must report once.
    QCOMPARE(closed.count(), 0);

    QTest::mouseClick(named<QPushButton>(u"Close"_s), Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
    QVERIFY(!m_form->isVisible());
}

void TestDesigner::designChecks_warnWithoutBlocking()
{
    showForm();
    settle();
    QLabel *checks = m_form->designChecksLabel();
    QVERIFY(checks);
    // Gray: the checker track is too close to the face.
    QTRY_VERIFY(checks->isVisible());
    // The checks follow a change with some delay, so their text is awaited and not read once.
    QTRY_VERIFY(checks->text().startsWith(u"Thumb against track"_s));

    // Black: white arrows, a checker of black and gray that stands apart.
    named<TJvColorComboBox>(u"Overall color"_s, page(TForm1::Standard3DPage))
        ->setColorValue(clBlack);
    // The room stays, empty, so that the preview keeps its size.
    QTRY_VERIFY(checks->text().isEmpty());

    // A Blinker flashing black and white ten times a second, forever.
    clickTab(TForm1::BlinkerPageIndex);
    QWidget *blinker = page(TForm1::BlinkerPageIndex);
    named<TJvColorComboBox>(u"Blinker color 1"_s, blinker)->setColorValue(clBlack);
    named<TJvColorComboBox>(u"Blinker color 2"_s, blinker)->setColorValue(clWhite);
    auto *interval = named<TJvSpinEdit>(u"Interval between colors in milliseconds"_s);
    interval->setFocus();
    interval->selectAll();
    QTest::keyClicks(interval, u"100"_s);
    QTRY_VERIFY(checks->text().contains(u"WCAG 2.3.1"_s));
    QVERIFY(checks->text().contains(u"WCAG 2.2.2"_s));
    // Nothing was held back: the classic code has the typed interval.
    QVERIFY(m_form->document().head().text().contains(u"setTimeout('blinker()', 100);"_s));
    // The typed 100 ms means ten changes a second. The modern code uses 334 ms, and 1000 / 334 is
    // about 2.99, which stays just under three changes a second. The warning thus goes with a
    // limit in the modern code, while the classic code keeps the typed number.
    QVERIFY(m_form->session().modernCode().contains(u"interval = 334;"_s));
}

void TestDesigner::modernPreview_showsTheModernCodeWithoutTheLayer()
{
    m_form->resize(900, 700);
    showForm();
    QCheckBox *modern = m_form->modernPreviewBox();
    QVERIFY(modern && !modern->isChecked());
    QVERIFY(m_form->previewView()->isVisible());

    ModernPreviewView *view = m_form->modernPreviewView();
    // Created before the box is ticked, because ticking it starts the load.
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    clickCheckBox(modern);
    QVERIFY(modern->isChecked());
    QVERIFY(view->isVisible());
    QVERIFY(!m_form->previewView()->isVisible());
    QVERIFY(loaded.wait(20000));
    QFile file(view->url().toLocalFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    QVERIFY(written.startsWith(u"<!DOCTYPE html>"_s));
    QVERIFY(written.contains(m_form->session().modernCode()));
    // The engine draws the modern rules itself: the up button's face is the overall colour.
    const QPoint face(view->width() - 16 + 3, 3);
    // The end of loading does not mean the page is painted, so the view is grabbed again and again
    // until the colour appears or ten seconds have passed.
    QTRY_COMPARE_WITH_TIMEOUT(
        view->grab().toImage().pixelColor(face), QColor(0x80, 0x80, 0x80), 10000);
    // No layer in that view's pages.
    bool answered = false;
    QString type;
    // The engine answers a script later, through the callback, so a flag marks the answer and the
    // test waits for it. Current Chromium has no scrollbarBaseColor of its own: "undefined" shows
    // that nothing has added the property to this view's page.
    view->page()->runJavaScript(
        u"typeof document.body.style.scrollbarBaseColor"_s, [&](const QVariant &value) {
            type = value.toString();
            answered = true;
        });
    QTRY_VERIFY(answered);
    QCOMPARE(type, u"undefined"_s);

    // A new colour reaches the modern view.
    loaded.clear();
    named<TJvColorComboBox>(u"Overall color"_s, page(TForm1::Standard3DPage))->setColorValue(clRed);
    QVERIFY(loaded.wait(20000));
    QTRY_COMPARE_WITH_TIMEOUT(view->grab().toImage().pixelColor(face), QColor(0xFF, 0, 0), 10000);

    clickCheckBox(modern);
    QVERIFY(m_form->previewView()->isVisible());
    // With the environment variable set to a folder, a picture of the window is saved there.
    // Without it the test ends here with the classic view shown.
    const QString shots = qEnvironmentVariable("QUENDREL_SCREENSHOTS");
    if (!shots.isEmpty()) {
        clickCheckBox(modern);
        QTest::qWait(500);
        m_form->grab().save(shots + u"/designer-modern-preview.png"_s);
    }
}

// The modern view's sample page has an element that scrolls of its own: styled with the
// default scope, left to the engine with "the page only".
void TestDesigner::modernPreview_innerScrollerShowsTheScope()
{
    m_form->resize(900, 700);
    showForm();
    ModernPreviewView *view = m_form->modernPreviewView();
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    clickCheckBox(m_form->modernPreviewBox());
    QVERIFY(loaded.wait(20000));
    ModernOptionsPanel *options = m_form->previewPanel().modernOptionsPanel();
    QLabel *summary = m_form->previewPanel().modernSummaryLabel();
    QVERIFY(options->isVisible());
    QVERIFY(summary->isVisible());
    QVERIFY2(summary->text().startsWith(u"As Chromium shows the modern code: Classic 3D, 16 px, "
                                        u"on the page and every scrolling element"_s),
        qPrintable(summary->text()));

    // The inner element's up button, in the view's pixels.
    QPoint button;
    bool answered = false;
    view->page()->runJavaScript(
        u"(function () { const r = document.querySelector('pre.inner-scroller')"
        u".getBoundingClientRect(); return [Math.round(r.right), Math.round(r.top)]; })()"_s,
        [&](const QVariant &value) {
            const QVariantList corner = value.toList();
            if (corner.size() == 2)
                button = QPoint(corner[0].toInt() - 1 - 16 + 3, corner[1].toInt() + 1 + 3);
            answered = true;
        });
    QTRY_VERIFY(answered);
    QVERIFY(!button.isNull());
    // The script measures in logical pixels, but a grabbed picture has device pixels, so the point
    // is scaled: at a ratio of 2, (386, 124) becomes (772, 248).
    const auto innerFace
        = [&] { return view->grab().toImage().pixelColor(button * view->devicePixelRatioF()); };
    QTRY_COMPARE_WITH_TIMEOUT(innerFace(), QColor(0x80, 0x80, 0x80), 10000);

    loaded.clear();
    options->scopeBox()->setCurrentIndex(int(ModernOptions::Scope::PageOnly));
    QVERIFY(loaded.wait(20000));
    // The summary must name the new scope, and the inner bar must lose the design's gray. Without
    // the second check a change to the text alone would pass.
    QVERIFY(summary->text().contains(u"on the page only"_s));
    QTRY_VERIFY_WITH_TIMEOUT(innerFace() != QColor(0x80, 0x80, 0x80), 10000);
    // The page's own bar keeps the design.
    const QPoint face(view->width() - 16 + 3, 3);
    QCOMPARE(view->grab().toImage().pixelColor(face), QColor(0x80, 0x80, 0x80));
}

// At the window's own size the modern view keeps the room the bar being designed needs, with
// the options open under it (in a room that scrolls) or folded away, and nothing drawn over
// another.
void TestDesigner::modernSummary_threeWholeLinesAtAnyFont()
{
    showForm();
    clickCheckBox(m_form->modernPreviewBox());
    auto *room = m_form->findChild<QScrollArea *>(u"ModernSummaryRoom"_s);
    auto *summary = m_form->findChild<QLabel *>(u"ModernSummary"_s);
    QVERIFY(room && summary);
    QTRY_VERIFY(room->isVisible());
    // Room for three lines plus 4 pixels: a line spacing of 17 gives 55. The height is computed
    // from the label's own font, so the test holds on any desktop.
    QCOMPARE(room->height(), 3 * summary->fontMetrics().lineSpacing() + 4);
    // A larger desktop font while the window is open.
    QFont larger = m_form->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    m_form->setFont(larger);
    // The new font reaches the label, and the room its new height, while events are processed. The
    // point size check makes sure the label really has the larger font, as the height formula
    // would also be true with the old one.
    QCoreApplication::processEvents();
    QCOMPARE(summary->font().pointSizeF(), larger.pointSizeF());
    QCOMPARE(room->height(), 3 * summary->fontMetrics().lineSpacing() + 4);
}

void TestDesigner::modernPreview_keepsItsHeightAtTheWindowsOwnSize()
{
    showForm();
    PreviewPanel &panel = m_form->previewPanel();
    // Measured before the modern view replaces the classic one, to serve as the lower limit for
    // its height in each state below.
    const int classicHeight = m_form->previewView()->height();
    clickCheckBox(m_form->modernPreviewBox());
    QTRY_VERIFY(m_form->modernPreviewView()->isVisible());
    ModernOptionsPanel *options = panel.modernOptionsPanel();
    QToolButton *toggle = panel.modernOptionsToggle();
    QVERIFY(toggle->isVisible());
    QCOMPARE(toggle->accessibleName(), u"Modern options"_s);
    const auto preview = [&] { return m_form->modernPreviewView()->height(); };
    // Checks one state of the window: the modern view is at least as high as the fixed minimum and
    // as the classic view was, it ends above the boxes beneath it, and View Code is still inside
    // the window. A failing check leaves only this lambda, and the state name in the message tells
    // which call it was.
    const auto checkLayout = [&](const char *state) {
        // Showing or hiding the options changes the layout through posted events. They are
        // delivered first, otherwise the old heights would be measured.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY2(preview() >= PreviewPanel::modernPreviewMinimumHeight,
            qPrintable(u"%1: the modern view is %2 pixels high"_s.arg(QLatin1StringView(state))
                           .arg(preview())));
        QVERIFY2(preview() >= classicHeight,
            qPrintable(u"%1: %2 pixels, the classic view %3"_s.arg(QLatin1StringView(state))
                           .arg(preview())
                           .arg(classicHeight)));
        // The view ends above the switches under it, which stay inside the window.
        const QRect view(m_form->modernPreviewView()->mapTo(m_form.get(), QPoint()),
            m_form->modernPreviewView()->size());
        const QRect box(m_form->modernPreviewBox()->mapTo(m_form.get(), QPoint()),
            m_form->modernPreviewBox()->size());
        QVERIFY2(view.bottom() < box.top(), state);
        QPushButton *viewCode = named<QPushButton>(u"View Code"_s);
        QVERIFY2(m_form->rect().contains(
                     QRect(viewCode->mapTo(m_form.get(), QPoint()), viewCode->size())),
            state);
    };
    QVERIFY(options->isVisible());
    checkLayout("options open");

    // Space on the heading folds the options away and brings them back.
    toggle->setFocus();
    QTest::keyClick(toggle, Qt::Key_Space);
    QVERIFY(!options->isVisible());
    checkLayout("options folded away");
    QTest::keyClick(toggle, Qt::Key_Space);
    QVERIFY(options->isVisible());
    checkLayout("options open again");

    // Tab from the heading reaches the first option, scrolled into view.
    QTest::keyClick(toggle, Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(options->scopeBox()));
    // Having the focus is not enough inside a scrolling room. A visible region that is not empty
    // shows that the box has been scrolled to where it can be seen.
    QVERIFY(!options->scopeBox()->visibleRegion().isEmpty());
}

namespace {

// The messages of the engine's own console category ("js") and of the program's log of
// previewed pages while a test runs.
QStringList engineConsole;
// These are variables of the namespace because Qt takes the message handler as a plain function
// pointer, which cannot carry any captured state.
QStringList pageLog;
// The handler that was installed before, needed both to pass messages on and to put things back at
// the end.
QtMessageHandler previousHandler = nullptr;

// Sorts by logging category and then hands each message to the previous handler, so the test's
// normal output is not lost. It must be installed together with previousHandler, which is called
// without a check for null.
void collectConsole(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && qstrcmp(context.category, "js") == 0)
        engineConsole << message;
    if (context.category && qstrcmp(context.category, "quendrel.preview.page") == 0)
        pageLog << message;
    previousHandler(type, context, message);
}

} // namespace

// After the Fader, a style-sheet mode leaves the Fader's onload call in the classic document
// (as the classic program did), and the classic preview's engine reports the missing fader()
// when it loads the page, here while the modern preview is shown. The previewed page's console
// goes to the program's log of previewed pages, named after its view, not to the program's
// standard error.
void TestDesigner::previewConsole_afterTheFader_goesToThePreviewedPagesLog()
{
    engineConsole.clear();
    pageLog.clear();
    // Switches on the info messages of the category for previewed pages, so that they reach the
    // handler whatever the default settings are.
    QLoggingCategory::setFilterRules(u"quendrel.preview.page.info=true"_s);
    previousHandler = qInstallMessageHandler(collectConsole);
    // Puts handler and filter rules back on each way out, including the early return of a failed
    // check. Otherwise the later tests would keep running with this handler.
    const auto restore = qScopeGuard([] {
        qInstallMessageHandler(previousHandler);
        QLoggingCategory::setFilterRules(QString());
    });
    showForm();
    QSignalSpy classicLoaded(m_form->previewView(), &QWebEngineView::loadFinished);
    clickTab(TForm1::FaderPageIndex);
    QVERIFY(classicLoaded.wait(20000));
    ModernPreviewView *modern = m_form->modernPreviewView();
    QSignalSpy modernLoaded(modern, &QWebEngineView::loadFinished);
    clickCheckBox(m_form->modernPreviewBox());
    QVERIFY(modernLoaded.wait(20000));
    // Clears the Fader page's load, so that the spy, when it is read further down, speaks of the
    // Standard 3D page.
    classicLoaded.clear();
    clickTab(TForm1::Standard3DPage);
    QVERIFY(m_form->document().body().text().startsWith(u"<body onload=\"fader()\">"_s));
    // The two conditions behind the error: the body still calls fader() on loading, and the head
    // no longer defines it.
    QVERIFY(!m_form->document().head().text().contains(u"function fader"_s));
    QTRY_VERIFY_WITH_TIMEOUT(!pageLog.isEmpty() || !engineConsole.isEmpty(), 20000);
    clickCheckBox(m_form->modernPreviewBox());
    // Counted once the classic view, shown again, has finished its load and answers a script:
    // whatever it has to say of the page is in by then.
    QWebEnginePage *classicPage = m_form->previewView()->page();
    QTRY_VERIFY_WITH_TIMEOUT(!classicLoaded.isEmpty() && !classicPage->isLoading(), 20000);
    // Shared with the callback and not a plain local: if the wait times out, the test function
    // returns, and an answer arriving later must still have a valid place to write to.
    const auto answered = std::make_shared<bool>(false);
    classicPage->runJavaScript(
        u"document.readyState"_s, [answered](const QVariant &) { *answered = true; });
    QTRY_VERIFY_WITH_TIMEOUT(*answered, 20000);
    QVERIFY(!classicPage->isLoading());
    QVERIFY2(engineConsole.isEmpty(), qPrintable(engineConsole.join(u'\n')));
    // Exactly one message: neither lost nor logged twice, although the classic view was hidden and
    // shown again in between.
    QCOMPARE(pageLog.size(), 1);
    QVERIFY2(pageLog.first().startsWith(u"preview, "_s)
            && pageLog.first().endsWith(
                u"(error): Uncaught ReferenceError: fader is not defined"_s),
        qPrintable(pageLog.first()));
}

void TestDesigner::modernOptions_selectorCheckedByThePreviewsEngine()
{
    showForm();
    clickCheckBox(m_form->modernPreviewBox());
    ModernOptionsPanel *options = m_form->previewPanel().modernOptionsPanel();
    options->scopeBox()->setCurrentIndex(int(ModernOptions::Scope::Selector));
    // Replaces the text of the selector field and confirms it with Return, as a user would. The
    // engine's verdict comes later, so the results are awaited.
    const auto type = [&](const QString &selector) {
        QLineEdit *field = options->selectorField();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, selector);
        QTest::keyClick(field, Qt::Key_Return);
    };
    // Writable text, but no selector to the engine: refused once the engine answers.
    type(u"pre >"_s);
    QTRY_VERIFY_WITH_TIMEOUT(options->selectorMessage()->isVisible()
            && options->selectorMessage()->text().contains(u"not a selector"_s),
        10000);
    // The list already shows the selector option, but the session keeps its previous scope until a
    // selector has been accepted. A refused one must not reach the generated code.
    QCOMPARE(m_form->session().modernOptions().scope, ModernOptions::Scope::EveryScroller);
    type(u"div:unknown-state"_s);
    QTRY_VERIFY_WITH_TIMEOUT(
        options->selectorMessage()->text().contains(u"div:unknown-state"_s), 10000);
    QCOMPARE(m_form->session().modernOptions().scope, ModernOptions::Scope::EveryScroller);
    type(u"pre.inner-scroller, .sidebar > div"_s);
    QTRY_COMPARE_WITH_TIMEOUT(
        m_form->session().modernOptions().scope, ModernOptions::Scope::Selector, 10000);
    QCOMPARE(m_form->session().modernOptions().selector, u"pre.inner-scroller, .sidebar > div"_s);
    QVERIFY(!options->selectorMessage()->isVisible());
    // The selector is wrapped in :is(), so that the scrollbar part applies to each member of the
    // comma-separated list and not just to the last one.
    QVERIFY(m_form->session().modernCode().contains(
        u":is(pre.inner-scroller, .sidebar > div)::-webkit-scrollbar"_s));
}

void TestDesigner::openInBrowser_opensACopyOfThePreviewedPage()
{
    showForm();
    QList<QUrl> opened;
    // Takes the place of the real opener, so no browser starts. Returning true reports that the
    // address was opened.
    m_form->setUrlOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    QTest::mouseClick(named<QPushButton>(u"Open in browser"_s), Qt::LeftButton);
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened.first().isLocalFile());
    QVERIFY(opened.first().toLocalFile().endsWith(u".html"_s));
    QFile classic(opened.first().toLocalFile());
    QVERIFY(classic.open(QIODevice::ReadOnly));
    // The classic page is read in the local 8-bit encoding and the modern one below as UTF-8, each
    // matching the way it is written.
    QCOMPARE(QString::fromLocal8Bit(classic.readAll()), m_form->document().previewPage().text());

    clickCheckBox(m_form->modernPreviewBox());
    QTest::mouseClick(named<QPushButton>(u"Open in browser"_s), Qt::LeftButton);
    QCOMPARE(opened.size(), 2);
    QFile modern(opened.last().toLocalFile());
    QVERIFY(modern.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(modern.readAll()).contains(m_form->session().modernCode()));
}

void TestDesigner::pauseEffects_holdsTheTimers()
{
    showForm();
    PreviewView *view = m_form->previewView();
    // The Blinker's page loaded, not the empty page the view warms up with, which may end
    // loading first.
    bool pageLoaded = false;
    // The context object of the connection. Declared after the flag, it is destroyed before it,
    // which ends the connection while the flag still exists.
    const QObject receiver;
    connect(view, &QWebEngineView::loadFinished, &receiver,
        [&] { pageLoaded = view->url().scheme() == u"quendrel-file"_s; });
    clickTab(TForm1::BlinkerPageIndex);
    QTRY_VERIFY_WITH_TIMEOUT(pageLoaded, 20000);
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    // Asks the page for the source text of its setTimeout. A built-in function shows no body
    // there, so finding "return 0" means that it has been replaced by one that starts nothing. No
    // answer within ten seconds counts as not held.
    const auto timersHeld = [this] {
        bool answered = false;
        bool held = false;
        m_form->previewView()->page()->runJavaScript(
            u"String(window.setTimeout).indexOf('return 0') >= 0"_s, [&](const QVariant &value) {
                held = value.toBool();
                answered = true;
            });
        return QTest::qWaitFor([&] { return answered; }, 10000) && held;
    };
    QVERIFY(!timersHeld());
    clickCheckBox(m_form->pauseEffectsBox());
    QTRY_VERIFY_WITH_TIMEOUT(timersHeld(), 10000);
    // Going on loads the page again, with its timers.
    loaded.clear();
    // Unticking the box must load the page anew, which the spy confirms, because timers that were
    // swallowed while paused do not start by themselves.
    clickCheckBox(m_form->pauseEffectsBox());
    QVERIFY(loaded.wait(20000));
    QVERIFY(!timersHeld());
}

void TestDesigner::samplePage_longerThanPreviewAtAnySize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("modern");

    // A default QSize is invalid and stands for leaving the window at its own size; the test calls
    // resize() for valid sizes only.
    QTest::newRow("nominal: the window's own size") << QSize() << false;
    QTest::newRow("maximised or tiled: 1280x1000") << QSize(1280, 1000) << false;
    QTest::newRow("modern code, layer off: 1280x1000") << QSize(1280, 1000) << true;
}

// However tall the preview, its sample page scrolls: the bar being designed stays in sight.
void TestDesigner::samplePage_longerThanPreviewAtAnySize()
{
    QFETCH(QSize, size);
    QFETCH(bool, modern);

    // A page of the document, not the empty page the classic view warms up with: that page ends
    // loading first on Qt 6.8, and it is made long too, so a check of it would pass, then see no
    // page at all while the sample page replaces it.
    const QObject receiver;
    // Sets the flag when a load has ended well and the address is one of the two schemes used for
    // real pages, "quendrel-file" in the classic view and "file" in the modern one. A later load
    // overwrites the flag.
    const auto loadsSamplePage = [&receiver](QWebEngineView *view, bool *loaded) {
        connect(view, &QWebEngineView::loadFinished, &receiver, [view, loaded](bool ok) {
            const QString scheme = view->url().scheme();
            *loaded = ok && (scheme == u"quendrel-file"_s || scheme == u"file"_s);
        });
    };
    if (size.isValid())
        m_form->resize(size);
    QWebEngineView *view = m_form->previewView();
    // As long as the receiver: both views may load again while the page is read below.
    bool classicLoaded = false;
    bool modernLoaded = false;
    loadsSamplePage(view, &classicLoaded);
    showForm();
    QTRY_VERIFY_WITH_TIMEOUT(classicLoaded, 20000);
    if (modern) {
        view = named<ModernPreviewView>(u"Modern code preview"_s);
        loadsSamplePage(view, &modernLoaded);
        clickCheckBox(m_form->modernPreviewBox());
        QTRY_VERIFY_WITH_TIMEOUT(modernLoaded, 20000);
    }
    // A big window makes a tall view: at least twice the 167 px of the window's own size (less
    // is left with the modern options shown under the modern view).
    if (size.isValid())
        QVERIFY2(view->height() > 2 * 167, qPrintable(QString::number(view->height())));

    // How far the page reaches below the view, in pixels: -1 while a page replaces it and has no
    // root element yet, -100000 when the page did not say.
    const auto overflow = [view] {
        // Shared with the callback, which may come after the wait has been given up. The optional
        // tells a page that has not answered from one that answered 0.
        const auto height = std::make_shared<std::optional<int>>();
        view->page()->runJavaScript(
            u"document.documentElement ? document.documentElement.scrollHeight - window.innerHeight : -1"_s,
            QWebEngineScript::ApplicationWorld,
            [height](const QVariant &value) { *height = value.toInt(); });
        if (!QTest::qWaitFor([&height] { return height->has_value(); }, 10000))
            return -100000;
        // Two steps: the first dereference reaches the optional, the second its value, which is
        // known to be set here.
        return **height;
    };
    // Each reading judged once: QTRY_VERIFY reads again after a success, and would fail if the
    // page were being replaced just then.
    int reaches = -100000;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     reaches = overflow();
                     // The page must reach further than half a view below the visible part: for a
                     // view 700 pixels high, more than 350. Both special values, -1 and -100000,
                     // fail this and cause another reading.
                     return reaches > view->height() / 2;
                 },
                 10000),
        qPrintable(u"%1 px below a view of %2 px"_s.arg(reaches).arg(view->height())));
}

// Each row gives the typed text, the code it must produce while the field has the focus, and text
// and code after Tab. A number above the maximum is used as typed at first and brought down on
// leaving: 13 becomes 12, 1000000 becomes 999999. A number within the range keeps its spelling, as
// 007 shows.
void TestDesigner::numericFields_keepTypedTextUntilFocusMoves_data()
{
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("codeWhileTyping");
    QTest::addColumn<QString>("textAfterTab");
    QTest::addColumn<QString>("codeAfterTab");

    const int blinker = TForm1::BlinkerPageIndex;
    const int fader = TForm1::FaderPageIndex;
    QTest::newRow("count 13: not 1 then 2, but 13 then 12")
        << blinker << u"Number of colors blinking"_s << u"13"_s << u"if (i>13) i=0;"_s << u"12"_s
        << u"if (i>12) i=0;"_s;
    QTest::newRow("interval 1000000: all seven digits, then the maximum")
        << blinker << u"Interval between colors in milliseconds"_s << u"1000000"_s
        << u"timer=setTimeout('blinker()', 1000000);"_s << u"999999"_s
        << u"timer=setTimeout('blinker()', 999999);"_s;
    QTest::newRow("start 123456789: all nine digits, then the maximum")
        << fader << u"Start color value"_s << u"123456789"_s << u"var starting=123456789;"_s
        << u"99999999"_s << u"var starting=99999999;"_s;
    QTest::newRow("start 007 stays 007")
        << fader << u"Start color value"_s << u"007"_s << u"var starting=007;"_s << u"007"_s
        << u"var starting=007;"_s;
}

void TestDesigner::numericFields_keepTypedTextUntilFocusMoves()
{
    QFETCH(int, pageIndex);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, codeWhileTyping);
    QFETCH(QString, textAfterTab);
    QFETCH(QString, codeAfterTab);

    showForm();
    clickTab(pageIndex);
    // The Fader's fields are hidden until this box is ticked, and a hidden field cannot take the
    // focus.
    if (pageIndex == TForm1::FaderPageIndex)
        clickCheckBox(named<QCheckBox>(u"Manual Settings"_s));
    auto *spin = named<TJvSpinEdit>(field);
    QVERIFY(spin && spin->isVisible());
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, typed);
    QCOMPARE(spin->text(), typed);
    // The head is joined to one text, because the expected part is a fragment and stands on
    // different lines for different fields.
    QVERIFY2(head().join(u'\n').contains(codeWhileTyping), qPrintable(head().join(u'\n')));

    QTest::keyClick(spin, Qt::Key_Tab);
    // Confirms that Tab really left the field, as leaving is what triggers the correction checked
    // next.
    QVERIFY(!spin->hasFocus());
    QCOMPARE(spin->text(), textAfterTab);
    QVERIFY2(head().join(u'\n').contains(codeAfterTab), qPrintable(head().join(u'\n')));
}

void TestDesigner::numericFields_cancelledSquareDialogChangesNothing()
{
    showForm();
    clickTab(TForm1::BlinkerPageIndex);
    auto *count = named<TJvSpinEdit>(u"Number of colors blinking"_s);
    count->setFocus();
    count->selectAll();
    QTest::keyClick(count, Qt::Key_Backspace);
    QCOMPARE(count->text(), QString());
    const QStringList before = head();
    // An empty count goes into the script as nothing at all, leaving "i>" without a number. This
    // head is the state that opening and cancelling the dialog must preserve.
    QVERIFY(before.value(2).startsWith(u"if (i>) i=0;"_s));

    DialogVisit visit;
    cancelColorDialog(&visit);
    QTest::mouseClick(named<TJvColorSquare>(u"Blinker color 1, choose\u2026"_s), Qt::LeftButton);
    QVERIFY(visit.opened);
    // Back in the window, as the window manager would bring it.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    settle();
    // The dialog took the focus for a while, but that does not count as leaving the field: its
    // text stays empty and is not corrected to the minimum, and the focus returns to it.
    QCOMPARE(count->text(), QString());
    QTRY_VERIFY(count->hasFocus());
    QCOMPARE(head(), before);
}

void TestDesigner::numericFields_openingAnotherWindowChangesNothing()
{
    showForm();
    clickTab(TForm1::FaderPageIndex);
    clickCheckBox(named<QCheckBox>(u"Manual Settings"_s));
    auto *range = named<TJvSpinEdit>(u"Max increment of the color value"_s);
    range->setFocus();
    range->selectAll();
    QTest::keyClick(range, Qt::Key_Backspace);
    const QStringList before = head();

    // View Code by mouse and by its mnemonic: the viewer opens over the window and is closed.
    QDialog viewer(m_form.get());
    // A text that cannot come from the field. The expected value is empty, so an empty start value
    // would hide the case where the window did not open.
    QString fieldWhileOpen = u"(not opened)"_s;
    connect(m_form.get(), &TForm1::viewCodeRequested, &viewer, [&] {
        // Arranged before exec(), which blocks until the dialog is closed. The field is read while
        // the other window is open, the moment at which a correction on loss of focus would show.
        whenModal<QDialog>([&](QDialog *shown) {
            fieldWhileOpen = range->text();
            shown->reject();
        });
        viewer.exec();
    });
    QTest::mouseClick(named<QPushButton>(u"View Code"_s), Qt::LeftButton);
    QCOMPARE(fieldWhileOpen, QString());
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QCOMPARE(range->text(), QString());
    QTRY_VERIFY(range->hasFocus());

    fieldWhileOpen = u"(not opened)"_s;
    QTest::keyClick(range, Qt::Key_V, Qt::AltModifier);
    // Awaited because a button answers its mnemonic with an animated click, which completes a
    // little later than the key press.
    QTRY_COMPARE(fieldWhileOpen, QString());
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QCOMPARE(range->text(), QString());
    QCOMPARE(head(), before);
}

void TestDesigner::keyboard_startsOnTabsInNaturalOrder_data()
{
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<QStringList>("pageControls");

    QTest::newRow("Standard 3D") << int(TForm1::Standard3DPage)
                                 << QStringList { u"Overall color"_s,
                                        u"Overall color, choose\u2026"_s };
    QStringList advanced;
    // Each row of the page contributes its list and then its square, in the order in which Tab
    // must reach them.
    for (const char *label : { "Face Color:", "Trackbar Color:", "3D-light Color:", "Arrow Color:",
             "Highlight Color:", "Shadow Color:", "3D-shadow Color:" }) {
        const QString name = QString::fromLatin1(label);
        advanced << listName(name) << squareName(name);
    }
    advanced << u"Info..."_s;
    QTest::newRow("Advanced 3D") << int(TForm1::Advanced3DPage) << advanced;
    // The number fields are missing here because Manual Settings is not ticked and hidden fields
    // take no focus. Likewise the Blinker row names two slots, the default count.
    QTest::newRow("Fader") << int(TForm1::FaderPageIndex)
                           << QStringList { u"Default Blue"_s, u"Quick Green"_s, u"Blink Yellow"_s,
                                  u"Fancy Red"_s, u"Red - Fuchsia"_s, u"Cyan - Blue"_s,
                                  u"Dark Phar"_s, u"Slow Orange"_s, u"Lime Phar"_s,
                                  u"Orange Phar"_s, u"Manual Settings"_s,
                                  u"Start color gradient"_s };
    QTest::newRow("Blinker") << int(TForm1::BlinkerPageIndex)
                             << QStringList { u"Number of colors blinking"_s,
                                    u"Interval between colors in milliseconds"_s,
                                    u"Blinker color 1"_s, u"Blinker color 1, choose\u2026"_s,
                                    u"Blinker color 2"_s, u"Blinker color 2, choose\u2026"_s };
}

void TestDesigner::keyboard_startsOnTabsInNaturalOrder()
{
    QFETCH(int, pageIndex);
    QFETCH(QStringList, pageControls);

    showForm();
    // The keyboard starts on the mode tabs, not in the browser.
    QCOMPARE(QApplication::focusWidget(), m_form->pageControl()->tabBar());
    // The arrow keys choose the page.
    for (int i = 0; i < pageIndex; ++i)
        QTest::keyClick(m_form->pageControl()->tabBar(), Qt::Key_Right);
    QCOMPARE(m_form->pageControl()->currentIndex(), pageIndex);

    // The name the tab bar has while focused is read from the window, so the expected walk can
    // begin with it whatever it is.
    const QString tabs = AccessibilityTree::focusName();
    const QStringList frame { u"Preview"_s, u"Modern code, layer off"_s, u"Pause effects"_s,
        u"Open in browser"_s, u"Design checks"_s, u"Preview text color"_s,
        u"Preview text color, choose\u2026"_s, u"Preview background color"_s,
        u"Preview background color, choose\u2026"_s, u"View Code"_s, u"Hints"_s, u"Help"_s,
        u"About"_s, u"Close"_s };
    const QStringList expected = QStringList { tabs } + pageControls + frame;
    // Compared as joined texts, so a failure prints the whole order and not just the first
    // difference.
    QCOMPARE(AccessibilityTree::tabWalk().join(u" | "_s), expected.join(u" | "_s));
    // Back the other way, with no control holding the focus.
    QStringList backwards = AccessibilityTree::tabWalk(Qt::Key_Backtab);
    // The same number of stops shows that no control swallows the backward key. Entry 0 is the
    // starting point, the tabs, so entry 1 is the first stop backwards, the last one forwards.
    QCOMPARE(backwards.size(), expected.size());
    QCOMPARE(backwards.value(1), u"Close"_s);

    // The browser shows no focus ring itself; the panel draws one around it.
    auto ringAround = [this] {
        const QImage shot = m_form->grab().toImage();
        const QColor highlight = m_form->palette().color(QPalette::Highlight);
        const QPoint left = m_form->previewView()->mapTo(m_form.get(), QPoint(0, 20));
        for (int dx : { -1, -2, -3 }) {
            if (shot.pixelColor(left + QPoint(dx, 0)) == highlight)
                return true;
        }
        return false;
    };
    QVERIFY(!ringAround());
    m_form->previewView()->focusTarget()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(ringAround());
}

void TestDesigner::keyboard_operatesSquaresPickerAndButtons()
{
    showForm();
    // A square: Tab to it, Enter opens the shared dialog; the pick goes into the code.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // From the tabs the first Tab goes to the colour list and the second to its square.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(AccessibilityTree::focusName(), u"Overall color, choose\u2026"_s);
    acceptColorDialog(QColor(0x12, 0x34, 0x56));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Closing the dialog does not by itself make the window active again in a test environment,
    // and without an active window no widget has the focus that is checked next.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QTRY_COMPARE(AccessibilityTree::focusName(), u"Overall color, choose\u2026"_s);
    if (const QString shots = qEnvironmentVariable("QUENDREL_SCREENSHOTS"); !shots.isEmpty())
        QVERIFY(m_form->grab().save(shots + u"/designer-square-focus.png"_s));
    QCOMPARE(head().value(3), propertyLine(u"scrollbar-base-color"_s, u"123456"_s));

    // A list: the arrow keys change its value while it has the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(AccessibilityTree::focusName(), u"Overall color"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QVERIFY(head().value(3) != propertyLine(u"scrollbar-base-color"_s, u"123456"_s));

    // The gradient picker: arrows pick, as a click does, and the start field follows.
    clickTab(TForm1::FaderPageIndex);
    auto *panel = m_form->findChild<TJvGammaPanel *>(u"JvGammaPanel1"_s);
    panel->setFocus(Qt::TabFocusReason);
    QTest::keyClick(panel, Qt::Key_Left, Qt::ShiftModifier);
    if (const QString shots = qEnvironmentVariable("QUENDREL_SCREENSHOTS"); !shots.isEmpty())
        QVERIFY(m_form->grab().save(shots + u"/designer-picker-focus.png"_s));
    auto *start = named<TJvSpinEdit>(u"Start color value"_s);
    // The expected number is derived from the colour the picker reports, not written out, so the
    // test does not depend on how far a Shift step moves.
    QCOMPARE(start->text(), faderColorFromHtml(TJvRgbToHtml::toHtml(panel->foregroundColor())));
    QVERIFY(head().value(1).contains(u"var starting="_s + start->text() + u';'));

    // Mnemonics reach the frame buttons without moving the focus.
    QSignalSpy viewCode(m_form.get(), &TForm1::viewCodeRequested);
    QSignalSpy about(m_form.get(), &TForm1::aboutRequested);
    // The keys are sent while the picker has the focus. The buttons must react, and the focus must
    // still be on the picker afterwards.
    QTest::keyClick(panel, Qt::Key_V, Qt::AltModifier);
    QTest::keyClick(panel, Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(viewCode.count(), 1);
    QTRY_COMPARE(about.count(), 1);
    QVERIFY(panel->hasFocus());

    // Space on the focused Hints box.
    auto *hints = named<QCheckBox>(u"Hints"_s);
    hints->setFocus(Qt::TabFocusReason);
    QTest::keyClick(hints, Qt::Key_Space);
    QVERIFY(!m_form->hintsShown());
}

void TestDesigner::accessibilityTree_namesEveryControl_data()
{
    QTest::addColumn<int>("pageIndex");
    for (int i = 0; i < 5; ++i)
        QTest::addRow("page %d", i) << i;
}

void TestDesigner::accessibilityTree_namesEveryControl()
{
    QFETCH(int, pageIndex);
    showForm();
    clickTab(pageIndex);
    // Shows the four number fields, so that they are part of the tree being checked.
    if (pageIndex == TForm1::FaderPageIndex)
        clickCheckBox(named<QCheckBox>(u"Manual Settings"_s));
    // The list of faults is joined into the failure message, which then names each control at
    // fault and not just their number.
    const QStringList faults = AccessibilityTree::faults(m_form.get());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));

    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_form.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), u"Tarnix WYSIWYG Quendrel"_s);
    // A colour list is heard by what the colour is for, then the name of the colour chosen.
    QAccessibleInterface *background = QAccessible::queryAccessibleInterface(
        named<TJvColorComboBox>(u"Preview background color"_s));
    QCOMPARE(background->text(QAccessible::Name), u"Preview background color"_s);
    QCOMPARE(background->text(QAccessible::Value), u"White"_s);
}

void TestDesigner::hintsOff_keepPlainDescriptions()
{
    showForm();
    auto *overall = named<TJvColorComboBox>(u"Overall color"_s);
    auto *hints = named<QCheckBox>(u"Hints"_s);
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(overall);
    QAccessibleInterface *box = QAccessible::queryAccessibleInterface(hints);
    // The tool tip of the same list has a line break after "from"; the description has a blank
    // there, so it is read as one sentence.
    QCOMPARE(list->text(QAccessible::Description), u"Select one from predefined colors"_s);
    QCOMPARE(box->text(QAccessible::Description), u"Uncheck this box to turn off hints"_s);

    clickCheckBox(hints);
    // The hints are gone from the screen, but the descriptions must not depend on them and stay as
    // they were.
    QVERIFY(overall->toolTip().isEmpty());
    QCOMPARE(list->text(QAccessible::Description), u"Select one from predefined colors"_s);
    QCOMPARE(box->text(QAccessible::Description), u"Uncheck this box to turn off hints"_s);
}

void TestDesigner::accessibilityTree_applicationListsOnlyShownWindows()
{
    showForm();
    // The browser has drawn at least once, so that its inner windows exist.
    QTRY_VERIFY(m_form->previewView()->navigationCount() > 0);
    QTest::qWait(200);
    QAccessibleInterface *application = QAccessible::queryAccessibleInterface(qApp);
    QVERIFY(application);
    QStringList windows;
    for (int i = 0; i < application->childCount(); ++i) {
        QAccessibleInterface *window = application->child(i);
        QVERIFY(window);
        // Each window is noted with its name, class and state, so that the message of a failed
        // comparison tells which additional window the application listed.
        windows.append(u"%1 (%2, %3)"_s.arg(window->text(QAccessible::Name),
            QString::fromLatin1(window->object()->metaObject()->className()),
            window->state().invisible ? u"hidden"_s : u"shown"_s));
    }
    QCOMPARE(windows.join(u" | "_s), u"Tarnix WYSIWYG Quendrel (TForm1, shown)"_s);
}

// Provides main() with a QApplication, which the widgets need. The include after it is the moc
// output for the Q_OBJECT classes defined in a source file, UrlRecorder and TestDesigner.
QTEST_MAIN(TestDesigner)
#include "tst_designer.moc"
