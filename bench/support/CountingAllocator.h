// CountingAllocator: replaces the program's operator new and delete so a benchmark can count the heap allocations
// of the code it times. Include it from exactly one source of a benchmark program.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {

/// Allocations counted while `countingAllocations` is on (both relaxed: a count, not a synchronisation point).
inline std::atomic<uint64_t> allocations{0};
inline std::atomic<bool> countingAllocations{false};

} // namespace bench

// The replacements pair malloc with free; GCC, seeing the library's new inlined beside our delete, would call that
// a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    if (bench::countingAllocations.load(std::memory_order_relaxed))
        bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
