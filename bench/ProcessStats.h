// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QtGlobal>

// Resource figures read from /proc for this process and the processes it started (the browser
// engine's helpers).
namespace ProcessStats {

// Peak resident memory in KiB.
qint64 peakResidentKiB(qint64 pid);
// CPU time (user + system) in milliseconds.
qint64 cpuTimeMs(qint64 pid);
// All processes below pid, children first.
QList<qint64> descendants(qint64 pid);

} // namespace ProcessStats
