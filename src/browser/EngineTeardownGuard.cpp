#include "EngineTeardownGuard.h"

#include <cstdint>
#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

namespace EngineTeardownGuard {

namespace {

// The observer base's function table: offset to the top, type information, then its one
// function, the frame announcement.
constexpr char observerTableName[] = "_ZTVN15QtWebEngineCore10Compositor8ObserverE";
constexpr int functionsStart = 2;

// Takes the frame announcement in place of the pure virtual stub; `observer` is being destroyed.
void ignoreFrame(void * /*observer*/)
{ }

bool replaceEntry(void **entry, void *function)
{
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    void *page
        = reinterpret_cast<void *>(reinterpret_cast<std::uintptr_t>(entry) & ~(pageSize - 1));
    // The table sits in memory the loader made read-only after relocating it.
    if (mprotect(page, pageSize, PROT_READ | PROT_WRITE) != 0)
        return false;
    *entry = function;
    mprotect(page, pageSize, PROT_READ);
    return true;
}

bool patch()
{
    const Table table = observerTable();
    void *pureVirtual = dlsym(RTLD_DEFAULT, "__cxa_pure_virtual");
    if (!table.entries || !pureVirtual)
        return false;
    bool replaced = false;
    for (int i = 0; i < table.size; ++i) {
        if (table.entries[i] != pureVirtual)
            continue;
        if (!replaceEntry(&table.entries[i], reinterpret_cast<void *>(&ignoreFrame)))
            return false;
        replaced = true;
    }
    return replaced;
}

} // namespace

Table observerTable()
{
    // The engine reaches the table through the global symbol, so this is the copy it uses.
    void *address = dlsym(RTLD_DEFAULT, observerTableName);
    Dl_info info {};
    void *entry = nullptr;
    if (!address || !dladdr1(address, &info, &entry, RTLD_DL_SYMENT) || !entry)
        return {};
    const auto *symbol = static_cast<const ElfW(Sym) *>(entry);
    const int size = int(symbol->st_size / sizeof(void *)) - functionsStart;
    if (size <= 0)
        return {};
    return { static_cast<void **>(address) + functionsStart, size };
}

bool install()
{
    static const bool installed = patch();
    return installed;
}

} // namespace EngineTeardownGuard
