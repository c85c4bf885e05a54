// A private temporary data folder for a fuzz target, so nothing an input makes lands in the working tree.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"

namespace fuzz {

/// A fresh folder below the system's temporary folder, removed when the process ends normally.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "client_fuzz_XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) _path = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

/// Points the data folders (persistent, documents, temporary, preferences) of the running Application at one
/// temporary folder for the whole run; returns that folder. Call it after the Application exists.
inline const std::filesystem::path& UseTemporaryDataFolders() {
    static const TemporaryFolder folder;
    static const bool set = [] {
        if (folder.Path().empty()) std::abort();  // a target must never fall back to the working tree
        engine::DataFolders::SetBase(folder.Path());
        return true;
    }();
    (void)set;
    return folder.Path();
}

/// One Application for the whole run (the stores the code under test reaches live in it), quiet, with its data
/// folders in a temporary folder. Returns that folder.
inline const std::filesystem::path& UseTemporaryApplication() {
    static engine::testing::TestDriver* driver = [] {
        engine::Log::SetConsoleEnabled(false);
        return new engine::testing::TestDriver();
    }();
    (void)driver;
    return UseTemporaryDataFolders();
}

/// Writes `size` bytes as `file`, replacing it.
inline void WriteInput(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, out) != size) std::abort();
    std::fclose(out);
}

/// Empties a folder, so one input's files never meet the next's.
inline void Clear(const std::filesystem::path& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) std::filesystem::remove_all(entry.path(), ec);
}

} // namespace fuzz
