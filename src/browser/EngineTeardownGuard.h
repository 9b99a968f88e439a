#pragma once

// Qt WebEngine 6.4 shows a page's frames through an item that observes the engine's frame
// producer on the compositor thread. The item leaves the producer only in the destructor of its
// observer base, after its own part is gone: a frame finished in that instant is announced to
// an object that is no longer an item, and the call lands on a pure virtual function, which
// ends the program. It happens when a web view goes while the engine draws its page (a view
// destroyed just as its first frame comes, a window closed mid-frame).
//
// The guard makes such an announcement do nothing: an observer on its way out has no frame to
// show. It changes only the observer base's own function table, which the item uses while it is
// being built or destroyed, so live items are untouched.
namespace EngineTeardownGuard {

// Puts the guard in place, once per process; true when it is in place. Call before web views
// are created.
bool install();

// The function entries of the engine's table for the observer base, for checking.
struct Table
{
    void **entries = nullptr;
    int size = 0;
};
Table observerTable();

} // namespace EngineTeardownGuard
