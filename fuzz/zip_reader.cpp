// Fuzz entry: any bytes as a zip archive; every entry is listed and streamed in chunks within its declared size.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/files/ZipReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::ZipLimits limits;
    limits.maxEntries = 256;
    auto zip = engine::ZipReader::OpenMemory(std::span(reinterpret_cast<const std::byte*>(data), size), limits);
    if (!zip) return 0;
    std::vector<std::byte> chunk(512);
    for (const auto& entry : zip.Value().Entries()) {
        (void)zip.Value().Find(entry.name);
        if (entry.uncompressedSize > (std::uint64_t{1} << 22)) continue;  // keep one run's work bounded
        auto stream = zip.Value().OpenEntry(entry);
        if (!stream) continue;
        for (;;) {
            auto n = stream.Value().Read(chunk);
            if (!n || n.Value() == 0) break;
        }
    }
    return 0;
}
