// Bundle registry, lookup by name and kind, and loading bundle files from the bundle folder.
#include "core/resources/AssetBundleManager.h"

#include <future>
#include <system_error>

#include "engine/base/Log.h"

namespace {

// Keeps bundle records in two maps, static and dynamic, each holding one list per kind, and finds
// them by a linear search on the name. A record enters through AddAssetBundle, either directly or
// after one of the LocalConnect calls has opened its file, and leaves through Remove or OnDestroy.
// Names are compared exactly and records store them in lower case, so a lookup must bring a
// lower-cased name. Registration and removal work only in bundle mode, which SetUseBundles
// switches.
AssetBundleData* FindIn(const std::map<AssetBundleType, std::vector<std::shared_ptr<AssetBundleData>>>& lists,
                        std::string_view name, AssetBundleType type) {
    auto it = lists.find(type);
    if (it == lists.end()) return nullptr;
    for (const auto& d : it->second)
        if (d->AssetName == name) return d.get();
    return nullptr;
}

std::filesystem::path BundleFileOf(const AssetBundleData& data) {
    const std::filesystem::path& folder = AssetBundleManager::BundleFolder();
    // An empty path stands for "no bundle folder"; both LocalConnect calls test for it before they
    // touch the disk.
    if (folder.empty()) return {};
    return folder / data.GetAssetBundleName();
}
} // namespace

AssetBundleManager::AssetBundleManager(AssetBundleManagerDef definition) : _definition(std::move(definition)) {}

void AssetBundleManager::SetUseBundles(bool bundlesPack) {
    AssetBundleManager& bundles = Instance();
    // Setting the same mode again does not count as a change, so remembered lookups stay valid.
    if (bundles._useBundles != bundlesPack) ++bundles._changes;
    bundles._useBundles = bundlesPack;
}
// Asking must not make the registry: the loader asks on every load.
bool AssetBundleManager::UseBundles() { return !IsNull() && Instance()._useBundles; }
// The reference points into the registry, so it must not be kept beyond the registry's life.
const std::filesystem::path& AssetBundleManager::BundleFolder() { return Instance()._definition.bundleFolder; }

void AssetBundleManager::AddAssetBundle(std::shared_ptr<AssetBundleData> data) {
    if (!_useBundles || !data) return;
    // The map is chosen before the record is moved into its list, as the flag can no longer be
    // read through the pointer afterwards.
    auto& lists = data->IsStatic ? _staticAssetBundleDics : _dynamicAssetBundleDics;
    lists[data->Type].push_back(std::move(data));
    ++_changes;
}

AssetBundleData* AssetBundleManager::GetAssetBundle(std::string_view name, AssetBundleType type) const {
    // Static entries hide dynamic ones of the same name and kind. The pointer belongs to the
    // registry; Remove and OnDestroy can end its life.
    if (AssetBundleData* d = FindIn(_staticAssetBundleDics, name, type)) return d;
    return FindIn(_dynamicAssetBundleDics, name, type);
}

bool AssetBundleManager::ExistAssetBundle(std::string_view name, AssetBundleType type) const {
    return FindIn(_dynamicAssetBundleDics, ToLowerAscii(name), type) != nullptr;
}

void AssetBundleManager::Remove(std::string_view name, AssetBundleType type, bool isStatic) {
    if (!_useBundles) return;
    const std::string lower = ToLowerAscii(name);
    auto& lists = isStatic ? _staticAssetBundleDics : _dynamicAssetBundleDics;
    auto it = lists.find(type);
    if (it == lists.end()) return;
    for (auto d = it->second.begin(); d != it->second.end(); ++d) {
        if ((*d)->AssetName != lower) continue;
        // Unloaded explicitly because others may still share the record, so erasing the entry need
        // not destroy the bundle. A record without an opened bundle is just dropped.
        if ((*d)->AssetBundle) (*d)->AssetBundle->Unload();
        it->second.erase(d);
        ++_changes;
        // Erasing invalidates the iterator, so the loop has to end here. A duplicate further down
        // the list stays and is the one found next.
        return;
    }
}

std::string AssetBundleManager::GetAssetBundleNameFromPath(std::string_view path) {
    std::string key(path);
    // The memo is keyed by the path as given, so "UI/Main" and "ui/main" take two entries with the
    // same result.
    if (auto it = _assetBundleNames.find(key); it != _assetBundleNames.end()) return it->second;
    const size_t slash = path.rfind('/');
    // "UI/Atlas/Main" gives "main"; a path without a slash is used whole, and one ending in a
    // slash gives an empty name.
    std::string name = ToLowerAscii(slash == std::string_view::npos ? path : path.substr(slash + 1));
    _assetBundleNames.emplace(std::move(key), name);
    return name;
}

void AssetBundleManager::LocalConnect_NotCoroutine(const std::shared_ptr<AssetBundleData>& data) {
    if (!data) return;
    const std::filesystem::path file = BundleFileOf(*data);
    std::error_code ec;
    // The overload with an error code makes a failed file query count as a missing file instead of
    // throwing.
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return;
    std::string error;
    data->AssetBundle = engine::AssetBundle::Open(file, &error);
    if (!data->AssetBundle) {
        engine::Log::Error("Cannot open asset bundle " + error);
        return;
    }
    // Reached only with an opened bundle. Under DefaultPack the bundle stays open in the record,
    // but the registry does not take it.
    Instance().AddAssetBundle(data);
}

// The record is taken by value so that the routine shares its ownership across the waits, even if
// the caller lets go of it.
engine::Routine AssetBundleManager::LocalConnect(std::shared_ptr<AssetBundleData> data) {
    if (!data) co_return;
    const std::filesystem::path file = BundleFileOf(*data);
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) co_return;
    // The error text is shared between the routine and the worker, so the string the worker writes
    // to lives as long as either needs it.
    auto pending = std::make_shared<std::string>();
    // The async policy is required: a deferred task would never report ready to the poll below.
    // Dropping the routine during the wait blocks until the worker is done, because the future's
    // destructor waits for it.
    std::future<std::unique_ptr<engine::AssetBundle>> opening =
        std::async(std::launch::async, [file, pending] { return engine::AssetBundle::Open(file, pending.get()); });
    // A zero timeout only asks for the state, so each poll returns at once. The future lives in
    // the routine's frame, which makes the captured reference valid across the waits.
    co_await engine::WaitUntil([&opening] {
        return opening.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    // The record is changed here, back in the routine, and not by the worker. After get() the
    // worker has finished, so the error text can be read without a lock.
    data->AssetBundle = opening.get();
    if (!data->AssetBundle) {
        engine::Log::Error("Cannot open asset bundle " + *pending);
        co_return;
    }
    Instance().AddAssetBundle(data);
}

void AssetBundleManager::OnDestroy() {
    for (auto* lists : {&_staticAssetBundleDics, &_dynamicAssetBundleDics}) {
        for (auto& [type, entries] : *lists)
            for (auto& d : entries)
                if (d->AssetBundle) d->AssetBundle->Unload();
        lists->clear();
    }
    MonoSingleton<AssetBundleManager>::OnDestroy();
}
