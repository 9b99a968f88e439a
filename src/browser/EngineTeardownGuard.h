#pragma once

#include "FunctionTable.h"

#include <optional>
#include <QVersionNumber>
#include <utility>

// Qt WebEngine 6.4 shows a page's frames through an item that observes the engine's frame
// producer on the compositor thread. The item leaves the producer only in the destructor of its
// observer base, after its own part is gone: a frame finished in that instant is announced to
// an object that is no longer an item, and the call lands on a pure virtual function, which
// ends the program. It happens when a web view goes while the engine draws its page (a view
// destroyed just as its first frame comes, a window closed mid-frame).
//
// The guard makes such an announcement do nothing: an observer on its way out has no frame to
// show. It changes only the observer base's own function table, which the item uses while it is
// being built or destroyed, so live items are untouched. It is put in place only on the engine
// versions known to have the fault, only where that table is exactly as those versions ship
// it, and it says once, under the logging category "quendrel.engine", when it cannot be.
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
