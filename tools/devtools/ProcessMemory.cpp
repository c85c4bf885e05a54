// Heap figures from glibc.
#include "tools/devtools/ProcessMemory.h"

#include <malloc.h>

MemoryFigures ReadProcessMemory() {
    const struct mallinfo2 info = mallinfo2();
    return {static_cast<uint64_t>(info.uordblks) + static_cast<uint64_t>(info.hblkhd),
            static_cast<uint64_t>(info.arena) + static_cast<uint64_t>(info.hblkhd)};
}

int64_t WholeMegabytes(uint64_t bytes) {
    // Single precision on purpose: the overlay's figure is a float product, truncated.
    const float megabytes = static_cast<float>(bytes) * (1.0f / 1048576.0f);
    return static_cast<int64_t>(megabytes);
}
