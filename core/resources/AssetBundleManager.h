// AssetBundleManager: the registry of loaded bundles (static and dynamic, by kind, in registration order).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/resources/AssetBundleData.h"
#include "core/singleton/MonoSingleton.h"
#include "engine/routine/Routine.h"

/// What the registry is created with.
struct AssetBundleManagerDef {
    /// The folder holding bundle files (the persistent data folder in the client); empty: no bundle files.
    std::filesystem::path bundleFolder;
};

class AssetBundleManager : public MonoSingleton<AssetBundleManager> {
public:
    /// Made by CreateInstance(definition) at start-up (a default definition has no bundle folder).
    explicit AssetBundleManager(AssetBundleManagerDef definition = {});

    /// Whether assets come from downloaded bundles (the environment's AssetPackage is BundlesPack). Set by the
    /// environment settings when they load; false (DefaultPack) until then, and while no registry exists.
    static void SetUseBundles(bool bundlesPack);
    static bool UseBundles();

    /// The bundle folder of the run's registry.
    static const std::filesystem::path& BundleFolder();

    /// Registers a bundle (duplicates allowed); nothing under DefaultPack.
    void AddAssetBundle(std::shared_ptr<AssetBundleData> data);
    /// The first static entry of `type` named exactly `name`, else the first dynamic one; null when none.
    AssetBundleData* GetAssetBundle(std::string_view name, AssetBundleType type) const;
    /// Whether the dynamic list of `type` holds `name` (lower-cased first); static bundles are not seen.
    bool ExistAssetBundle(std::string_view name, AssetBundleType type) const;
    /// Unloads (keeping loaded assets) and drops the first entry of that name; nothing under DefaultPack.
    void Remove(std::string_view name, AssetBundleType type, bool isStatic);
    /// Moves whenever a bundle is registered or dropped or the pack mode changes, so a remembered miss is looked
    /// up again.
    uint64_t Changes() const { return _changes; }
    /// The lower-cased last '/'-segment of `path`, memoised per path.
    std::string GetAssetBundleNameFromPath(std::string_view path);

    /// Opens the bundle file BundleFolder()/data.GetAssetBundleName() at once and registers `data`; nothing
    /// when the file is missing, and an unreadable file leaves `data` unloaded (logged).
    static void LocalConnect_NotCoroutine(const std::shared_ptr<AssetBundleData>& data);
    /// The same over several frames: the file is opened on a worker thread while the routine waits.
    static engine::Routine LocalConnect(std::shared_ptr<AssetBundleData> data);

protected:
    /// Unloads every bundle, static first, and empties both maps.
    void OnDestroy() override;

private:
    using BundleLists = std::map<AssetBundleType, std::vector<std::shared_ptr<AssetBundleData>>>;
    AssetBundleManagerDef _definition;
    bool _useBundles = false;
    uint64_t _changes = 0;
    BundleLists _staticAssetBundleDics;
    BundleLists _dynamicAssetBundleDics;
    std::unordered_map<std::string, std::string> _assetBundleNames;
};
