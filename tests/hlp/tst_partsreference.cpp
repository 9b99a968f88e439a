// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccessibilityTree.h"
#include "ScrollbarPartsPicture.h"
#include "TForm2.h"

#include <QApplication>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Counts the hide events of the widgets it watches.
class HideCounter : public QObject
{
public:
    // Read directly by the test after the second showReference(); it covers every object the
    // filter is installed on, without telling them apart.
    int count = 0;

protected:
    // Only observes. The base implementation returns false, so the hide event still reaches the
    // widget and its behaviour is unchanged.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot it is named after. Window tests build their own TForm2 on the stack, so no visibility or
// focus state carries over. Picture tests need no window: they compare the geometry reported by
// ScrollbarPartsPicture with the pixels of a fresh render().
class TestPartsReference : public QObject
{
    Q_OBJECT

private slots:
    void window_captionSizeAndFlags();
    void showReference_isModeless();
    void showReferenceTwice_keepsOneWindowAndBringsItForward();
    void close_hidesAndCanShowAgain();
    void accessibleNames();
    void keyboard_closeByEnterEscapeOrMnemonic_data();
    void keyboard_closeByEnterEscapeOrMnemonic();

    void callout_pointsAtPixelOfItsColour_data();
    void callout_pointsAtPixelOfItsColour();
    void callouts_inOrderTopToBottom();
    void leaderLines_arePinkAndReachTheirPart();
    void buttons_haveSixPixelRings_data();
    void buttons_haveSixPixelRings();
    void shownWindow_showsThePicture();
};

void TestPartsReference::window_captionSizeAndFlags()
{
    // The form is never shown here, so the caption, flags and both sizes must already be in place
    // after construction.
    TForm2 form;
    QCOMPARE(form.windowTitle(), u"Help on Scrollbar Parts"_s);
    QCOMPARE(form.size(), QSize(334, 440));
    QVERIFY(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(form.picture()->size(), QSize(326, 415));
    QCOMPARE(AccessibilityTree::shownText(form.closeButton()->text()), u"Close"_s);
    // Lower left: in the left half and in the bottom strip of the window.
    const QRect button = form.closeButton()->geometry();
    // With a width of 334 the limit is 167, so the button's last column may be 166 at most.
    QVERIFY(button.right() < form.width() / 2);
    QVERIFY(button.bottom() < form.height());
    // 440 * 3 / 4 is 330, so the button has to start at row 331 or lower.
    QVERIFY(button.top() > form.height() * 3 / 4);
}

void TestPartsReference::showReference_isModeless()
{
    TForm2 form;
    form.showReference();
    QVERIFY(form.isVisible());
    QVERIFY(!form.isModal());
    QCOMPARE(form.windowModality(), Qt::NonModal);
    // Checked for the whole application, so a modal widget other than the form would fail this
    // too.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestPartsReference::showReferenceTwice_keepsOneWindowAndBringsItForward()
{
    TForm2 form;
    form.showReference();
    // The form must really be active first; otherwise its later return to the front would not
    // prove that the second call did it.
    QVERIFY(QTest::qWaitForWindowActive(&form));

    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));

    // Shown again it is brought forward as it is: no further window, not hidden and reopened.
    const QWidgetList windowsBefore = QApplication::topLevelWidgets();
    const QRect placeBefore = form.geometry();
    // Declared after the form, so it is destroyed first and Qt drops the filter before the form
    // itself goes away.
    HideCounter hides;
    form.installEventFilter(&hides);
    form.showReference();
    QVERIFY(form.isVisible());
    // Activation is answered by the window system at some later point, so this polls instead of
    // comparing once.
    QTRY_COMPARE(QApplication::activeWindow(), &form);
    QCOMPARE(hides.count, 0);
    QCOMPARE(form.geometry(), placeBefore);
    const QWidgetList windowsAfter = QApplication::topLevelWidgets();
    // Compared as sets because the order of topLevelWidgets() carries no meaning; a replaced
    // window would show up even if the number stayed the same.
    QCOMPARE(QSet(windowsAfter.cbegin(), windowsAfter.cend()),
        QSet(windowsBefore.cbegin(), windowsBefore.cend()));
}

void TestPartsReference::close_hidesAndCanShowAgain()
{
    TForm2 form;
    // Created once for the whole run: closing only hides it.
    QVERIFY(!form.testAttribute(Qt::WA_DeleteOnClose));
    form.showReference();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QTest::mouseClick(form.closeButton(), Qt::LeftButton);
    QVERIFY(!form.isVisible());

    // The same object is shown again, so closing must leave it fully usable.
    form.showReference();
    QVERIFY(form.isVisible());
}

void TestPartsReference::keyboard_closeByEnterEscapeOrMnemonic_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // This row sends Key_Return, the main key; the keypad's Key_Enter is a different code and is
    // not covered.
    QTest::newRow("Enter on the button") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Space on the button") << int(Qt::Key_Space) << int(Qt::NoModifier);
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("Alt+C") << int(Qt::Key_C) << int(Qt::AltModifier);
}

void TestPartsReference::keyboard_closeByEnterEscapeOrMnemonic()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    TForm2 form;
    form.showReference();
    // Has to come before the focus check, since focusWidget() is null while no window of the
    // application is active.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The button is the one stop; Tab comes back to it.
    QCOMPARE(QApplication::focusWidget(), form.closeButton());
    QCOMPARE(AccessibilityTree::tabWalk(), QStringList { u"Close"_s });
    const QStringList faults = AccessibilityTree::faults(&form);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));

    // All rows go to the button, even Escape and Alt+C, so those two must work while the button
    // holds the focus. The int columns are cast back to their Qt types here.
    QTest::keyClick(form.closeButton(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(!form.isVisible());
}

void TestPartsReference::accessibleNames()
{
    // Accessible names are expected from construction on, without the window having been shown.
    TForm2 form;
    QCOMPARE(form.closeButton()->accessibleName(), u"Close"_s);
    QCOMPARE(form.picture()->accessibleName(), u"Scroll-bar parts picture"_s);
}

void TestPartsReference::callout_pointsAtPixelOfItsColour_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("Arrow: red glyph") << u"Arrow"_s << QColor(0xFF, 0x00, 0x00);
    QTest::newRow("Shadow: aqua inner ring") << u"Shadow"_s << QColor(0x00, 0xFF, 0xFF);
    QTest::newRow("3D-shadow: green outer ring") << u"3D-shadow"_s << QColor(0x00, 0x80, 0x00);
    QTest::newRow("Face: silver") << u"Face"_s << QColor(0xC0, 0xC0, 0xC0);
    QTest::newRow("3D-light: black outer ring") << u"3D-light"_s << QColor(0x00, 0x00, 0x00);
    QTest::newRow("Highlight: money green inner ring")
        << u"Highlight"_s << QColor(0xC0, 0xDC, 0xC0);
    QTest::newRow("Trackbar: gray track") << u"Trackbar"_s << QColor(0x80, 0x80, 0x80);
}

void TestPartsReference::callout_pointsAtPixelOfItsColour()
{
    QFETCH(QString, part);
    QFETCH(QColor, expected);

    const auto callouts = ScrollbarPartsPicture::callouts();
    // Looked up by name, so a changed order does not disturb this test;
    // callouts_inOrderTopToBottom() guards the order.
    const auto it = std::find_if(callouts.cbegin(), callouts.cend(),
        [&](const ScrollbarPartsPicture::Callout &c) { return c.name == part; });
    // A failed check returns from the test, which keeps the end iterator from being dereferenced
    // below.
    QVERIFY2(it != callouts.cend(), qPrintable(part));
    QCOMPARE(it->color, expected);

    const QImage image = ScrollbarPartsPicture::render();
    QCOMPARE(image.size(), QSize(326, 415));
    // 24 bits means no alpha or padding byte; a 32-bit format would fail even with identical
    // colours.
    QCOMPARE(image.depth(), 24);
    QCOMPARE(image.pixelColor(it->target), expected);
    // Not a stray pixel: the whole 3 x 3 patch around the target is the part's colour.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            QCOMPARE(image.pixelColor(it->target + QPoint(dx, dy)), expected);
}

void TestPartsReference::callouts_inOrderTopToBottom()
{
    const auto callouts = ScrollbarPartsPicture::callouts();
    QStringList names;
    for (const auto &callout : callouts)
        names << callout.name;
    QCOMPARE(names,
        QStringList({ u"Arrow"_s, u"Shadow"_s, u"3D-shadow"_s, u"Face"_s, u"3D-light"_s,
            u"Highlight"_s, u"Trackbar"_s }));
    // Starts at 1 to compare each callout with the one before. QRect::bottom() is the last row
    // inside, so a label ending at row 23 lets the next begin at 24.
    for (qsizetype i = 1; i < callouts.size(); ++i) {
        QVERIFY(callouts[i].labelRect.top() > callouts[i - 1].labelRect.bottom());
        QVERIFY(callouts[i].target.y() > callouts[i - 1].target.y());
    }
    // Names at the left, the bar to their right.
    for (const auto &callout : callouts)
        QVERIFY(callout.labelRect.right() < ScrollbarPartsPicture::arrowButtonRect().left());
}

void TestPartsReference::leaderLines_arePinkAndReachTheirPart()
{
    const QImage image = ScrollbarPartsPicture::render();
    const QColor pink = ScrollbarPartsPicture::leaderColor();
    QCOMPARE(pink, QColor(0xFF, 0x69, 0xB4));

    for (const auto &callout : ScrollbarPartsPicture::callouts()) {
        const QList<QPoint> &line = callout.leader;
        // Guards the line[0] and line[1] accesses below.
        QVERIFY(line.size() >= 2);
        // Every vertex of the line, and the middle of its level stub, is drawn pink.
        for (const QPoint &point : line)
            QVERIFY2(image.pixelColor(point) == pink, qPrintable(callout.name));
        // The first segment is level, so the midpoint keeps its y: (10, 20) and (30, 20) give (20,
        // 20).
        QCOMPARE(image.pixelColor((line[0] + line[1]) / 2), pink);
        // The line starts beside its name and ends within two pixels of the part's pixel.
        QVERIFY(qAbs(line.first().y() - callout.labelRect.center().y()) <= 1);
        QVERIFY(line.first().x() > callout.labelRect.right());
        // manhattanLength() is |dx| + |dy|: an offset of (2, 1) gives 3 and passes, (2, 2) gives 4
        // and fails.
        QVERIFY2((line.last() - callout.target).manhattanLength() <= 3, qPrintable(callout.name));
        // The end point is pink, while callout_pointsAtPixelOfItsColour() wants the 3 x 3 patch
        // around the target in the part's colour. Together they leave offsets such as (2, 0) or
        // (2, 1), but not (1, 1).
        QVERIFY(line.last() != callout.target);
    }
}

void TestPartsReference::buttons_haveSixPixelRings_data()
{
    QTest::addColumn<QRect>("button");
    QTest::newRow("arrow button") << ScrollbarPartsPicture::arrowButtonRect();
    QTest::newRow("thumb") << ScrollbarPartsPicture::thumbRect();
}

void TestPartsReference::buttons_haveSixPixelRings()
{
    QFETCH(QRect, button);
    const QImage image = ScrollbarPartsPicture::render();
    const QColor black(0, 0, 0), moneyGreen(0xC0, 0xDC, 0xC0), silver(0xC0, 0xC0, 0xC0),
        aqua(0, 0xFF, 0xFF), green(0, 0x80, 0);

    // Across the left edge at mid-height, and down the top edge at a third of the width
    // (clear of the arrow glyph): 6 light, 6 highlight, then face.
    const int midY = button.top() + button.height() * 2 / 3;
    // Both sample lines must miss the rings of the sides they run along. A quarter of the width
    // has to be at least 12, the depth of two rings, so the button must be 48 pixels wide or more.
    const int thirdX = button.left() + button.width() / 4;
    // Offsets 0 to 5 cover the outer ring and 6 to 11 the inner one, so a ring one pixel too thin
    // or too thick shifts a colour and fails.
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(image.pixelColor(button.left() + i, midY), black);
        QCOMPARE(image.pixelColor(button.left() + 6 + i, midY), moneyGreen);
        QCOMPARE(image.pixelColor(thirdX, button.top() + i), black);
        QCOMPARE(image.pixelColor(thirdX, button.top() + 6 + i), moneyGreen);
        // Right and bottom edges: 6 3D-shadow outside, 6 shadow inside.
        QCOMPARE(image.pixelColor(button.right() - i, midY), green);
        QCOMPARE(image.pixelColor(button.right() - 6 - i, midY), aqua);
        QCOMPARE(image.pixelColor(thirdX, button.bottom() - i), green);
        QCOMPARE(image.pixelColor(thirdX, button.bottom() - 6 - i), aqua);
    }
    // Offset 12 is the first pixel past both rings; finding the face there shows that the inner
    // ring ends after six.
    QCOMPARE(image.pixelColor(button.left() + 12, midY), silver);
    QCOMPARE(image.pixelColor(button.right() - 12, midY), silver);
    // On white, with the track gray below the thumb.
    QCOMPARE(image.pixelColor(button.right() + 2, midY), QColor(Qt::white));
    QCOMPARE(
        image.pixelColor(ScrollbarPartsPicture::trackRect().center()), QColor(0x80, 0x80, 0x80));
}

void TestPartsReference::shownWindow_showsThePicture()
{
    TForm2 form;
    form.showReference();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The callout targets are used unscaled as pixel positions in the grab, so this relies on a
    // device pixel ratio of 1.
    const QImage shown = form.picture()->grab().toImage();
    // Comparing with a fresh render ties the widget to the image whose colours the other tests
    // check.
    const QImage drawn = ScrollbarPartsPicture::render();
    for (const auto &callout : ScrollbarPartsPicture::callouts())
        QCOMPARE(shown.pixelColor(callout.target), drawn.pixelColor(callout.target));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_MAIN(TestPartsReference)
#include "tst_partsreference.moc"
