// WriteBundleResources: a client's built-in resources as shipped (every content folder but the tables, which must
// come out of the downloaded bundles), with settings that fetch the bundles from a local server.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace test_support {

/// Writes them into `res`: the content folders linked, the settings pointing at http://127.0.0.1:`httpPort`/.
inline void WriteBundleResources(const std::filesystem::path& res, int httpPort) {
    namespace fs = std::filesystem;
    const fs::path content = fs::path(CLIENT_SOURCE_DIR) / "content";
    fs::create_directories(res / "ScriptableObject");
    for (const auto& entry : fs::directory_iterator(content)) {
        const std::string name = entry.path().filename().string();
        if (name == "tables" || name == "ScriptableObject") continue;
        fs::create_directory_symlink(entry.path(), res / name);
    }
    std::ifstream in(content / "ScriptableObject/SystemEnvironment.json");
    auto settings = nlohmann::json::parse(in);
    settings["AssetPackage"] = "BundlesPack";
    settings["CDNServerURL"] = "http://127.0.0.1:" + std::to_string(httpPort) + "/";
    std::ofstream(res / "ScriptableObject/SystemEnvironment.json") << settings.dump(2);
}

} // namespace test_support
