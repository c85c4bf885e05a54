// ZipUtil and ZipHandler: the first-install archive unpacked flat into a folder, one bounded chunk per step.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/routine/Routine.h"

/// Where an extraction reads and writes, and how far it got.
struct ZipContext {
    std::string ZipPath;
    std::string TargetPath;
    float Progress = 0;
    bool IsDone = false;
};

/// Unpacks one archive. Entries are outside input: only plain bundle file names and the manifest are written
/// (flat, into TargetPath); rooted, "..", folder and separator-bearing names are skipped with a log line.
/// The archive is refused as a whole past MaxEntries entries or MaxTotalBytes declared bytes.
class ZipHandler {
public:
    static constexpr size_t MaxEntries = 10000;
    static constexpr uint64_t MaxTotalBytes = uint64_t{4} << 30;

    ZipHandler();
    ~ZipHandler();
    ZipHandler(ZipHandler&&) noexcept;
    ZipHandler& operator=(ZipHandler&&) noexcept;

    ZipContext context;

    /// One step: writes at most `bufferSize` bytes of the current entry. Returns true while there is more
    /// to do; false once done (context.IsDone) or failed (Failure()).
    bool Step(size_t bufferSize);
    /// Runs the steps, one per frame, to the end.
    engine::Routine ExtractZipFile(size_t bufferSize);
    /// Why the extraction failed; no value while it has not.
    const std::optional<std::string>& Failure() const { return _failure; }
    /// Names written so far.
    size_t WrittenCount() const { return _written; }

private:
    struct State;
    void Fail(std::string why);
    std::unique_ptr<State> _state;
    std::optional<std::string> _failure;
    size_t _written = 0;
};

/// Static.
class ZipUtil {
public:
    ZipUtil() = delete;
    static ZipHandler SetZipHandler(std::string zipFile, std::string toFolder);
    /// Writes `toFile`, a zip of every file below `folder` (names relative to it, '/' separated); false on error.
    static bool CompressTo(const std::filesystem::path& folder, const std::filesystem::path& toFile);
};
