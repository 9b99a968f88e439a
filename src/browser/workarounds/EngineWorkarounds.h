// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's workarounds of faults in Qt WebEngine, put in place once, before any web view
// exists, by the program's set-up and by the set-up of the tests that show web views. Each one
// is built only against the engine versions that have its fault and says under the logging
// category "quendrel.engine" whether it is in place. QUENDREL_NO_ENGINE_WORKAROUND=1 in the
// environment switches them all off.
namespace EngineWorkarounds {

// Today one: EngineTeardownGuard, on Qt WebEngine 6.4 under Linux with glibc.
void apply();

// True when the environment asks for no workaround: QUENDREL_NO_ENGINE_WORKAROUND set to
// anything but empty or 0.
bool switchedOff();

} // namespace EngineWorkarounds
