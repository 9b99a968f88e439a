// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FunctionTable.h"

#include <optional>
#include <QVersionNumber>
#include <utility>

// Qt WebEngine 6.4 shows a page's frames through an item that observes the engine's frame
// producer on the compositor thread. The item leaves the producer only in the destructor of its
// observer base, after its own part is gone: a frame finished in that instant is announced to
// an object that is no longer an item, and the call lands on a pure virtual function, which
// ends the program ("pure virtual method called", the compositor thread in __cxa_pure_virtual,
// the window's thread in Compositor::Observer::unbind() under
// ~RenderWidgetHostViewQtDelegateItem). It happens when a web view goes while the engine draws
// its page; hiding the view and discarding its page first (WebViewRetirement) makes it rarer but
// did not end it: one abort in 120 runs of tst_designer_xcb without the guard.
//
// Upstream: Qt WebEngine's src/core/compositor/compositor.h, class Compositor::Observer, whose
// destructor calls unbind(); later sources of Qt WebEngine have that destructor only check that
// the final class has unbound already. No bug report or change naming this fault was found, so
// none is cited. Delete this folder's guard when the oldest Qt WebEngine the program supports is
// one without the fault: check by running tst_designer_xcb and tst_windowcycles many times with
// QUENDREL_NO_ENGINE_WORKAROUND=1 and finding no "pure virtual method called".
//
// The guard makes such an announcement do nothing: an observer on its way out has no frame to
// show. It changes only the observer base's own function table, which the item uses while it is
// being built or destroyed, so live items are untouched. It is built only on Linux with glibc
// against Qt WebEngine 6.4 (src/browser/CMakeLists.txt), put in place once by
// EngineWorkarounds::apply() and only on an engine of those versions at run time, only where
// that table is exactly as those versions ship it, and it says under the logging category
// "quendrel.engine" whether it is in place.
namespace EngineTeardownGuard {

using Table = FunctionTable::Table;

// Puts the guard in place, once per process; true when it is in place. Call before web views
// are created.
bool install();

// The function entries of the running engine's table for the observer base, for checking.
Table observerTable();

// True for the engine versions that have the fault.
bool hasFault(const QVersionNumber &engineVersion);

// What install() works on: the running engine, or a stand-in for checking.
struct Engine
{
    QVersionNumber version;
    Table observerTable;
    // The function the runtime puts in a table for a pure virtual function.
    void *pureVirtual = nullptr;

    static Engine running();
};

// Puts the guard into one engine's table on the first call, when that engine has the fault;
// says so once on stderr when it cannot. Later calls answer as the first did.
class Installer
{
public:
    explicit Installer(Engine engine)
        : m_engine(std::move(engine))
    { }
    bool install();

private:
    Engine m_engine;
    std::optional<bool> m_installed;
};

} // namespace EngineTeardownGuard
