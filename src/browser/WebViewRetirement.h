// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <QList>

class QWidget;

// Takes web views out of use the way the engine expects: hidden first, so that the engine draws
// no more frames for them, then their pages discarded, which ends their renderers, and only then
// destroyed. A view destroyed while the engine still draws its page can meet a frame in flight
// (on Qt WebEngine 6.4 even after this, though rarely: workarounds/EngineTeardownGuard). The
// program keeps its windows for its whole life and settles them once, at exit.
namespace WebViewRetirement {

// Hides `windows`, then discards every page in them once it is hidden, running the event loop
// until each page is discarded and has no renderer, for at most `limit`. False, said under the
// logging category "quendrel.engine", when some page was not done in time.
bool settle(
    const QList<QWidget *> &windows, std::chrono::milliseconds limit = std::chrono::seconds(5));

} // namespace WebViewRetirement
