// SPDX-License-Identifier: GPL-3.0-or-later
// The designer's own repaint after a change waits for the preview's frame: a preset button does
// not draw itself before the preset is chosen, and a preview's window is composed once the frame
// has come (or the hold has run out), not before.

#include "FaderEffect.h"
#include "FaderPage.h"
#include "PreviewRepaintHold.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// Counts the paints of the widgets it watches.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

// A window with a preview's place, the surface the engine would render into, and a control of
// the window's own.
struct HeldWindow
{
    HeldWindow()
    {
        window.resize(300, 200);
        view = new QWidget(&window);
        view->setGeometry(150, 0, 150, 200);
        surface = new QWidget(view);
        surface->setGeometry(0, 0, 150, 200);
        control = new QWidget(&window);
        control->setGeometry(0, 0, 100, 30);
        hold = new PreviewRepaintHold(view);
        hold->watchSurface(surface);
    }
    QWidget window;
    QWidget *view;
    QWidget *surface;
    QWidget *control;
    PreviewRepaintHold *hold;
};

// Lets the surface take a timer event, as it does when the engine's frame has come.
void frameArrives(QWidget *surface)
{
    const int timer = surface->startTimer(0);
    QCoreApplication::processEvents();
    surface->killTimer(timer);
}

} // namespace

class TestRepaintHold : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void presetClick_choosesBeforeTheButtonDraws_data();
    void presetClick_choosesBeforeTheButtonDraws();
    void windowRepaint_waitsForTheFrame();
    void windowRepaint_holdRunsOut();
    void windowRepaint_notHeldForAHiddenView();
};

void TestRepaintHold::presetClick_choosesBeforeTheButtonDraws_data()
{
    QTest::addColumn<bool>("keyboard");
    QTest::newRow("mouse") << false;
    QTest::newRow("space key") << true;
}

void TestRepaintHold::presetClick_choosesBeforeTheButtonDraws()
{
    QFETCH(bool, keyboard);
    FaderPage page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QString caption = QString::fromLatin1(FaderEffect::presets.at(1).caption);
    auto *button = page.findChild<QPushButton *>(u"preset:"_s + caption);
    QVERIFY(button);
    button->setFocus();
    QTest::qWait(50);
    if (keyboard)
        QTest::keyPress(button, Qt::Key_Space);
    else
        QTest::mousePress(button, Qt::LeftButton);
    QTest::qWait(50);

    PaintCount paints(button);
    int paintsWhenChosen = -1;
    connect(&page, &FaderPage::presetChosen, this, [&] { paintsWhenChosen = paints.count; });
    if (keyboard)
        QTest::keyRelease(button, Qt::Key_Space);
    else
        QTest::mouseRelease(button, Qt::LeftButton);
    QCOMPARE(paintsWhenChosen, 0);
    // Drawn released afterwards, all the same.
    QTRY_VERIFY(paints.count > 0);
    QVERIFY(button->updatesEnabled());
    QVERIFY(!button->isDown());
}

void TestRepaintHold::windowRepaint_waitsForTheFrame()
{
    HeldWindow held;
    held.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&held.window));
    QTest::qWait(50);
    PaintCount paints(held.control);

    held.hold->hold();
    QVERIFY(held.hold->isHolding());
    held.control->update();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, 0);

    frameArrives(held.surface);
    QTRY_COMPARE(paints.count, 1);
    QVERIFY(!held.hold->isHolding());

    // Nothing held: repaints go as usual.
    held.control->update();
    QTRY_COMPARE(paints.count, 2);
}

void TestRepaintHold::windowRepaint_holdRunsOut()
{
    HeldWindow held;
    held.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&held.window));
    QTest::qWait(50);
    PaintCount paints(held.control);

    // No frame comes (the change drew nothing new): the window is not kept waiting.
    held.hold->hold();
    held.control->update();
    QTRY_COMPARE(paints.count, 1);
    QVERIFY(!held.hold->isHolding());

    // A hold that goes leaves nothing held behind.
    held.hold->hold();
    held.control->update();
    delete held.hold;
    QTRY_COMPARE(paints.count, 2);
}

void TestRepaintHold::windowRepaint_notHeldForAHiddenView()
{
    HeldWindow held;
    held.view->hide();
    held.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&held.window));
    held.hold->hold();
    QVERIFY(!held.hold->isHolding());
}

QTEST_MAIN(TestRepaintHold)
#include "tst_repainthold.moc"
