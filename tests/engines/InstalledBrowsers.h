// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <unistd.h>

// The browsers the engine tests drive, under the names Debian gives them (`./build.sh test`
// installs them); an empty path where one is missing.
namespace InstalledBrowsers {

inline QString firstFound(const QStringList &names)
{
    for (const QString &name : names) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

inline QString chromium()
{
    return firstFound({ QStringLiteral("chromium"), QStringLiteral("chromium-browser") });
}

inline QString firefox()
{
    return firstFound({ QStringLiteral("firefox-esr"), QStringLiteral("firefox") });
}

// Chromium's sandbox cannot run as root (CI runs the tests as root).
inline bool chromiumNeedsNoSandbox()
{
    return ::geteuid() == 0;
}

} // namespace InstalledBrowsers
