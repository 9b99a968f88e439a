// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QString>

class QWidget;

// What a hand-drawn widget, or a window that is a plain QWidget, says it is to the
// accessibility tree. A plain QWidget reports itself as a filler; this gives it a role, reads
// its value from a property and answers "press" by calling its click() slot.
namespace AccessibleRole {

// Makes the roles below take effect, and gives the application's own node its windows only
// (see ApplicationAccessible). Called by set(); the program calls it at start, before a screen
// reader asks for anything.
void installFactory();

// Gives the widget a role. A ComboBox keeps its accessibleName as its name, where Qt's own
// combo box would report the current entry's text.
void set(QWidget &widget, QAccessible::Role role);

// The text read out as the widget's value; empty clears it.
void setValue(QWidget &widget, const QString &value);

// A number the widget holds between a minimum and a maximum, read through the value interface
// (as a slider's); a value change is announced.
void setNumber(QWidget &widget, double value, double minimum, double maximum, double step);

// The widget's children are not read out: they only draw what the widget's name says.
void setLeaf(QWidget &widget);

// A hint as a screen reader should read it: plain text on one line.
QString plainText(const QString &hint);

// A caption as a screen reader should say it: on one line, and a mode's name without the angle
// brackets the caption puts round it (" About <Fader> " is "About Fader").
QString readableCaption(const QString &caption);

// Names each label and group box of the window whose caption a screen reader would read
// badly (line breaks, a mode's name in brackets) by its readable caption, unless it has a name.
void nameCaptions(QWidget &window);

// Sets the widget's accessible description from its hint, so that it survives when the tool
// tip is cleared and stays plain text when the tool tip is rich text.
void describe(QWidget &widget, const QString &hint);

} // namespace AccessibleRole
