// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorInput.h"
#include "LiveColorPreview.h"
#include "ModalDriver.h"
#include "PreviewBrowser.h"
#include "PreviewTransition.h"
#include "PreviewView.h"
#include "ScrollbarCssStyles.h"
#include "StyleDocument.h"
#include "TForm1.h"
#include "TJvColorComboBox.h"
#include "TJvColorSquare.h"
#include "ViewRetirement.h"

#include <QColorDialog>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const bool sharedContexts = [] {
    PreviewView::prepareApplication();
    return true;
}();

// A browser that takes changes in place once its load has ended.
class LoadingBrowser final : public PreviewBrowser
{
public:
    void navigate(const QString &filePath) override { navigations.append(filePath); }
    bool updateInPlace(const QString &, const PreviewUpdate &update) override
    {
        if (loading)
            return false;
        updates.append(update);
        return true;
    }
    QStringList navigations;
    QList<PreviewUpdate> updates;
    bool loading = false;
};

} // namespace

// The preview while a colour dialog is open: it follows the dialog's colour in place, and
// nothing reaches the slots, the file or the code before OK. A program of its own: these tests
// need the engine to load each window's preview, which a long run of designer windows before
// them can hold up.
class TestLivePreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_form = std::make_unique<TForm1>(); }
    void cleanup() { retire(m_form); }

    void squareDialog_previewFollowsUntilCancelled();
    void otherDialog_previewFollowsThenCommits();
    void colourDuringLoad_shownOnceLoaded();

private:
    void showForm()
    {
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        settle();
    }
    static void settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    void clickTab(int index)
    {
        QTabBar *tabs = m_form->pageControl()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }
    QStringList head() const { return m_form->document().head().lines(); }
    template<typename T> T *named(const QString &accessibleName) const
    {
        QList<T *> found;
        for (T *widget : m_form->findChildren<T *>()) {
            if (widget->accessibleName() == accessibleName)
                found.append(widget);
        }
        return found.size() == 1 ? found.first() : nullptr;
    }
    // Waits until the preview shows a loaded document of the preview file.
    bool waitForPreview();
    QColor previewBarFace() const;

    std::unique_ptr<TForm1> m_form;
};

bool TestLivePreview::waitForPreview()
{
    PreviewView *view = m_form->previewView();
    return QTest::qWaitFor(
        [&] {
            if (view->url().scheme() != u"quendrel-file"_s)
                return false;
            bool done = false;
            bool complete = false;
            view->page()->runJavaScript(u"document.readyState"_s, [&](const QVariant &state) {
                complete = state.toString() == u"complete"_s;
                done = true;
            });
            return QTest::qWaitFor([&] { return done; }, 5000) && complete;
        },
        20000);
}

QColor TestLivePreview::previewBarFace() const
{
    // The up button's face of the preview's vertical bar.
    PreviewView *view = m_form->previewView();
    return view->grab().toImage().pixelColor(view->width() - 16 + 3, 3);
}

void TestLivePreview::squareDialog_previewFollowsUntilCancelled()
{
    showForm();
    QVERIFY(waitForPreview());
    StyleDocument &document = m_form->document();
    const QString committed = document.previewPage().text();
    const QStringList headBefore = head();
    QTRY_COMPARE_WITH_TIMEOUT(previewBarFace(), QColor(0x80, 0x80, 0x80), 5000);
    QSignalSpy written(&document, &StyleDocument::previewWritten);
    const int navigations = m_form->previewView()->navigationCount();

    QStringList shownWhileOpen;
    QList<QColor> facesWhileOpen;
    whenModal<QColorDialog>([&](QColorDialog *dialog) {
        for (const QColor &color : { QColor(255, 0, 0), QColor(0, 0, 255) }) {
            dialog->setCurrentColor(color);
            (void)QTest::qWaitFor([&] { return previewBarFace() == color; }, 5000);
            shownWhileOpen << document.shownDocument();
            facesWhileOpen << previewBarFace();
        }
        dialog->reject();
    });
    QTest::mouseClick(named<TJvColorSquare>(u"Overall color, choose\u2026"_s), Qt::LeftButton);

    // While the dialog was open the preview followed its colour, in place.
    QCOMPARE(facesWhileOpen, (QList<QColor> { QColor(255, 0, 0), QColor(0, 0, 255) }));
    QCOMPARE(shownWhileOpen.size(), 2);
    QVERIFY(shownWhileOpen.at(0).contains(u"scrollbar-base-color:FF0000;"_s));
    QVERIFY(shownWhileOpen.at(1).contains(u"scrollbar-base-color:0000FF;"_s));
    QCOMPARE(m_form->previewView()->navigationCount(), navigations);
    // Nothing reached the slots, the file or the code; cancelling shows the committed state.
    settle();
    QCOMPARE(written.count(), 0);
    QCOMPARE(document.previewPage().text(), committed);
    QCOMPARE(head(), headBefore);
    QCOMPARE(named<TJvColorComboBox>(u"Overall color"_s)->colorValue(), clGray);
    QCOMPARE(document.shownDocument(), committed);
    QTRY_COMPARE_WITH_TIMEOUT(previewBarFace(), QColor(0x80, 0x80, 0x80), 5000);
}

void TestLivePreview::otherDialog_previewFollowsThenCommits()
{
    showForm();
    clickTab(TForm1::Advanced3DPage);
    settle();
    QVERIFY(waitForPreview());
    StyleDocument &document = m_form->document();
    auto *face = named<TJvColorComboBox>(u"Face color"_s);
    QSignalSpy written(&document, &StyleDocument::previewWritten);

    QString shownWhileOpen;
    int writesWhileOpen = -1;
    whenModal<QColorDialog>([&](QColorDialog *dialog) {
        dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
        (void)QTest::qWaitFor([&] { return previewBarFace() == QColor(0x12, 0x34, 0x56); }, 5000);
        shownWhileOpen = document.shownDocument();
        writesWhileOpen = int(written.count());
        dialog->setCurrentColor(QColor(0x65, 0x43, 0x21));
        dialog->accept();
    });
    Q_EMIT face->activated(face->otherIndex());

    QVERIFY(shownWhileOpen.contains(u"scrollbar-face-color:123456;"_s));
    QCOMPARE(writesWhileOpen, 0);
    // OK commits the dialog's colour: one write (on the document's own thread, once the
    // browser has the document), and the preview shows that document.
    settle();
    document.waitForPreviewFile();
    QCOMPARE(written.count(), 1);
    QVERIFY(document.previewPage().text().contains(u"scrollbar-face-color:654321;"_s));
    QCOMPARE(document.shownDocument(), document.previewPage().text());
    QTRY_COMPARE_WITH_TIMEOUT(previewBarFace(), QColor(0x65, 0x43, 0x21), 5000);
}

void TestLivePreview::colourDuringLoad_shownOnceLoaded()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    StyleDocument document(folder.path());
    LoadingBrowser browser;
    document.setPreviewBrowser(&browser);
    ColorValueInput overall(clGray);
    ScrollbarCssStyles::standard3DGenerate(document, overall);
    document.flushPreview();
    QCOMPARE(browser.navigations.size(), 1);

    LiveColorPreview live(document);
    live.begin([&document](TColor color) {
        const std::unique_ptr<StyleDocument> draft = document.draft();
        ColorValueInput chosen(color);
        ScrollbarCssStyles::standard3DGenerate(*draft, chosen);
        return draft->previewPage().text();
    });
    // The dialog's last move comes while the preview loads, and the dialog then stays put.
    browser.loading = true;
    live.follow(clRed);
    QCOMPARE(live.shownCount(), 0);
    // However long the load takes (here a second, sixty frames): it is shown when it has ended.
    QTest::qWait(1000);
    browser.loading = false;
    live.previewLoaded();
    QTRY_COMPARE(live.shownCount(), 1);
    QCOMPARE(browser.updates.size(), 1);
    QVERIFY(browser.updates.first().styleTexts.first().contains(u"scrollbar-base-color:FF0000;"_s));
    QCOMPARE(browser.navigations.size(), 1);
    live.end();
}

QTEST_MAIN(TestLivePreview)
#include "tst_livepreview.moc"
