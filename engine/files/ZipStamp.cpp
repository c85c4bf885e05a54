// ZipStamp: the fixed stamp is the earliest time a zip entry can hold, written as DOS fields so no time zone enters.
#include "engine/files/ZipStamp.h"

#include <zip.h>

namespace engine {

bool StampZipEntry(zip_t* archive, uint64_t index) {
    constexpr zip_uint16_t kMidnight = 0;
    // Day 1, month 1, year 0 counted from 1980: the DOS date 1980-01-01.
    constexpr zip_uint16_t kFirstDay = (1 << 5) | 1;
    // A regular file, read-write for its owner and readable for the rest, in the high half as Unix zips keep it.
    constexpr zip_uint32_t kPlainFile = 0100644u << 16;
    return zip_file_set_dostime(archive, index, kMidnight, kFirstDay, 0) == 0 &&
           zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, kPlainFile) == 0;
}

} // namespace engine
