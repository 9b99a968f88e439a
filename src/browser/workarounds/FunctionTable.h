// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

// Changes one entry of a table of function pointers that the loader placed in memory (a C++
// class's table of virtual functions), in place, for the whole process. Nothing is changed
// unless the table is exactly as expected, and the memory keeps the protection it had.
namespace FunctionTable {

// The function entries of a table.
struct Table
{
    void **entries = nullptr;
    int size = 0;
};

// What the table must look like: size entries, the one at index holding entry, and no other
// entry holding it.
struct Expected
{
    int size = 0;
    int index = 0;
    void *entry = nullptr;
};

enum class Outcome {
    Replaced,
    // Not the table expected (another size, or not the expected entry where it belongs, or
    // that entry elsewhere too): nothing changed.
    UnexpectedTable,
    // The memory holding the entry is not listed in /proc/self/maps: nothing changed.
    UnknownProtection,
    // The memory could not be made writable: nothing changed.
    NotWritable,
    // The entry was replaced, but its memory could not be given back its protection and stays
    // writable.
    ProtectionNotRestored,
};

// Puts replacement in place of the entry expected describes, and gives the page holding it back
// the protection it had (read from /proc/self/maps before it is changed).
Outcome replace(Table table, const Expected &expected, void *replacement);

// What an outcome means, in a few words for a log line.
const char *describe(Outcome outcome);

// The protection (PROT_READ, PROT_WRITE, PROT_EXEC) of the mapping holding address, as
// /proc/self/maps lists it; nothing when no mapping holds it.
std::optional<int> protection(const void *address);

} // namespace FunctionTable
