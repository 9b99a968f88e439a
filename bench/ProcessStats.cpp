// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessStats.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

namespace ProcessStats {

namespace {

// Returns the whole content of one file under /proc/<pid>, or an empty array when it cannot be
// opened, as when the process has ended. The callers turn an empty answer into 0 or skip the
// process.
QByteArray readProc(qint64 pid, const char *name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1StringView(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fields of /proc/<pid>/stat after the command name, which may itself hold spaces.
QList<QByteArray> statFields(qint64 pid)
{
    const QByteArray stat = readProc(pid, "stat");
    // The last parenthesis is the one that closes the name, since the name may contain parentheses
    // itself.
    const qsizetype end = stat.lastIndexOf(')');
    if (end < 0)
        return {};
    // Skips the parenthesis and the space after it, so index 0 is the state and index 1 the
    // parent's pid.
    return stat.mid(end + 2).trimmed().split(' ');
}

} // namespace

qint64 peakResidentKiB(qint64 pid)
{
    for (const QByteArray &line : readProc(pid, "status").split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

qint64 cpuTimeMs(qint64 pid)
{
    // utime and stime are fields 14 and 15 of the whole line, 12 and 13 after the name.
    const QList<QByteArray> fields = statFields(pid);
    if (fields.size() < 13)
        return 0;
    const qint64 ticks = fields.at(11).toLongLong() + fields.at(12).toLongLong();
    // With 100 ticks a second, 250 ticks give 2500 ms.
    return ticks * 1000 / ::sysconf(_SC_CLK_TCK);
}

QList<qint64> descendants(qint64 pid)
{
    QList<qint64> result;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    QList<std::pair<qint64, qint64>> parents; // (pid, parent)
    for (const QString &entry : entries) {
        bool ok = false;
        const qint64 child = entry.toLongLong(&ok);
        if (!ok)
            continue;
        const QList<QByteArray> fields = statFields(child);
        if (fields.size() > 1)
            parents.append({ child, fields.at(1).toLongLong() });
    }
    // Walks the tree breadth first over the pairs collected above: direct children come before
    // grandchildren, and pid itself is not in the result.
    QList<qint64> frontier { pid };
    while (!frontier.isEmpty()) {
        const qint64 parent = frontier.takeFirst();
        for (const auto &[child, itsParent] : parents) {
            if (itsParent == parent) {
                result.append(child);
                frontier.append(child);
            }
        }
    }
    return result;
}

} // namespace ProcessStats
