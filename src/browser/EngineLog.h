// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// What the program says about the web engine itself: its workarounds and how web views are let
// go. Warnings show by default; set QT_LOGGING_RULES="quendrel.engine.info=true" for the rest.
Q_DECLARE_LOGGING_CATEGORY(lcEngine)
