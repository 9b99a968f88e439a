// SPDX-License-Identifier: GPL-3.0-or-later
#include "FunctionTable.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

namespace FunctionTable {

namespace {

bool matches(Table table, const Expected &expected)
{
    if (!table.entries || table.size != expected.size || expected.index < 0
        || expected.index >= table.size || !expected.entry)
        return false;
    for (int i = 0; i < table.size; ++i) {
        if ((table.entries[i] == expected.entry) != (i == expected.index))
            return false;
    }
    return true;
}

} // namespace

std::optional<int> protection(const void *address)
{
    const std::unique_ptr<FILE, int (*)(FILE *)> maps(
        std::fopen("/proc/self/maps", "re"), &std::fclose);
    if (!maps)
        return std::nullopt;
    const auto wanted = reinterpret_cast<std::uintptr_t>(address);
    // Each line: start-end perms offset device inode [path].
    unsigned long start = 0;
    unsigned long end = 0;
    char perms[5] = {};
    while (std::fscanf(maps.get(), "%lx-%lx %4s%*[^\n]", &start, &end, perms) == 3) {
        std::fgetc(maps.get());
        if (wanted < start || wanted >= end)
            continue;
        return (perms[0] == 'r' ? PROT_READ : 0) | (perms[1] == 'w' ? PROT_WRITE : 0)
            | (perms[2] == 'x' ? PROT_EXEC : 0);
    }
    return std::nullopt;
}

Outcome replace(Table table, const Expected &expected, void *replacement)
{
    if (!matches(table, expected))
        return Outcome::UnexpectedTable;
    void **entry = table.entries + expected.index;
    const std::optional<int> original = protection(entry);
    if (!original)
        return Outcome::UnknownProtection;
    if (*original & PROT_WRITE) {
        *entry = replacement;
        return Outcome::Replaced;
    }

    // One pointer, aligned, lies within one page. Writing is added to what the page allows, so
    // that code or data on the same page stays usable meanwhile.
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    void *page
        = reinterpret_cast<void *>(reinterpret_cast<std::uintptr_t>(entry) & ~(pageSize - 1));
    if (mprotect(page, pageSize, *original | PROT_WRITE) != 0)
        return Outcome::NotWritable;
    *entry = replacement;
    if (mprotect(page, pageSize, *original) != 0)
        return Outcome::ProtectionNotRestored;
    return Outcome::Replaced;
}

const char *describe(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Replaced:
        return "replaced";
    case Outcome::UnexpectedTable:
        return "the table is not the one expected; it was left alone";
    case Outcome::UnknownProtection:
        return "the memory holding the table is not listed in /proc/self/maps; it was left alone";
    case Outcome::NotWritable:
        return "the memory holding the table could not be made writable; it was left alone";
    case Outcome::ProtectionNotRestored:
        return "the entry was replaced, but the memory holding the table stays writable";
    }
    return "unknown outcome";
}

} // namespace FunctionTable
