// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWebEnginePage;

// Keeps the designer's sample page longer than its preview at any size of the window, so that
// the preview always shows the scroll bar being designed (resources/web/preview/sample-length.js).
// Only for the designer's previews: the pages the editor shows are the author's own.
namespace SamplePageLength {

// Runs the script in every document page loads from now on.
void applyTo(QWebEnginePage *page);

} // namespace SamplePageLength
