// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QPushButton;
class QString;
class QWidget;

// The look and the buttons the designer window's panels share.
namespace FrameStyle {

// Fills the widget with the accent colour of the window's frame.
void useAccent(QWidget &widget);

// A button whose caption may carry a mnemonic ("&Help"); the name a screen reader hears does
// not.
QPushButton *button(const QString &caption, const QString &objectName, QWidget *parent);

} // namespace FrameStyle
