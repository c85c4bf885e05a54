// ProcessMemory: the process's heap figures, as the developer overlays print them.
#pragma once

#include <cstdint>

/// Bytes the allocator has handed out and bytes it holds from the system.
struct MemoryFigures {
    uint64_t allocated = 0;
    uint64_t reserved = 0;
};

/// Read from the C allocator of this process now (glibc's mallinfo2: in-use bytes; arena plus mapped bytes).
MemoryFigures ReadProcessMemory();

/// Whole megabytes of `bytes`: converted to single precision, times 2^-20, cut toward zero.
int64_t WholeMegabytes(uint64_t bytes);
