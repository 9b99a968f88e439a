// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into the tests that show web views (quendrel_add_test(... WEB_VIEWS)): the engine's
// workarounds are put in place as the program does, when the application object is made.
#include "EngineWorkarounds.h"

#include <QCoreApplication>

static void setUpEngine()
{
    EngineWorkarounds::apply();
}
Q_COREAPP_STARTUP_FUNCTION(setUpEngine)
