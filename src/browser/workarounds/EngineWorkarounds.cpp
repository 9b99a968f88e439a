// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineWorkarounds.h"

#include "EngineLog.h"

#include <QByteArray>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#ifdef QUENDREL_ENGINE_TEARDOWN_GUARD
#include "EngineTeardownGuard.h"

#include <QVersionNumber>
#endif

namespace EngineWorkarounds {

bool switchedOff()
{
    const QByteArray value = qgetenv("QUENDREL_NO_ENGINE_WORKAROUND");
    return !value.isEmpty() && value != "0";
}

void apply()
{
    const char *running = qWebEngineVersion();
#ifdef QUENDREL_ENGINE_TEARDOWN_GUARD
    if (switchedOff()) {
        const QVersionNumber version = QVersionNumber::fromString(QLatin1StringView(running));
        if (EngineTeardownGuard::hasFault(version)) {
            qCWarning(lcEngine,
                "Qt WebEngine %s: the guard against a crash when a web view is closed while its "
                "page is drawn is switched off (QUENDREL_NO_ENGINE_WORKAROUND)",
                running);
        } else {
            qCInfo(lcEngine,
                "Qt WebEngine %s: no engine workaround (QUENDREL_NO_ENGINE_WORKAROUND)", running);
        }
        return;
    }
    // Says itself whether it is in place, and why not.
    EngineTeardownGuard::install();
#else
    qCInfo(lcEngine,
        "Qt WebEngine %s: built without engine workarounds; the one this program has is for Qt "
        "WebEngine 6.4 under Linux with glibc",
        running);
#endif
}

} // namespace EngineWorkarounds
