// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalDriver.h"
#include "QtColors.h"
#include "TJvColorComboBox.h"
#include "TJvColorDialog.h"
#include "TJvColorSquare.h"
#include "TJvGammaPanel.h"
#include "TJvSpinEdit.h"

#include <QAccessible>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

using ColorList = QList<TColor>;

// Each test builds its own widgets and shares no members, so the tests do not depend on their
// order; a slot ending in _data supplies the rows for the slot of the same name. The combo box and
// the colour dialog are driven through modal dialogs: a driver from ModalDriver.h is armed first,
// then the dialog is opened, because the call that opens it returns only after it is closed.
// Signal spies are attached after the setup, so their counts cover just the step under test. Tests
// about focus show a real window and wait for it to become active.
class TestColorChooser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void comboBox_offersTwentyColorsThenOther();
    void comboBox_valueTextIsBgrLowerCase_data();
    void comboBox_valueTextIsBgrLowerCase();
    void setColorValue_changeEventRules_data();
    void setColorValue_changeEventRules();
    void userSelection_raisesChangeOnlyForNewValue();
    void other_confirmed_addsEntryAndRaisesChange();
    void other_confirmedWithListedColor_selectsEarlierEntry();
    void other_confirmedWithCurrentValue_raisesNothing();
    void other_cancelled_keepsValueAndEntry();
    void other_usesItsOwnDialogPresetToValue();

    void square_isTwentyTwoSquareAndClicks();
    void colorDialog_startsSilverAndRemembersLastChoice();

    void spinEdit_reportsEveryTextChangeOnce();
    void spinEdit_focusLossBringsTextIntoRange_data();
    void spinEdit_focusLossBringsTextIntoRange();
    void spinEdit_keepsTypedText_data();
    void spinEdit_keepsTypedText();
    void spinEdit_arrowKeysStepWithinRange();
    void spinEdit_isASpinBoxToScreenReaders();

    void square_takesTabFocusAndOpensWithSpaceOrEnter_data();
    void square_takesTabFocusAndOpensWithSpaceOrEnter();
    void comboBox_wheelOnlyWhenFocused();
    void comboBox_screenReaderHearsLabelThenValue();
    void gammaPanel_arrowKeysMoveThePick();

    void gammaPanel_leftPicksForegroundRightPicksBackground();
};

// Pins the layout the other combo box tests count on: the standard colours take indexes 0 to 19
// and "(Other...)" index 20, which makes 21. A fresh list has no current entry, index -1, although
// it already has a colour value.
void TestColorChooser::comboBox_offersTwentyColorsThenOther()
{
    TJvColorComboBox combo;
    QCOMPARE(combo.count(), 21);
    for (int i = 0; i < 20; ++i) {
        QCOMPARE(combo.itemText(i), QString::fromLatin1(standardColors.at(i).name));
        QCOMPARE(combo.itemColor(i), standardColors.at(i).value);
    }
    QCOMPARE(combo.itemText(20), u"(Other...)"_s);
    QVERIFY(!combo.isColorEntry(20));
    QCOMPARE(combo.currentIndex(), -1);
}

void TestColorChooser::comboBox_valueTextIsBgrLowerCase_data()
{
    QTest::addColumn<TColor>("color");
    QTest::addColumn<QString>("text");
    // The text has the blue byte first and the red byte last, so pure red ends in ff. The custom
    // colour row shows all three: red 0x12, green 0x34 and blue 0xAB read ab, 34, 12.
    QTest::newRow("red shows its blue-green-red number") << clRed << u"0x0000ff"_s;
    QTest::newRow("sky blue, lower case") << clSkyBlue << u"0xf0caa6"_s;
    QTest::newRow("black keeps six digits") << clBlack << u"0x000000"_s;
    QTest::newRow("custom colour") << rgbColor(0x12, 0x34, 0xAB) << u"0xab3412"_s;
}

void TestColorChooser::comboBox_valueTextIsBgrLowerCase()
{
    QFETCH(TColor, color);
    QFETCH(QString, text);
    QCOMPARE(TJvColorComboBox::valueText(color), text);
}

// Each row gives the colours set beforehand, the colour set under observation, and then the number
// of change signals, the length of the list and the text shown. The rows together say that a
// listed colour announces itself when it differs from the selected one, while an unlisted colour
// is added without a signal.
void TestColorChooser::setColorValue_changeEventRules_data()
{
    QTest::addColumn<ColorList>("before");
    QTest::addColumn<TColor>("color");
    QTest::addColumn<int>("changes");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("shownText");

    const TColor custom = rgbColor(0x12, 0x34, 0x56);
    QTest::newRow("nominal: fresh list announces a listed colour")
        << ColorList {} << clGray << 1 << 21 << u"Gray"_s;
    // The value of a fresh list is already black but no entry is selected, so comparing the old
    // and new values alone would wrongly keep this silent.
    QTest::newRow("fresh list, black (the default value) still announces")
        << ColorList {} << clBlack << 1 << 21 << u"Black"_s;
    QTest::newRow("same value again raises nothing")
        << ColorList { clRed } << clRed << 0 << 21 << u"Red"_s;
    QTest::newRow("another listed colour raises change")
        << ColorList { clRed } << clBlue << 1 << 21 << u"Blue"_s;
    // The value does change here, yet no signal is due. The new entry makes the list 22 long, and
    // its name ends in a space that belongs to the expected text.
    QTest::newRow("unlisted colour adds New Color silently")
        << ColorList { clRed } << custom << 0 << 22 << u"New Color "_s;
    QTest::newRow("custom colour set twice: second time nothing")
        << ColorList { custom } << custom << 0 << 22 << u"New Color "_s;
    // The first colour adds an entry, red then moves the selection away, and the added entry
    // stays. Setting the custom colour again therefore finds it listed: one signal, and still 22
    // entries rather than 23.
    QTest::newRow("back to an added colour: listed now, so it announces")
        << ColorList { custom, clRed } << custom << 1 << 22 << u"New Color "_s;
}

void TestColorChooser::setColorValue_changeEventRules()
{
    QFETCH(ColorList, before);
    QFETCH(TColor, color);
    QFETCH(int, changes);
    QFETCH(int, entries);
    QFETCH(QString, shownText);

    TJvColorComboBox combo;
    // These calls may raise signals of their own; the spy is made after them so that they are not
    // counted.
    for (const TColor earlier : before)
        combo.setColorValue(earlier);
    QSignalSpy changed(&combo, &TJvColorComboBox::changed);
    combo.setColorValue(color);

    QCOMPARE(changed.count(), changes);
    QCOMPARE(combo.colorValue(), color);
    QCOMPARE(combo.count(), entries);
    QCOMPARE(combo.currentText(), shownText);
    // The selected entry must hold the very colour that was set. The text alone could not show
    // this, as added entries share the name "New Color ".
    QCOMPARE(combo.itemColor(combo.currentIndex()), color);
    QCOMPARE(combo.itemText(combo.count() - 1), u"(Other...)"_s);
}

// QComboBox emits activated only for a choice by the user, even when the same entry is chosen
// again. The first half emits it by hand to stand for such a repeated choice; the second lets a
// real key press produce it. The Down key leads from Gray to Silver because they are neighbours in
// the list.
void TestColorChooser::userSelection_raisesChangeOnlyForNewValue()
{
    TJvColorComboBox combo;
    combo.setColorValue(clGray);
    QSignalSpy changed(&combo, &TJvColorComboBox::changed);

    // Re-selecting the entry that holds the value.
    Q_EMIT combo.activated(combo.currentIndex());
    QCOMPARE(changed.count(), 0);

    // Keyboard selection of the next entry, as the user does it.
    combo.show();
    combo.setFocus();
    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(combo.colorValue(), clSilver);
    QCOMPARE(combo.currentText(), u"Silver"_s);
}

void TestColorChooser::other_confirmed_addsEntryAndRaisesChange()
{
    TJvColorComboBox combo;
    combo.setColorValue(clRed);
    QSignalSpy changed(&combo, &TJvColorComboBox::changed);

    // The driver has to be armed before activated is emitted: the dialog opens inside that
    // emission and blocks it, and the driver's timer fires from the dialog's own event loop. Armed
    // later, nothing would close the dialog and the test would hang.
    acceptColorDialog(QColor(0x12, 0x34, 0x56));
    // A real choice moves the current index before activated is emitted. Setting the index from
    // code does not emit activated, so both steps are done by hand.
    combo.setCurrentIndex(combo.otherIndex());
    Q_EMIT combo.activated(combo.otherIndex());

    QCOMPARE(changed.count(), 1);
    QCOMPARE(combo.colorValue(), rgbColor(0x12, 0x34, 0x56));
    QCOMPARE(combo.count(), 22);
    // The new colour takes index 20, where "(Other...)" stood, and pushes that entry to 21. Code
    // that needs its place must ask otherIndex() again after a dialog was confirmed.
    QCOMPARE(combo.currentIndex(), 20);
    QCOMPARE(combo.itemText(20), u"New Color "_s);
    QCOMPARE(combo.itemText(21), u"(Other...)"_s);
}

// Confirming a colour that is already listed still adds an entry, but the selection goes to the
// first entry with that colour. From blue to red the value changes, so there is one signal, and
// the text shown is "Red" and not "New Color ".
void TestColorChooser::other_confirmedWithListedColor_selectsEarlierEntry()
{
    TJvColorComboBox combo;
    combo.setColorValue(clBlue);
    QSignalSpy changed(&combo, &TJvColorComboBox::changed);

    acceptColorDialog(QColor(255, 0, 0));
    combo.setCurrentIndex(combo.otherIndex());
    Q_EMIT combo.activated(combo.otherIndex());

    QCOMPARE(changed.count(), 1);
    QCOMPARE(combo.colorValue(), clRed);
    QCOMPARE(combo.count(), 22); // the new entry stays in the list
    QCOMPARE(combo.itemText(20), u"New Color "_s);
    QCOMPARE(combo.currentText(), u"Red"_s);
}

// Differs from the case above in that red is the value already: no signal is raised, and the
// selection stays on the added entry at index 20 instead of going back to the standard "Red".
void TestColorChooser::other_confirmedWithCurrentValue_raisesNothing()
{
    TJvColorComboBox combo;
    combo.setColorValue(clRed);
    QSignalSpy changed(&combo, &TJvColorComboBox::changed);

    acceptColorDialog(QColor(255, 0, 0));
    combo.setCurrentIndex(combo.otherIndex());
    Q_EMIT combo.activated(combo.otherIndex());

    QCOMPARE(changed.count(), 0);
    QCOMPARE(combo.colorValue(), clRed);
    QCOMPARE(combo.count(), 22);
    QCOMPARE(combo.currentIndex(), 20);
}

void TestColorChooser::other_cancelled_keepsValueAndEntry()
{
    TJvColorComboBox combo;
    combo.setColorValue(clGray);
    QSignalSpy changed(&combo, &TJvColorComboBox::changed);

    DialogVisit visit;
    cancelColorDialog(&visit);
    combo.setCurrentIndex(combo.otherIndex());
    Q_EMIT combo.activated(combo.otherIndex());

    // Shows that the dialog really came up. An unchanged value and a silent spy would also be seen
    // if nothing had opened.
    QVERIFY(visit.opened);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(combo.colorValue(), clGray);
    QCOMPARE(combo.count(), 21);
    // The index was moved to "(Other...)" before the dialog opened, so the combo box has to put
    // the selection back itself when the dialog is cancelled.
    QCOMPARE(combo.currentText(), u"Gray"_s);
}

void TestColorChooser::other_usesItsOwnDialogPresetToValue()
{
    TJvColorComboBox combo;
    combo.setColorValue(clTeal);

    DialogVisit visit;
    cancelColorDialog(&visit);
    Q_EMIT combo.activated(combo.otherIndex());

    QVERIFY(visit.opened);
    QCOMPARE(visit.initialColor, toQColor(clTeal));
    // The dialog belongs to this combo box, so two combo boxes do not share one dialog or its
    // state.
    QCOMPARE(combo.otherDialog().parent(), &combo);
}

void TestColorChooser::square_isTwentyTwoSquareAndClicks()
{
    TJvColorSquare square;
    QCOMPARE(square.size(), QSize(22, 22));
    square.setColor(clAqua);
    QCOMPARE(square.color(), clAqua);
    // The point (11, 11) lies in the middle of the 22 by 22 square, away from whatever is drawn
    // along its edge.
    QCOMPARE(square.grab().toImage().pixelColor(11, 11), toQColor(clAqua));

    QSignalSpy clicked(&square, &TJvColorSquare::clicked);
    QTest::mouseClick(&square, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QTest::mouseClick(&square, Qt::RightButton);
    QCOMPARE(clicked.count(), 1);
}

// The result of execute() tells whether the dialog was accepted. The second run opens with the
// colour confirmed in the first, and cancelling it leaves that colour in place, so a caller may
// read color() after either outcome.
void TestColorChooser::colorDialog_startsSilverAndRemembersLastChoice()
{
    TJvColorDialog dialog;
    QCOMPARE(dialog.color(), clSilver);
    QVERIFY(dialog.testOption(QColorDialog::DontUseNativeDialog));

    DialogVisit first;
    acceptColorDialog(QColor(0x10, 0x20, 0x30), &first);
    QVERIFY(dialog.execute());
    QCOMPARE(first.initialColor, toQColor(clSilver));
    QCOMPARE(dialog.color(), rgbColor(0x10, 0x20, 0x30));

    DialogVisit second;
    cancelColorDialog(&second);
    QVERIFY(!dialog.execute());
    QCOMPARE(second.initialColor, QColor(0x10, 0x20, 0x30));
    QCOMPARE(dialog.color(), rgbColor(0x10, 0x20, 0x30));
}

// The count must rise by exactly one for each change, wherever it comes from: setValue, an arrow
// key, typing or setText. The field goes through 2, 5, 6, 1, 11 and 7, and the five changes after
// the first value give five signals.
void TestColorChooser::spinEdit_reportsEveryTextChangeOnce()
{
    TJvSpinEdit spin;
    spin.setRange(2, 12);
    spin.setValue(2);
    spin.show();
    spin.setFocus();
    QSignalSpy changed(&spin, &TJvSpinEdit::changed);

    spin.setValue(5); // program side
    QCOMPARE(changed.count(), 1);
    QCOMPARE(spin.text(), u"5"_s);

    QTest::keyClick(&spin, Qt::Key_Up); // arrow step
    QCOMPARE(changed.count(), 2);
    QCOMPARE(spin.text(), u"6"_s);

    // Typing: a value below the minimum stands as typed while the field has the focus.
    spin.selectAll();
    // The key replaces the selected "6" in a single edit, so this is one change and not a deletion
    // followed by an insertion.
    QTest::keyClick(&spin, Qt::Key_1);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(spin.text(), u"1"_s);
    // The typed 1 is below the minimum of 2, and numericValue() still gives it as it stands,
    // without bringing it into range.
    QCOMPARE(spin.numericValue(), 1);
    QTest::keyClick(&spin, Qt::Key_1);
    QCOMPARE(changed.count(), 4);
    QCOMPARE(spin.text(), u"11"_s);
    QCOMPARE(spin.value(), 11);

    spin.setText(u"7"_s);
    QCOMPARE(changed.count(), 5);
    QCOMPARE(spin.text(), u"7"_s);
}

void TestColorChooser::spinEdit_focusLossBringsTextIntoRange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("afterFocusLoss");
    QTest::addColumn<int>("changes");
    QTest::newRow("below the minimum") << u"0"_s << u"2"_s << 1;
    QTest::newRow("emptied field counts as the minimum") << QString() << u"2"_s << 1;
    QTest::newRow("in range stays as typed") << u"9"_s << u"9"_s << 0;
}

void TestColorChooser::spinEdit_focusLossBringsTextIntoRange()
{
    QFETCH(QString, typed);
    QFETCH(QString, afterFocusLoss);
    QFETCH(int, changes);

    QWidget window;
    auto *spin = new TJvSpinEdit(&window);
    spin->setRange(2, 12);
    spin->setValue(5);
    auto *other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    window.activateWindow();
    // A widget has the focus only while its window is active; without this wait hasFocus() and the
    // focus change below could fail on a slow desktop.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    spin->setFocus();
    QVERIFY(spin->hasFocus());
    spin->setText(typed);
    QCOMPARE(spin->text(), typed);

    // Made after setText, which reports a change too, so the count holds only the correction made
    // when the focus leaves: one for "0" turned into "2", none for "9".
    QSignalSpy changed(spin, &TJvSpinEdit::changed);
    other->setFocus();
    QCOMPARE(spin->text(), afterFocusLoss);
    QCOMPARE(changed.count(), changes);
}

namespace {

// How the focus leaves a field: to another control of its window, or to another window (the
// window loses activation, as when a dialog opens over it).
enum class FocusLoss { None, ToOtherControl, ByMouseToOtherControl, ToOtherWindow };

} // namespace

// Each row gives the range, the keys typed, the way the focus leaves and the text expected
// afterwards. The way is stored as an int and turned back into a FocusLoss in the test's switch.
void TestColorChooser::spinEdit_keepsTypedText_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("loss");
    QTest::addColumn<QString>("after");

    const int toControl = int(FocusLoss::ToOtherControl);
    const int byMouse = int(FocusLoss::ByMouseToOtherControl);
    const int toWindow = int(FocusLoss::ToOtherWindow);
    const int none = int(FocusLoss::None);
    // Digits past the maximum stand while typing.
    QTest::newRow("count: 13 stands while typing") << 2 << 12 << u"13"_s << none << u"13"_s;
    QTest::newRow("interval: 1000000 stands while typing")
        << 1 << 999999 << u"1000000"_s << none << u"1000000"_s;
    QTest::newRow("start: 123456789 stands while typing")
        << 0 << 99999999 << u"123456789"_s << none << u"123456789"_s;
    // Brought into range when the focus moves on within the window.
    QTest::newRow("count: 13, Tab on") << 2 << 12 << u"13"_s << toControl << u"12"_s;
    QTest::newRow("interval: 1000000, Tab on")
        << 1 << 999999 << u"1000000"_s << toControl << u"999999"_s;
    QTest::newRow("start: 123456789, Tab on")
        << 0 << 99999999 << u"123456789"_s << toControl << u"99999999"_s;
    QTest::newRow("count: 13, click elsewhere") << 2 << 12 << u"13"_s << byMouse << u"12"_s;
    // These 21 digits are too many even for a 64-bit integer. The text must end at the maximum all
    // the same, and not at a wrapped number or at the minimum as if the field were empty.
    QTest::newRow("robustness: more digits than a number holds")
        << 0 << 99999999 << u"123456789012345678901"_s << toControl << u"99999999"_s;
    // Valid text keeps its spelling.
    QTest::newRow("start: 007 keeps its zeros")
        << 0 << 99999999 << u"007"_s << toControl << u"007"_s;
    // The number 2 is in range, so the text is left alone; rewriting it from the number would lose
    // the zero.
    QTest::newRow("count: 02 keeps its zero") << 2 << 12 << u"02"_s << toControl << u"02"_s;
    // Another window taking the focus is no focus loss of the field.
    QTest::newRow("count: emptied, window deactivated")
        << 2 << 12 << QString() << toWindow << QString();
    QTest::newRow("count: 13, window deactivated") << 2 << 12 << u"13"_s << toWindow << u"13"_s;
    QTest::newRow("count: 1, window deactivated") << 2 << 12 << u"1"_s << toWindow << u"1"_s;
    // The counterpart of the emptied field above whose window is deactivated: the same empty text
    // is replaced by the minimum as soon as the focus moves on within the window.
    QTest::newRow("count: emptied, Tab on") << 2 << 12 << QString() << toControl << u"2"_s;
    // Letters are not taken at all.
    QTest::newRow("robustness: letters are refused") << 2 << 12 << u"1a"_s << none << u"1"_s;
}

void TestColorChooser::spinEdit_keepsTypedText()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, typed);
    QFETCH(int, loss);
    QFETCH(QString, after);

    QWidget window;
    auto *spin = new TJvSpinEdit(&window);
    spin->setRange(minimum, maximum);
    // A starting value that no row expects at the end, 3 for the range 2 to 12, so a field that
    // ignored the keys cannot pass.
    spin->setValue(minimum + 1);
    auto *other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    spin->setFocus();
    QVERIFY(spin->hasFocus());

    // Typed key by key over the selected text, as a user replaces a value.
    spin->selectAll();
    // Empties the field on its own, which the rows with no text to type rely on, since keyClicks
    // then sends nothing.
    QTest::keyClick(spin, Qt::Key_Delete);
    QTest::keyClicks(spin, typed);

    switch (FocusLoss(loss)) {
    case FocusLoss::None:
        break;
    case FocusLoss::ToOtherControl:
        QTest::keyClick(spin, Qt::Key_Tab);
        QVERIFY(other->hasFocus());
        break;
    case FocusLoss::ByMouseToOtherControl:
        QTest::mouseClick(other, Qt::LeftButton);
        QVERIFY(other->hasFocus());
        break;
    case FocusLoss::ToOtherWindow: {
        // A modal dialog over the window, cancelled: the field must come back unchanged.
        QDialog dialog(&window);
        whenModal<QDialog>([](QDialog *shown) { shown->reject(); });
        dialog.exec();
        // The text is compared here, after the window lost and before it regained activation, and
        // again after the switch, so neither losing nor regaining it may rewrite the field.
        QCOMPARE(spin->text(), after);
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(spin->hasFocus());
        break;
    }
    }
    QCOMPARE(spin->text(), after);
}

// Steps stop at the maximum: 11 goes to 12 and stays there. The later steps first bring the text
// into range: 40 counts as 12, so Down gives 11, and an empty field counts as the minimum 2, so Up
// gives 3.
void TestColorChooser::spinEdit_arrowKeysStepWithinRange()
{
    TJvSpinEdit spin;
    spin.setRange(2, 12);
    spin.setValue(11);
    spin.show();
    spin.setFocus();
    QTest::keyClick(&spin, Qt::Key_Up);
    QCOMPARE(spin.text(), u"12"_s);
    QTest::keyClick(&spin, Qt::Key_Up);
    QCOMPARE(spin.text(), u"12"_s);
    // Stepping from an out-of-range text starts from the nearest value in range.
    spin.setText(u"40"_s);
    QTest::keyClick(&spin, Qt::Key_Down);
    QCOMPARE(spin.text(), u"11"_s);
    spin.setText(QString());
    QTest::keyClick(&spin, Qt::Key_Up);
    QCOMPARE(spin.text(), u"3"_s);
}

void TestColorChooser::spinEdit_isASpinBoxToScreenReaders()
{
    TJvSpinEdit spin;
    spin.setRange(2, 12);
    spin.setAccessibleName(u"Number of Colors:"_s);
    spin.setText(u"007"_s);
    spin.show();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&spin);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::SpinBox);
    QCOMPARE(iface->text(QAccessible::Name), u"Number of Colors:"_s);
    // The value read out is the text as it stands in the field, zeros included, and not the number
    // 7.
    QCOMPARE(iface->text(QAccessible::Value), u"007"_s);
}

void TestColorChooser::square_takesTabFocusAndOpensWithSpaceOrEnter_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    // Qt has separate codes for the two keys: Key_Return is the one on the main keyboard,
    // Key_Enter the one on the keypad. Both need a row.
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
}

void TestColorChooser::square_takesTabFocusAndOpensWithSpaceOrEnter()
{
    QFETCH(int, key);
    QWidget window;
    auto *field = new QLineEdit(&window);
    auto *square = new TJvColorSquare(&window);
    square->move(0, 40);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();

    // A click opens the dialog but leaves the focus where it was.
    QSignalSpy clicked(square, &TJvColorSquare::clicked);
    QTest::mouseClick(square, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    // The square must take focus by Tab but not by mouse, so the text field still has it and the
    // Tab key sent next starts from there.
    QVERIFY(field->hasFocus());

    QTest::keyClick(field, Qt::Key_Tab);
    QVERIFY(square->hasFocus());
    QTest::keyClick(square, Qt::Key(key));
    QCOMPARE(clicked.count(), 2);
    // Other keys do nothing.
    QTest::keyClick(square, Qt::Key_A);
    QCOMPARE(clicked.count(), 2);

    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(square);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Button);
    QVERIFY(iface->actionInterface());
    // Without a press action, assistive tools could name the button but not operate it.
    QVERIFY(iface->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
}

void TestColorChooser::comboBox_wheelOnlyWhenFocused()
{
    QWidget window;
    auto *field = new QLineEdit(&window);
    auto *combo = new TJvColorComboBox(&window);
    combo->move(0, 40);
    combo->setColorValue(clGray);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QSignalSpy changed(combo, &TJvColorComboBox::changed);

    const QPoint centre = combo->rect().center();
    // Sends one notch of the wheel towards the user, 120 units in Qt's measure, straight to the
    // combo box, whether it has the focus or not. Refusing it is therefore up to the combo box
    // itself.
    auto turnWheel = [combo, centre] {
        QWheelEvent wheel(centre, combo->mapToGlobal(centre), QPoint(), QPoint(0, -120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &wheel);
    };
    turnWheel();
    QCOMPARE(combo->colorValue(), clGray);
    QCOMPARE(changed.count(), 0);
    QVERIFY(field->hasFocus());

    combo->setFocus();
    turnWheel();
    // One notch down leaves Gray once the combo box has the focus. Which colour comes next is not
    // the point here.
    QVERIFY(combo->colorValue() != clGray);
}

void TestColorChooser::comboBox_screenReaderHearsLabelThenValue()
{
    TJvColorComboBox combo;
    combo.setAccessibleName(u"Overall Color:"_s);
    combo.setColorValue(clGray);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&combo);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::ComboBox);
    QCOMPARE(iface->text(QAccessible::Name), u"Overall Color:"_s);
    QCOMPARE(iface->text(QAccessible::Value), u"Gray"_s);
    combo.setColorValue(clRed);
    // Read through the interface obtained before the change, so the value must be looked up afresh
    // and not kept from the first question.
    QCOMPARE(iface->text(QAccessible::Value), u"Red"_s);
}

void TestColorChooser::gammaPanel_arrowKeysMoveThePick()
{
    TJvGammaPanel panel;
    panel.show();
    panel.setFocus();
    QCOMPARE(panel.focusPolicy(), Qt::StrongFocus);
    QSignalSpy changed(&panel, &TJvGammaPanel::colorsChanged);
    const QRect area = panel.gradientRect();

    // From a click, the arrows step one pixel, with Shift ten; each step picks as a click does.
    const QPoint start(area.left() + 20, area.top() + 40);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, start);
    QCOMPARE(changed.count(), 1);
    QTest::keyClick(&panel, Qt::Key_Left);
    QCOMPARE(panel.pickPoint(), start + QPoint(-1, 0));
    QCOMPARE(panel.foregroundColor(), panel.colorAt(start + QPoint(-1, 0)));
    QCOMPARE(changed.count(), 2);
    QTest::keyClick(&panel, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(panel.pickPoint(), start + QPoint(-1, 10));
    QCOMPARE(panel.foregroundColor(), panel.colorAt(start + QPoint(-1, 10)));
    QCOMPARE(changed.count(), 3);
    QTest::keyClick(&panel, Qt::Key_Up);
    QTest::keyClick(&panel, Qt::Key_Right, Qt::ShiftModifier);
    // From the start at (20, 40) within the spectrum the pick went one left, ten down, one up and
    // ten right, which makes (+9, +9). The two keys just sent raise the count from 3 to 5.
    QCOMPARE(panel.pickPoint(), start + QPoint(9, 9));
    QCOMPARE(changed.count(), 5);

    // The pick stays on the spectrum: at the left edge the colour is white.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(&panel, Qt::Key_Left, Qt::ShiftModifier);
    // The pick stood 29 pixels from the left edge and the loop asks for 100, so it has to stop at
    // the edge.
    QCOMPARE(panel.pickPoint().x(), area.left());
    QCOMPARE(panel.foregroundColor(), clWhite);
}

void TestColorChooser::gammaPanel_leftPicksForegroundRightPicksBackground()
{
    TJvGammaPanel panel;
    QCOMPARE(panel.size(), QSize(65, 250));
    QSignalSpy changed(&panel, &TJvGammaPanel::colorsChanged);
    const QRect area = panel.gradientRect();

    // Left edge is white, right edge black, whatever the hue.
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(area.left(), area.top() + 40));
    QCOMPARE(panel.foregroundColor(), clWhite);
    QCOMPARE(changed.count(), 1);

    // QRect::right() is the last column inside the rectangle, so this click still lands on the
    // spectrum. The right button sets the background and must leave the white foreground as it
    // was.
    QTest::mouseClick(&panel, Qt::RightButton, {}, QPoint(area.right(), area.top() + 40));
    QCOMPARE(panel.backgroundColor(), clBlack);
    QCOMPARE(panel.foregroundColor(), clWhite);
    QCOMPARE(changed.count(), 2);

    // The middle column at the top is the full first hue, red.
    const QPoint middleTop(area.left() + area.width() / 2, area.top());
    QTest::mouseClick(&panel, Qt::LeftButton, {}, middleTop);
    QCOMPARE(redOf(panel.foregroundColor()), 255);
    // A little green is allowed, because the middle column of a spectrum of whole pixels need not
    // hit the pure hue exactly.
    QVERIFY(greenOf(panel.foregroundColor()) < 16);
    QCOMPARE(changed.count(), 3);

    // Picking the same point again still reports.
    QTest::mouseClick(&panel, Qt::LeftButton, {}, middleTop);
    QCOMPARE(changed.count(), 4);

    // Clicks on the swatches below the spectrum pick nothing.
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(30, 240));
    QCOMPARE(changed.count(), 4);
}

// Widgets need a QApplication, which this macro creates; the guiless variant would not do here.
QTEST_MAIN(TestColorChooser)
#include "tst_colorchooser.moc"
