// Documents folder by platform.
#include "core/save/DevicePathUtil.h"

#include <filesystem>

#include "engine/storage/DataFolders.h"

namespace {
// Cuts the text at the last '/' without touching the disk: "/data/app/files" gives "/data/app",
// "/files" and a name without a slash both give the empty text, and a trailing slash loses only
// itself ("a/b/" gives "a/b").
std::string Parent(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? std::string_view() : path.substr(0, slash));
}
} // namespace

std::string DevicePathUtil::PathForDocuments(Platform platform, std::string_view persistentFolder,
                                             std::string_view dataFolder) {
    switch (platform) {
    case Platform::IPhone: return std::string(persistentFolder);
    case Platform::Android: return Parent(persistentFolder);
    case Platform::Other: break;
    }
    // Stands after the switch so that a value outside the enumerators also gets a folder;
    // persistentFolder plays no part here.
    return Parent(dataFolder);
}

std::string DevicePathUtil::PathForDocuments() {
    // On the desktop the application's data folder is the data base; its parent holds the override file.
    return PathForDocuments(Platform::Other, engine::DataFolders::Persistent().generic_string(),
                            engine::DataFolders::Base().generic_string());
}

std::string DevicePathUtil::PathForDocumentsFile(Platform platform, std::string_view persistentFolder,
                                                 std::string_view dataFolder, std::string_view fileName) {
    // An empty folder leaves the bare file name, relative to the working directory, while an
    // absolute fileName replaces the folder altogether.
    return (std::filesystem::path(PathForDocuments(platform, persistentFolder, dataFolder)) / fileName).generic_string();
}

std::string DevicePathUtil::PathForDocumentsFile(std::string_view fileName) {
    return (std::filesystem::path(PathForDocuments()) / fileName).generic_string();
}
