// Fuzz entry: any bytes as a workbook; compound files go to the .xls reader (from a temporary file, as FreeXL
// reads only files), everything else to the .xlsx reader from memory.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "engine/files/WorkbookReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::WorkbookLimits limits;
    limits.maxCells = std::size_t{1} << 16;
    limits.maxPartBytes = std::uint64_t{8} << 20;
    limits.maxXlsSeconds = 20;
    static const unsigned char kCompoundFile[4] = {0xD0, 0xCF, 0x11, 0xE0};
    if (size >= 4 && std::memcmp(data, kCompoundFile, 4) == 0) {
        char path[] = "/tmp/workbook_fuzz_XXXXXX.xls";
        const int fd = mkstemps(path, 4);
        if (fd < 0) return 0;
        const bool written = write(fd, data, size) == static_cast<ssize_t>(size);
        close(fd);
        if (written) (void)engine::ReadXls(path, limits);
        unlink(path);
        return 0;
    }
    (void)engine::ReadXlsx(std::span(reinterpret_cast<const std::byte*>(data), size), limits);
    return 0;
}
