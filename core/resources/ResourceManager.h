// ResourceManager: the one asset loader — downloaded bundles first when the game runs from bundles, then its
// path cache, then the built-in resources folder.
#pragma once

#include <filesystem>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/resources/AssetBundleType.h"
#include "core/singleton/MonoSingleton.h"
#include "engine/assets/Asset.h"

namespace engine {
class FolderWatch;
}

/// What the loader is created with.
struct ResourceManagerDef {
    /// The built-in resources folder (the client's `--resources DIR`, tests' fixture folders).
    std::filesystem::path builtInRoot = "content";
};

/// Built-in resources layout (the folder of the definition, `content/` of the source tree in the client):
/// paths are folders below the root and a file name without extension. "TableScriptableObject/<Name>" is
/// mapped onto "tables/<Name>.xml", so the table XML files are used where they are authored. The settings
/// asset lives at "ScriptableObject/SystemEnvironment" (ScriptableObject/SystemEnvironment.json); a scene
/// manager loads it with LoadBuiltIn and registers it with Cached under "SystemEnvironment".
class ResourceManager : public MonoSingleton<ResourceManager> {
public:
    /// Name of the environment settings asset; Load of this path answers only from the path cache.
    static constexpr std::string_view SettingsAssetName = "SystemEnvironment";
    /// Where the settings asset is found among the built-in resources.
    static constexpr std::string_view SettingsAssetPath = "ScriptableObject/SystemEnvironment";
    /// Virtual folder of the table assets and the real folder below the root that holds them.
    static constexpr std::string_view TableFolderAlias = "TableScriptableObject/";
    static constexpr std::string_view TableFolder = "tables/";
    /// The one shared bundle that holds every table asset under BundlesPack.
    static constexpr std::string_view TableBundleName = "tablescriptableobject";

    /// Made by CreateInstance(definition) at start-up (a default definition reads "content" below the working
    /// directory).
    explicit ResourceManager(ResourceManagerDef definition = {});
    ~ResourceManager() override;

    /// Moves whenever an asset that was not found could be found now: a cache entry added or dropped, a bundle
    /// registered or dropped, a file created, written or removed in a folder watched through WatchForAssets. A
    /// caller that remembers misses keeps them while this stays the same. Cheap: no file is looked at.
    uint64_t AssetGeneration();
    /// For its scope (holds nest), the watched folders' notices are read at most once, by the first
    /// AssetGeneration of the hold: a world tick asks about the same misses many times and writes no file itself,
    /// so what another thread writes meanwhile is seen once the hold ends instead of costing a system call per
    /// question. Cache entries and bundles still move the generation at once. Nothing when no ResourceManager exists.
    class FolderNoticeHold {
    public:
        FolderNoticeHold();
        ~FolderNoticeHold();
        FolderNoticeHold(const FolderNoticeHold&) = delete;
        FolderNoticeHold& operator=(const FolderNoticeHold&) = delete;

    private:
        ResourceManager* _held = nullptr;
    };
    /// Watches where `path` would be found (its built-in folder, and the bundle folder under BundlesPack), so that a
    /// file appearing there moves AssetGeneration. Call it before the lookup whose miss is to be remembered.
    void WatchForAssets(std::string_view path);

    /// The built-in resources folder of the run's loader.
    static std::filesystem::path BuiltInRoot();

    /// An asset by path: the settings name from the cache only; under BundlesPack the first asset of the
    /// matching kind in the bundle named by the path's last segment; else the cache, else the built-in
    /// resources. Null when found nowhere.
    engine::AssetPtr Load(std::string_view path, AssetBundleType assetType);
    /// An asset by the path's last segment out of the one shared bundle `oneKey` (BundlesPack), else the
    /// cache, else the built-in resources. Null when found nowhere.
    engine::AssetPtr LoadByOnBundle(std::string_view path, std::string_view oneKey, AssetBundleType assetType);
    /// The cache's entry, or Load and cache the result.
    engine::AssetPtr LoadAndCached(std::string_view path, AssetBundleType assetType);
    /// A table asset by its path ("TableScriptableObject/<Name>"): out of the shared table bundle, else the cache,
    /// else the built-in resources. Null when found nowhere. May be called from several threads at once while the
    /// main thread waits for them (the table registry's load): the bundle and cache lookups take turns, the
    /// files are read side by side.
    engine::AssetPtr LoadTable(std::string_view path);
    /// LoadTable of the run's loader, as the source the table registry is created with.
    static std::function<engine::AssetPtr(std::string_view path)> TableSource();
    /// Loads straight from the built-in resources, bypassing bundles and cache.
    engine::AssetPtr LoadBuiltIn(std::string_view path, AssetBundleType assetType) const;

    /// Adds `asset` under `path` unless it is null or the path is already cached (the old entry stays).
    void Cached(std::string_view path, engine::AssetPtr asset);
    /// Drops the cache entry of `path`.
    void Remove(std::string_view path);
    /// The cache entry of `path`, or null.
    engine::AssetPtr CachedAsset(std::string_view path) const;

    /// `name` with every occurrence of the type's lookup extension removed; "" when it has none or lacks it.
    static std::string RemoveBundleType(std::string_view name, AssetBundleType assetType);
    /// True when `name` contains the extension by which the type's assets are recognised.
    static bool IsMatchedAssetType(AssetBundleType assetType, std::string_view name);

private:
    engine::AssetPtr FromBuiltIn(std::string_view path, AssetBundleType assetType) const;
    /// The asset of `path` in bundle `oneKey` when bundles are used and it holds one, else null.
    engine::AssetPtr FromBundle(std::string_view path, std::string_view oneKey, AssetBundleType assetType);
    void HoldFolderNotices() { ++_noticeHolds; }
    void ReleaseFolderNotices() {
        if (_noticeHolds > 0 && --_noticeHolds == 0) _heldNotices.reset();
    }

    ResourceManagerDef _definition;
    std::unordered_map<std::string, engine::AssetPtr> _resources;
    /// Held by LoadTable around its bundle and cache lookups.
    std::mutex _tableLookup;
    std::unique_ptr<engine::FolderWatch> _watch;
    uint64_t _cacheChanges = 0;
    int _noticeHolds = 0;
    /// The watch's generation read during the current hold.
    std::optional<uint64_t> _heldNotices;
};
