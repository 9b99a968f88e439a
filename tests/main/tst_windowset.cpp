#include "HeadCodePane.h"
#include "HtmlDocumentEditor.h"
#include "StyleDocument.h"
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
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class TestWindowSet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void creation_designerIsTheOnlyWindowShown();
    void viewCode_showsViewerModallyWithCurrentCode();
    void viewer_opensEditorOverItself();
    void viewer_editorTakesTheViewersCode();
    void info_showsPartsReferenceWithoutWaiting();
    void about_showsAboutModally();
    void closingDesigner_endsTheProgram();
    void viewCode_overAnEmptiedFieldChangesNothing();

private:
    std::unique_ptr<WindowSet> m_windows;
};

void TestWindowSet::init()
{
    m_windows = std::make_unique<WindowSet>();
    m_windows->show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_windows->designer()));
}

void TestWindowSet::cleanup()
{
    // The window set is no QObject: its windows settle, then it goes at once.
    const bool settled = !m_windows || WebViewRetirement::settle({ &m_windows->designer() });
    m_windows.reset();
    QVERIFY(settled);
}

void TestWindowSet::creation_designerIsTheOnlyWindowShown()
{
    QVERIFY(m_windows->designer().isVisible());
    QVERIFY(!m_windows->partsReference().isVisible());
    QVERIFY(!m_windows->codeViewer().isVisible());
    QVERIFY(!m_windows->editor().isVisible());
    QVERIFY(!m_windows->about().isVisible());
    QCOMPARE(m_windows->codeViewer().windowTitle(), u"Source Code Viewer"_s);
    QCOMPARE(m_windows->about().windowTitle(), u"About Tarnix Quendrel"_s);
}

void TestWindowSet::viewCode_showsViewerModallyWithCurrentCode()
{
    TForm3 &viewer = m_windows->codeViewer();
    QString paneText;
    QString modernText;
    bool shown = false;
    whenModalIs(&viewer, [&] {
        shown = true;
        paneText = viewer.headCodeText();
        modernText = viewer.modernCodeText();
        viewer.reject();
    });

    button(&m_windows->designer(), u"View Code"_s)->click();

    QVERIFY(shown);
    QVERIFY(!viewer.isVisible());
    QVERIFY(paneText.contains(u"scrollbar-base-color:808080;"_s));
    QVERIFY(!paneText.contains(u"<head>"_s));
    // Beside it, the designer's modern code for the same design.
    QCOMPARE(modernText, m_windows->designer().session().modernCode());
    QVERIFY(modernText.contains(u"--scrollbar-face:#808080;"_s));
}

void TestWindowSet::viewer_opensEditorOverItself()
{
    TForm3 &viewer = m_windows->codeViewer();
    TForm4 &editor = m_windows->editor();
    bool editorShown = false;
    QString caption;
    bool viewerStillUnder = false;
    whenModalIs(&viewer, [&] {
        whenModalIs(&editor, [&] {
            editorShown = true;
            caption = editor.windowTitle();
            viewerStillUnder = viewer.isVisible();
            editor.reject();
        });
        button(&viewer, u"Open Internal HTML Editor"_s)->click();
        viewer.reject();
    });

    button(&m_windows->designer(), u"View Code"_s)->click();

    QVERIFY(editorShown);
    QVERIFY(viewerStillUnder);
    QCOMPARE(caption, u"Internal HTML Editor - [Untitled]"_s);
    QVERIFY(!editor.isVisible());
}

void TestWindowSet::viewer_editorTakesTheViewersCode()
{
    TForm3 &viewer = m_windows->codeViewer();
    TForm4 &editor = m_windows->editor();
    QString document;
    QString pane;
    QString body;
    bool modern = false;
    whenModalIs(&viewer, [&] {
        // Edits made in the viewer go to the editor with the rest of its code.
        viewer.headCodePane().setText(u"<!-- mine -->"_s);
        viewer.bodyAttributeField().setText(u" onload=\"mine()\""_s);
        whenModalIs(&editor, [&] {
            document = editor.editor().documentText();
            pane = editor.headCodePane().text();
            body = editor.bodyAttributeField().text();
            modern = editor.insertModernButton().isEnabled();
            editor.reject();
        });
        button(&viewer, u"Open Internal HTML Editor"_s)->click();
        viewer.reject();
    });

    button(&m_windows->designer(), u"View Code"_s)->click();

    QCOMPARE(pane, u"<!-- mine -->"_s);
    QCOMPARE(body, u" onload=\"mine()\""_s);
    QVERIFY2(document.contains(u"\r\n<!-- mine -->\r\n</head>\r\n"_s), qPrintable(document));
    QVERIFY(document.contains(u"\r\n<body  onload=\"mine()\">\r\n"_s));
    // The designer's settings have modern code, which the editor can insert.
    QVERIFY(modern);
}

void TestWindowSet::info_showsPartsReferenceWithoutWaiting()
{
    TForm2 &reference = m_windows->partsReference();
    QTabWidget *pages = m_windows->designer().pageControl();
    pages->setCurrentIndex(TForm1::Advanced3DPage);

    button(&m_windows->designer(), u"Info..."_s)->click();

    QVERIFY(reference.isVisible());
    QVERIFY(!reference.isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(reference.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(reference.windowTitle(), u"Help on Scrollbar Parts"_s);
}

void TestWindowSet::about_showsAboutModally()
{
    TForm5 &about = m_windows->about();
    bool shown = false;
    whenModalIs(&about, [&] {
        shown = true;
        about.reject();
    });

    button(&m_windows->designer(), u"About"_s)->click();

    QVERIFY(shown);
    QVERIFY(!about.isVisible());
}

void TestWindowSet::closingDesigner_endsTheProgram()
{
    QSignalSpy closed(&m_windows->designer(), &TForm1::closed);
    // The modeless reference may stay open; the program still ends with the designer.
    m_windows->partsReference().showReference();
    m_windows->designer().close();
    QCOMPARE(closed.count(), 1);
}

void TestWindowSet::viewCode_overAnEmptiedFieldChangesNothing()
{
    TForm1 &designer = m_windows->designer();
    designer.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&designer));
    designer.pageControl()->setCurrentIndex(TForm1::FaderPageIndex);
    auto *manual = designer.findChild<QAbstractButton *>(u"ManualSettings"_s);
    manual->click();
    auto *range = designer.findChild<QWidget *>(u"FaderField2"_s);
    QVERIFY(range && range->isVisible());
    range->setFocus(Qt::TabFocusReason);
    QTest::keyClick(range, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(range, Qt::Key_Backspace);
    const QString head = designer.document().head().text();

    // The viewer opened by its mnemonic and closed with Escape, then by a click.
    TForm3 &viewer = m_windows->codeViewer();
    QString fieldWhileOpen = u"(not opened)"_s;
    auto closeViewer = [&] {
        fieldWhileOpen = range->property("text").toString();
        QTest::keyClick(&viewer, Qt::Key_Escape);
    };
    whenModalIs(&viewer, closeViewer);
    QTest::keyClick(range, Qt::Key_V, Qt::AltModifier);
    QTRY_COMPARE(fieldWhileOpen, QString());
    QTRY_VERIFY(!viewer.isVisible());
    QCOMPARE(range->property("text").toString(), QString());
    designer.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&designer));

    fieldWhileOpen = u"(not opened)"_s;
    whenModalIs(&viewer, closeViewer);
    QTest::mouseClick(button(&designer, u"View Code"_s), Qt::LeftButton);
    QCOMPARE(fieldWhileOpen, QString());
    designer.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&designer));
    QCOMPARE(range->property("text").toString(), QString());
    QTRY_VERIFY(range->hasFocus());
    QCOMPARE(designer.document().head().text(), head);
}

QTEST_MAIN(TestWindowSet)
#include "tst_windowset.moc"
