// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <QColor>

class QPalette;
class QsciLexer;
class QsciScintilla;
class QWidget;

// The windows' own colours taken from the desktop's palette: on a light palette exactly the
// program's classic light-blue panels, white page and fixed text colours; on a dark one a dark
// panel of the same hue and text colours lightened until they read on it.
namespace DesktopColors {

// The palette a widget takes its colours from: its parent's, or the application's for a window.
QPalette inherited(const QWidget &widget);

// Runs `derive` now, and again whenever the palette the widget inherits changes (the desktop's
// or the application's, or its parent's) and, from Qt 6.5, when the desktop's colour scheme
// changes; `derive` sets the widget's own colours from inherited(widget). The follower lives as
// long as the widget.
void follow(QWidget &widget, std::function<void()> derive);

// An editor whose code colours, margins and caret follow the palette (fitLexer(), fitEditor()):
// on a dark palette fitted to it, on a light one exactly as the editor set them itself.
void followInCode(QsciScintilla &editor);

// A palette whose text is lighter than its windows.
bool isDark(const QPalette &palette);

// The panels' colour (the classic light blue on a light palette).
QColor accent(const QPalette &palette);
// The designer window's page (white on a light palette).
QColor page(const QPalette &palette);

// The colour itself when it stands out from the background by the ratio (4.5:1 by default, as
// for text), else the same hue made lighter or darker until it does.
QColor readableOn(const QColor &color, const QColor &background, double ratio = 4.5);

// Code colouring for the palette: on a dark one the paper becomes the palette's base and every
// style's colour is made readable on it; on a light one the lexer keeps its colours.
void fitLexer(QsciLexer &lexer, const QPalette &palette);
// The margins and caret of an editor for the palette, left as they are on a light one.
void fitEditor(QsciScintilla &editor, const QPalette &palette);

} // namespace DesktopColors
