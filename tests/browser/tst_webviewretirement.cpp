// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModernPreviewView.h"
#include "PreviewView.h"
#include "WebViewRetirement.h"

#include <QApplication>
#include <QBoxLayout>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>

using namespace Qt::StringLiterals;

namespace {

// A window holding one web view of the kind asked for, shown with a page loaded.
struct ViewWindow
{
    QWidget window;
    QWebEngineView *view = nullptr;

    explicit ViewWindow(const QString &kind)
    {
        auto *layout = new QVBoxLayout(&window);
        if (kind == u"modern preview")
            view = new ModernPreviewView;
        else
            view = new PreviewView;
        layout->addWidget(view);
        window.resize(320, 240);
    }
};

} // namespace

// Web views go the way the engine expects: hidden, their pages discarded and their renderers
// ended before the views are destroyed; and it is said when a page cannot be let go.
class TestWebViewRetirement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void settle_hidesAndEndsEveryPage_data();
    void settle_hidesAndEndsEveryPage();
    void settle_saysWhenAPageIsStillShown();
};

void TestWebViewRetirement::settle_hidesAndEndsEveryPage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("frozenFirst");
    QTest::newRow("preview view") << u"preview"_s << false;
    QTest::newRow("preview view, page frozen first") << u"preview"_s << true;
    QTest::newRow("modern preview view, a profile of its own") << u"modern preview"_s << false;
}

void TestWebViewRetirement::settle_hidesAndEndsEveryPage()
{
    QFETCH(QString, kind);
    QFETCH(bool, frozenFirst);
    ViewWindow shown(kind);
    shown.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    QSignalSpy loaded(shown.view, &QWebEngineView::loadFinished);
    shown.view->setHtml(u"<p>shown</p>"_s);
    QVERIFY(loaded.wait(20000));
    QWebEnginePage *page = shown.view->page();
    QTRY_VERIFY_WITH_TIMEOUT(page->renderProcessPid() != 0, 10000);
    if (frozenFirst) {
        shown.view->hide();
        page->setLifecycleState(QWebEnginePage::LifecycleState::Frozen);
    }

    QVERIFY(WebViewRetirement::settle({ &shown.window }));
    QVERIFY(!shown.window.isVisible());
    QVERIFY(!page->isVisible());
    QCOMPARE(page->lifecycleState(), QWebEnginePage::LifecycleState::Discarded);
    QCOMPARE(page->renderProcessPid(), 0);
}

void TestWebViewRetirement::settle_saysWhenAPageIsStillShown()
{
    // A page held by one window but shown by a view in another, which stays open.
    QWidget holder;
    QWidget other;
    auto *page = new QWebEnginePage(&holder);
    auto *view = new QWebEngineView(&other);
    view->setPage(page);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QTRY_VERIFY(page->isVisible());

    QTest::ignoreMessage(QtWarningMsg, "web pages still in use after 300 ms; closing anyway");
    QVERIFY(!WebViewRetirement::settle({ &holder }, std::chrono::milliseconds(300)));
    QCOMPARE(page->lifecycleState(), QWebEnginePage::LifecycleState::Active);
    // Once its view is hidden too, the page goes.
    QVERIFY(WebViewRetirement::settle({ &other, &holder }));
    QCOMPARE(page->lifecycleState(), QWebEnginePage::LifecycleState::Discarded);
}

int main(int argc, char *argv[])
{
    PreviewView::prepareApplication();
    QApplication app(argc, argv);
    TestWebViewRetirement test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_webviewretirement.moc"
