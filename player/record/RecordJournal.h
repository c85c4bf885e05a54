// RecordJournal: the action records a player's device keeps until the server's verdict, in a file of its own
// that only grows by whole frames.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

/// Static; main thread only. The file "<pid>_RecordJournal" of the persistent data folder is a header and then
/// frames, each written by one append and carrying its own length and check sum: a "kept" frame holds a record's
/// save count and bytes, a "done" frame the save count of a record the server answered (or that was dropped). A
/// kill at any instant leaves each frame whole or cut off, and a cut-off or damaged end is dropped when the file is
/// next read, so a record is either kept, with its bytes, or was never made. The file is removed once nothing in it
/// is kept, and rewritten with only the kept records once done ones make up most of it.
class RecordJournal {
public:
    /// One record kept and not yet answered.
    struct Entry {
        int64_t SaveCount = 0;
        std::vector<uint8_t> Bytes;
    };

    /// Bytes of a record beyond this are refused (a record is a few dozen bytes).
    static constexpr size_t MaxRecordBytes = size_t{1} << 20;

    static std::filesystem::path File(int64_t pid);
    /// Appends a "kept" frame in one write; false (logged, nothing left behind) when it cannot be written.
    static bool Keep(int64_t pid, int64_t saveCount, std::span<const uint8_t> bytes);
    /// Appends a "done" frame per save count in one write, then prunes the file; false (logged) when it cannot be
    /// written.
    static bool Done(int64_t pid, std::span<const int64_t> saveCounts);
    /// The records kept and not done, in the order they were kept.
    static std::vector<Entry> Load(int64_t pid);
    /// Whether the file names `saveCount` at all, kept or done.
    static bool Names(int64_t pid, int64_t saveCount);

    /// Test seam: called after each append with "kept" or "done", so a test can end the process right there.
    static void SetAfterWrite(std::function<void(std::string_view write)> seam);
};
