// TempDataFolder: a folder of a test's own, made the data folders' base while it lives.
#pragma once

#include <filesystem>
#include <string_view>

namespace engine::testing {

/// Makes a new folder under the system's temporary folder (its name starts with `prefix`, the rest unique per
/// process and call) and sets the data folders' base to it, or to its `dataSubfolder` when one is named. The
/// destructor restores the previous base and removes the folder with its contents. Throws when no folder can
/// be made.
class TempDataFolder {
public:
    explicit TempDataFolder(std::string_view prefix, std::string_view dataSubfolder = {});
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    /// The folder made (not its data subfolder).
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
    std::filesystem::path _previousBase;
};

} // namespace engine::testing
