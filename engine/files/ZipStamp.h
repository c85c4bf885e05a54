// ZipStamp: fixed entry times and attributes, so that the same files make byte-identical archives.
#pragma once

#include <cstdint>

struct zip;

namespace engine {

/// Gives entry `index` of `archive` (being written) the time 1980-01-01 00:00 and a plain file's permissions, in
/// place of the time of writing and the source file's mode; false when the archive refuses either.
bool StampZipEntry(struct zip* archive, uint64_t index);

} // namespace engine
