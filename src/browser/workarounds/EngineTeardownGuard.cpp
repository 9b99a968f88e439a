// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineTeardownGuard.h"

#include "EngineLog.h"

#include <dlfcn.h>
#include <link.h>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>
#include <QtWebEngineCore/qtwebenginecoreversion.h>

#ifndef __GLIBC__
#error "The engine teardown guard reads the loader's symbol tables through glibc's dladdr1()"
#endif
static_assert(QTWEBENGINECORE_VERSION >= QT_VERSION_CHECK(6, 4, 0)
        && QTWEBENGINECORE_VERSION < QT_VERSION_CHECK(6, 5, 0),
    "The engine teardown guard is for Qt WebEngine 6.4 alone");

namespace EngineTeardownGuard {

namespace {

// The observer base's function table: offset to the top, type information, then its one
// function, the frame announcement, which the engine leaves pure virtual.
constexpr char observerTableName[] = "_ZTVN15QtWebEngineCore10Compositor8ObserverE";
constexpr int functionsStart = 2;
constexpr int observerFunctions = 1;
constexpr int frameAnnouncement = 0;

// Takes the frame announcement in place of the pure virtual stub; `observer` is being destroyed.
void ignoreFrame(void * /*observer*/)
{ }

} // namespace

bool hasFault(const QVersionNumber &engineVersion)
{
    return engineVersion.majorVersion() == 6 && engineVersion.minorVersion() == 4;
}

Table observerTable()
{
    // The engine reaches the table through the global symbol, so this is the copy it uses.
    void *address = dlsym(RTLD_DEFAULT, observerTableName);
    Dl_info info {};
    void *entry = nullptr;
    if (!address || !dladdr1(address, &info, &entry, RTLD_DL_SYMENT) || !entry)
        return {};
    const auto *symbol = static_cast<const ElfW(Sym) *>(entry);
    if (symbol->st_size % sizeof(void *) != 0)
        return {};
    const int size = int(symbol->st_size / sizeof(void *)) - functionsStart;
    if (size <= 0)
        return {};
    return { static_cast<void **>(address) + functionsStart, size };
}

Engine Engine::running()
{
    return { QVersionNumber::fromString(QLatin1StringView(qWebEngineVersion())),
        EngineTeardownGuard::observerTable(), dlsym(RTLD_DEFAULT, "__cxa_pure_virtual") };
}

bool Installer::install()
{
    if (m_installed)
        return *m_installed;
    m_installed = false;
    const QByteArray version = m_engine.version.toString().toLatin1();
    if (!hasFault(m_engine.version)) {
        qCInfo(lcEngine, "Qt WebEngine %s needs no guard against closing a view mid-frame",
            version.constData());
        return false;
    }

    const auto cannot = [&](const char *why) {
        qCWarning(lcEngine,
            "Qt WebEngine %s: the guard against a crash when a web view is closed while its page "
            "is drawn is not in place: %s",
            version.constData(), why);
    };
    if (!m_engine.observerTable.entries) {
        cannot("the engine's observer table was not found");
        return false;
    }
    if (!m_engine.pureVirtual) {
        cannot("the runtime's pure virtual stub was not found");
        return false;
    }
    const FunctionTable::Outcome outcome = FunctionTable::replace(m_engine.observerTable,
        { observerFunctions, frameAnnouncement, m_engine.pureVirtual },
        reinterpret_cast<void *>(&ignoreFrame));
    switch (outcome) {
    case FunctionTable::Outcome::Replaced:
        m_installed = true;
        qCInfo(lcEngine, "Qt WebEngine %s: the guard against closing a view mid-frame is in place",
            version.constData());
        break;
    case FunctionTable::Outcome::ProtectionNotRestored:
        // The guard works; the engine's table merely stays writable.
        m_installed = true;
        qCWarning(lcEngine, "Qt WebEngine %s: the guard against closing a view mid-frame: %s",
            version.constData(), FunctionTable::describe(outcome));
        break;
    default:
        cannot(FunctionTable::describe(outcome));
        break;
    }
    return *m_installed;
}

bool install()
{
    static const bool installed = Installer(Engine::running()).install();
    return installed;
}

} // namespace EngineTeardownGuard
