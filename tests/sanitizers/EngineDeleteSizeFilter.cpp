// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into every program of a sanitizer build (QUENDREL_SANITIZE), never into a normal build,
// and only for the Qt WebEngine versions named in tests/sanitizers/CMakeLists.txt.
//
// Qt WebEngine 6.4 frees an object with a size other than the one it was allocated with while
// QtWebEngineCore::WebContentsAdapter's destructor runs (deep in the engine's own code, whenever a
// web page goes away), and AddressSanitizer's sized operator delete reports that as
// "new-delete-type-mismatch". GCC's AddressSanitizer has no suppression for this kind of report
// (its suppressions file covers intercepted functions and ODR violations only), and turning the
// check off (new_delete_type_mismatch=0) would hide the same mistake in our own code. So this
// replacement of the sized operator delete lets AddressSanitizer's own sized delete check every
// delete, except one whose size is wrong while that destructor is on the stack: that one goes
// to the unsized operator delete, which compares no sizes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <link.h>
#include <new>
#include <pthread.h>

extern "C" {
// AddressSanitizer's allocator interface (sanitizer/allocator_interface.h, which GCC does not
// install).
int __sanitizer_get_ownership(const volatile void *pointer);
std::size_t __sanitizer_get_allocated_size(const volatile void *pointer);
}

namespace {

using SizedDelete = void (*)(void *, std::size_t) noexcept;

constexpr char engineLibrary[] = "libQt6WebEngineCore.so.6";
// QtWebEngineCore::WebContentsAdapter::~WebContentsAdapter() (the complete and base object
// destructors share one body).
constexpr char destructorSymbol[] = "_ZN15QtWebEngineCore18WebContentsAdapterD2Ev";
// The mismatched delete is about ten calls below the destructor.
constexpr int stackDepth = 32;

struct Filter
{
    SizedDelete sanitizerDelete = nullptr;
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
};

Filter makeFilter()
{
    Filter filter;
    filter.sanitizerDelete = reinterpret_cast<SizedDelete>(dlsym(RTLD_NEXT, "_ZdlPvm"));
    if (!filter.sanitizerDelete) {
        std::fputs("EngineDeleteSizeFilter: no sized operator delete after this one\n", stderr);
        std::abort();
    }
    // Programs without the engine have nothing to filter.
    void *engine = dlopen(engineLibrary, RTLD_NOW | RTLD_NOLOAD);
    if (!engine)
        return filter;
    void *destructor = dlsym(engine, destructorSymbol);
    Dl_info info;
    ElfW(Sym) *symbol = nullptr;
    if (!destructor
        || !dladdr1(destructor, &info, reinterpret_cast<void **>(&symbol), RTLD_DL_SYMENT)
        || !symbol || symbol->st_size == 0) {
        std::fprintf(stderr,
            "EngineDeleteSizeFilter: %s has no %s; its new-delete-type-mismatch "
            "is not filtered\n",
            engineLibrary, destructorSymbol);
    } else {
        filter.begin = reinterpret_cast<std::uintptr_t>(destructor);
        filter.end = filter.begin + symbol->st_size;
    }
    dlclose(engine);
    return filter;
}

const Filter &filter()
{
    static const Filter made = makeFilter();
    return made;
}

// Walks the stack by its frame pointers, as AddressSanitizer's own reports do: the engine's code
// has frame pointers but no unwind tables, so backtrace() stops at its first function.
__attribute__((no_sanitize("address"))) bool insideEngineDestructor(const Filter &filter)
{
    if (filter.begin == filter.end)
        return false;
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return false;
    void *stack = nullptr;
    std::size_t stackSize = 0;
    const bool known = pthread_attr_getstack(&attributes, &stack, &stackSize) == 0;
    pthread_attr_destroy(&attributes);
    if (!known)
        return false;
    const auto low = reinterpret_cast<std::uintptr_t>(stack);
    const auto high = low + stackSize;
    auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    for (int depth = 0; depth < stackDepth; ++depth) {
        if (frame < low || frame > high - 2 * sizeof(std::uintptr_t)
            || frame % alignof(std::uintptr_t) != 0)
            return false;
        // A frame starts with its caller's frame pointer, followed by its return address.
        const auto *words = reinterpret_cast<const std::uintptr_t *>(frame);
        if (words[1] > filter.begin && words[1] <= filter.end)
            return true;
        if (words[0] <= frame)
            return false;
        frame = words[0];
    }
    return false;
}

} // namespace

// The unsized operator delete, and every operator new, stay AddressSanitizer's own.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wsized-deallocation"
#endif
void operator delete(void *pointer, std::size_t size) noexcept
{
    const Filter &f = filter();
    if (pointer && __sanitizer_get_ownership(pointer)
        && __sanitizer_get_allocated_size(pointer) != size && insideEngineDestructor(f)) {
        ::operator delete(pointer);
        return;
    }
    f.sanitizerDelete(pointer, size);
}
