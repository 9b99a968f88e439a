// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScrollbarColours.h"

#include <QString>

// The style element that draws the classic 3D bar in today's browsers: ::-webkit-scrollbar
// rules for Chromium-based browsers and Safari, drawn from the bar's geometry (BarGeometry),
// and scrollbar-color for Firefox. The colours reach the rules through custom properties on the
// root element, so that a script can change them without rewriting a rule.
namespace ModernStyleSheet {

QString of(const ScrollbarPartColors &colors);

} // namespace ModernStyleSheet
