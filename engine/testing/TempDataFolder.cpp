// TempDataFolder: mkdtemp under the temporary folder, and the data folders' base switched and restored.
#include "engine/testing/TempDataFolder.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/storage/DataFolders.h"

namespace engine::testing {

// Constructor and destructor bracket a test: one redirects the data folders' base into a fresh
// folder, the other puts the old base back and deletes the folder.
TempDataFolder::TempDataFolder(std::string_view prefix, std::string_view dataSubfolder)
    : _previousBase(DataFolders::Base()) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "_XXXXXX")).string();
    // mkdtemp fills in the trailing X's in place.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder " + pattern);
    _path = pattern;
    DataFolders::SetBase(dataSubfolder.empty() ? _path : _path / dataSubfolder);
}

TempDataFolder::~TempDataFolder() {
    DataFolders::SetBase(_previousBase);
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

} // namespace engine::testing
