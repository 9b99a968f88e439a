// SPDX-License-Identifier: GPL-3.0-or-later
// The five windows on a real X server, opened, used and closed repeatedly in the orders a user
// goes through them. The web views take part: window-system faults around them (native windows
// recreated, modal windows nested over a window that shows a web view) only show on a real
// platform, never offscreen.

#include "ModernPreviewView.h"
#include "PreviewView.h"
#include "TForm1.h"
#include "TForm2.h"
#include "TForm3.h"
#include "TForm4.h"
#include "TForm5.h"
#include "WebViewRetirement.h"
#include "WindowDriver.h"
#include "WindowSet.h"

#include <functional>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

void clickButton(QWidget *window, const QString &caption)
{
    QAbstractButton *target = button(window, caption);
    QVERIFY2(target, qPrintable(caption));
    QTest::mouseClick(target, Qt::LeftButton);
}

void clickTab(QTabWidget &tabs, int index)
{
    QTabBar *bar = tabs.tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// Lets the window system and the web engine catch up: paints, exposes and the renderer's frames.
void settle(int ms = 50)
{
    QTest::qWait(ms);
}

} // namespace

class TestWindowCycles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void viewCode_editorPreview_closeAll_repeatedly();
    void editorPreviewTab_keepsEditorWindow();
    void everyWindow_inUserOrders_repeatedly();
    void modalWindows_paintOnScreen();
    void previews_paintOnScreen();

private:
    // One pass: View Code, Open Internal HTML Editor, the Preview tab (waiting for its page),
    // Close, Close.
    void editorPreviewCycle(bool *previewLoaded);

    QTemporaryDir m_workFolder;
    QString m_startFolder;
    std::unique_ptr<WindowSet> m_windows;
};

void TestWindowCycles::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
    // The editor's preview file goes to the current folder.
    QVERIFY(m_workFolder.isValid());
    m_startFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_workFolder.path()));
}

void TestWindowCycles::init()
{
    m_windows = std::make_unique<WindowSet>();
    m_windows->show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_windows->designer()));
    QSignalSpy firstLoad(m_windows->designer().previewView(), &QWebEngineView::loadFinished);
    QVERIFY(firstLoad.wait(20000) || m_windows->designer().previewView()->url().isValid());
}

void TestWindowCycles::cleanup()
{
    // The window set is no QObject: its windows settle, then it goes at once.
    const bool settled = !m_windows || WebViewRetirement::settle({ &m_windows->designer() });
    m_windows.reset();
    QVERIFY(settled);
}

void TestWindowCycles::editorPreviewCycle(bool *previewLoaded)
{
    TForm3 &viewer = m_windows->codeViewer();
    TForm4 &editor = m_windows->editor();
    *previewLoaded = false;
    whenModalIs(&viewer, [&] {
        whenModalIs(&editor, [&] {
            QSignalSpy loaded(&editor.previewView(), &QWebEngineView::loadFinished);
            clickTab(editor.tabs(), TForm4::previewTab);
            *previewLoaded = loaded.wait(20000) && loaded.first().first().toBool();
            settle();
            clickTab(editor.tabs(), TForm4::codeViewTab);
            settle();
            clickButton(&editor, u"Close"_s);
        });
        clickButton(&viewer, u"Open Internal HTML Editor"_s);
        settle();
        clickButton(&viewer, u"Close"_s);
    });
    clickButton(&m_windows->designer(), u"View Code"_s);
    settle();
}

void TestWindowCycles::viewCode_editorPreview_closeAll_repeatedly()
{
    for (int pass = 0; pass < 10; ++pass) {
        bool previewLoaded = false;
        editorPreviewCycle(&previewLoaded);
        QVERIFY2(previewLoaded, qPrintable(u"pass %1"_s.arg(pass)));
        QVERIFY(!m_windows->editor().isVisible());
        QVERIFY(!m_windows->codeViewer().isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }
    // The viewer still opens and shows its code after all that.
    TForm3 &viewer = m_windows->codeViewer();
    QString paneText;
    whenModalIs(&viewer, [&] {
        paneText = viewer.headCodeText();
        clickButton(&viewer, u"Close"_s);
    });
    clickButton(&m_windows->designer(), u"View Code"_s);
    QVERIFY(paneText.contains(u"scrollbar-base-color:808080;"_s));
}

void TestWindowCycles::editorPreviewTab_keepsEditorWindow()
{
    // The first showing of the Preview tab must not replace the editor's native window: a
    // recreated window blinks, and loses its place over the viewer.
    TForm3 &viewer = m_windows->codeViewer();
    TForm4 &editor = m_windows->editor();
    WId before = 0;
    WId after = 0;
    bool loaded = false;
    bool overViewer = false;
    whenModalIs(&viewer, [&] {
        whenModalIs(&editor, [&] {
            overViewer = editor.windowHandle()->transientParent() == viewer.windowHandle();
            before = editor.winId();
            QSignalSpy finished(&editor.previewView(), &QWebEngineView::loadFinished);
            clickTab(editor.tabs(), TForm4::previewTab);
            loaded = finished.wait(20000);
            settle();
            after = editor.winId();
            clickButton(&editor, u"Close"_s);
        });
        clickButton(&viewer, u"Open Internal HTML Editor"_s);
        clickButton(&viewer, u"Close"_s);
    });
    clickButton(&m_windows->designer(), u"View Code"_s);
    QVERIFY(loaded);
    QVERIFY(overViewer);
    QVERIFY(before != 0);
    QCOMPARE(after, before);
}

void TestWindowCycles::everyWindow_inUserOrders_repeatedly()
{
    TForm1 &designer = m_windows->designer();
    TForm3 &viewer = m_windows->codeViewer();
    TForm4 &editor = m_windows->editor();
    QTabWidget *pages = designer.pageControl();

    for (int pass = 0; pass < 3; ++pass) {
        // Every mode page in turn, each showing its code in the preview (reloaded, or updated in
        // place between style-sheet modes), ending where it started.
        for (int step = 1; step <= pages->count(); ++step) {
            const int page = step % pages->count();
            PreviewView *preview = designer.previewView();
            QSignalSpy loaded(preview, &QWebEngineView::loadFinished);
            QSignalSpy updated(preview, &PreviewView::updatedInPlace);
            clickTab(*pages, page);
            QTRY_VERIFY2_WITH_TIMEOUT(
                loaded.count() + updated.count() > 0, qPrintable(u"page %1"_s.arg(page)), 20000);
        }

        // The parts reference, modeless, left open while the modal windows come and go.
        clickTab(*pages, TForm1::Advanced3DPage);
        clickButton(&designer, u"Info..."_s);
        QVERIFY(QTest::qWaitForWindowExposed(&m_windows->partsReference()));

        // The viewer over a script mode, the editor over the viewer: Preview, back, Preview.
        clickTab(*pages, TForm1::BlinkerPageIndex);
        bool editorSeen = false;
        whenModalIs(&viewer, [&] {
            clickButton(&viewer, u"Copy to Clipboard"_s);
            whenModalIs(&editor, [&] {
                editorSeen = true;
                for (int round = 0; round < 2; ++round) {
                    QSignalSpy loaded(&editor.previewView(), &QWebEngineView::loadFinished);
                    clickTab(editor.tabs(), TForm4::previewTab);
                    QVERIFY(loaded.wait(20000));
                    clickTab(editor.tabs(), TForm4::codeViewTab);
                    settle();
                }
                QTest::keyClick(&editor, Qt::Key_Escape);
            });
            clickButton(&viewer, u"Open Internal HTML Editor"_s);
            QTest::keyClick(&viewer, Qt::Key_Escape);
        });
        clickButton(&designer, u"View Code"_s);
        QVERIFY(editorSeen);
        QVERIFY(!viewer.isVisible());

        // About over the designer, with the reference still on top.
        bool aboutSeen = false;
        whenModalIs(&m_windows->about(), [&] {
            aboutSeen = true;
            QTest::keyClick(&m_windows->about(), Qt::Key_Escape);
        });
        clickButton(&designer, u"About"_s);
        QVERIFY(aboutSeen);

        clickButton(&m_windows->partsReference(), u"Close"_s);
        QTRY_VERIFY(!m_windows->partsReference().isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }
}

namespace {

// The widget's pixels as the X server holds them: what is on screen, whichever native windows
// they come from.
QImage onScreen(QWidget &widget)
{
    const QRect area(widget.mapToGlobal(QPoint(0, 0)), widget.size());
    return widget.screen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage();
}

// The share of the pixels of `shot` that are `colour`.
double shareOf(const QImage &shot, QRgb colour)
{
    if (shot.isNull())
        return 0.0;
    qint64 count = 0;
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width(); x += 2)
            count += shot.pixel(x, y) == colour;
    }
    return double(count) / (double((shot.width() + 1) / 2) * ((shot.height() + 1) / 2));
}

// The share of the widget's on-screen pixels that are black.
double blackShareOnScreen(QWidget &widget)
{
    const QImage shot = onScreen(widget);
    return shot.isNull() ? 1.0 : shareOf(shot, qRgb(0, 0, 0));
}

} // namespace

void TestWindowCycles::modalWindows_paintOnScreen()
{
    // Each modal window really reaches the screen with its contents, not as a black area.
    TForm1 &designer = m_windows->designer();
    for (QWidget *window : { static_cast<QWidget *>(&m_windows->codeViewer()),
             static_cast<QWidget *>(&m_windows->about()) }) {
        double black = 1.0;
        whenModalIs(window, [&] {
            QTest::qWait(300);
            black = blackShareOnScreen(*window);
            QTest::keyClick(window, Qt::Key_Escape);
        });
        clickButton(&designer, window == &m_windows->about() ? u"About"_s : u"View Code"_s);
        QVERIFY2(black < 0.5,
            qPrintable(u"%1: %2 % black"_s.arg(window->windowTitle()).arg(black * 100, 0, 'f', 0)));
    }
}

void TestWindowCycles::previews_paintOnScreen()
{
    // Each preview must reach the screen with its page (white background, black text), and the
    // designer around it with its widgets, not as a black area. Empty when both hold.
    TForm1 &designer = m_windows->designer();
    const auto failure = [&](QWidget *view, const QString &when) -> QString {
        if (!QTest::qWaitFor(
                [&] { return shareOf(onScreen(*view), qRgb(255, 255, 255)) > 0.5; }, 10000))
            return when + u": the preview is not on screen"_s;
        const double black = blackShareOnScreen(designer);
        if (black >= 0.2)
            return u"%1: %2 % of the designer black"_s.arg(when).arg(black * 100, 0, 'f', 0);
        return {};
    };
    QString problem = failure(designer.previewView(), u"at start"_s);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    QSignalSpy modernLoaded(designer.modernPreviewView(), &QWebEngineView::loadFinished);
    QTest::mouseClick(designer.modernPreviewBox(), Qt::LeftButton);
    QVERIFY(modernLoaded.wait(20000));
    problem = failure(designer.modernPreviewView(), u"modern code"_s);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    QTest::mouseClick(designer.modernPreviewBox(), Qt::LeftButton);
    problem = failure(designer.previewView(), u"back to the classic view"_s);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    QSignalSpy faderLoaded(designer.previewView(), &QWebEngineView::loadFinished);
    clickTab(*designer.pageControl(), TForm1::FaderPageIndex);
    QVERIFY(faderLoaded.wait(20000));
    problem = failure(designer.previewView(), u"Fader running"_s);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // Covered and shown again: the preview comes back.
    bool aboutSeen = false;
    whenModalIs(&m_windows->about(), [&] {
        aboutSeen = true;
        m_windows->about().move(designer.previewView()->mapToGlobal(QPoint(0, 0)));
        QTest::qWait(300);
        QTest::keyClick(&m_windows->about(), Qt::Key_Escape);
    });
    clickButton(&designer, u"About"_s);
    QVERIFY(aboutSeen);
    problem = failure(designer.previewView(), u"after About"_s);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

int main(int argc, char *argv[])
{
    // Set up as the program starts.
    PreviewView::prepareApplication();
    QApplication app(argc, argv);
    TestWindowCycles test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_windowcycles.moc"
