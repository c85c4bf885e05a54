// AssetBundle: our bundle container, a zip archive whose "bundle.index" entry lists its assets in order.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"

struct zip;

namespace engine {

/// A bundle opened from a file. The index (one asset name per line) fixes the order in which its assets
/// are listed; names are entry names of the zip (e.g. "tablescriptableobject/item.xml"). Bundles are
/// outside input: a missing or unreadable index, or an index naming an entry the zip lacks, fails the open.
class AssetBundle {
public:
    static constexpr std::string_view IndexEntryName = "bundle.index";
    /// Largest asset the reader will inflate; a bigger entry is refused rather than exhausting memory.
    static constexpr uint64_t MaxAssetBytes = 512ull * 1024 * 1024;

    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    /// Opens `file`; null with `error` set when it is not a readable bundle.
    static std::unique_ptr<AssetBundle> Open(const std::filesystem::path& file, std::string* error = nullptr);

    /// Asset names in index order.
    const std::vector<std::string>& GetAllAssetNames() const { return _names; }
    /// Loads one listed asset; null (and a log line) when it is not listed or cannot be read.
    AssetPtr LoadAsset(std::string_view name) const;
    /// Closes the archive. Assets already loaded stay valid (they own their bytes).
    void Unload();
    bool IsLoaded() const { return _archive != nullptr; }
    const std::filesystem::path& File() const { return _file; }

private:
    AssetBundle() = default;
    bool ReadEntry(std::string_view name, std::string& out, std::string* error) const;

    ::zip* _archive = nullptr;
    std::filesystem::path _file;
    std::vector<std::string> _names;
};

/// Builds a bundle file: assets in the order added, the index written first.
class AssetBundleWriter {
public:
    /// Adds an asset; `name` must be a plain relative entry name (see BuiltInResources::IsSafeRelativePath).
    bool Add(std::string name, std::string bytes);
    /// Writes the bundle to `file` (replacing it); false with `error` set on failure.
    bool Write(const std::filesystem::path& file, std::string* error = nullptr) const;
    size_t Count() const { return _entries.size(); }

private:
    std::vector<std::pair<std::string, std::string>> _entries;
};

} // namespace engine
