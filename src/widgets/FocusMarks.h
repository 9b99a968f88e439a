// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QColor;
class QPalette;

// Focus marks that a keyboard user finds at a glance: every control with the keyboard focus
// gets a solid two-pixel frame that stands out from its background by 3:1 or more, from the
// first focus on (not only after a key moved it), and a default button no longer draws the
// same frame as a focused one. Installed as a proxy of the application's style.
namespace FocusMarks {

// Puts the marks in place for the whole application; once, whoever calls first.
void install();

// The colour of the mark on a background of this palette.
QColor markColor(const QPalette &palette);

} // namespace FocusMarks
