// CountingAllocator: replaces the program's operator new and delete so a benchmark or a test can count the heap
// allocations of the code it runs, and on request prints where they come from. Include it from exactly one source
// of a program.
#pragma once

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace bench {

/// Allocations counted while `countingAllocations` is on (both relaxed: a count, not a synchronisation point).
inline std::atomic<uint64_t> allocations{0};
inline std::atomic<bool> countingAllocations{false};
/// How many more counted allocations print their call stack to standard error (0: none). A benchmark sets it from
/// its command line; resolve the printed `binary(+offset)` frames with `addr2line -f -C -e binary offset`.
inline std::atomic<int> allocationStacksLeft{0};

/// Sets how many counted allocations print their stack. Takes the first stack here, outside any count: the unwinder
/// allocates when it first loads.
inline void PrintAllocationStacks(int count) {
    void* frames[2];
    backtrace(frames, 2);
    allocationStacksLeft = count;
}

namespace detail {
inline thread_local bool printingStack = false;

inline void PrintStack(std::size_t size) {
    if (printingStack) return;
    printingStack = true;
    void* frames[32];
    const int n = backtrace(frames, 32);
    char line[64];
    const int len = std::snprintf(line, sizeof line, "-- allocation of %zu bytes\n", size);
    if (len > 0) (void)!write(2, line, static_cast<size_t>(len));
    backtrace_symbols_fd(frames, n, 2);
    printingStack = false;
}
} // namespace detail

} // namespace bench

// The replacements pair malloc with free; GCC, seeing the library's new inlined beside our delete, would call that
// a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    if (bench::countingAllocations.load(std::memory_order_relaxed)) {
        bench::allocations.fetch_add(1, std::memory_order_relaxed);
        if (bench::allocationStacksLeft.load(std::memory_order_relaxed) > 0 &&
            bench::allocationStacksLeft.fetch_sub(1, std::memory_order_relaxed) > 0)
            bench::detail::PrintStack(size);
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// The no-throw forms too (the library's temporary buffers use them, and free them with the plain delete): left to
// the library they would neither be counted nor pair with the replaced delete.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
