// Asset loading: bundle lookups by kind and name, the path cache and the built-in resources folder.
#include "core/resources/ResourceManager.h"

#include "core/resources/AssetBundleManager.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/assets/FolderWatch.h"

namespace {

// Finds an asset by trying its sources in turn: the bundle registry when bundle mode is on, then
// the path cache, then the built-in folder. Load takes the bundle's name from the path, while
// LoadByOnBundle and LoadTable look inside one named bundle for the asset the path names. The
// cache is filled only through Cached and LoadAndCached, and its changes, together with bundle
// changes and folder notices, make up the generation number that tells callers to look again.
bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

/// The extension cut off an asset name for a lookup by name; empty when the type has none.
std::string_view CutExtension(AssetBundleType type, std::string_view name) {
    switch (type) {
    case AssetBundleType::Prefab: return engine::AssetExtension::Template;
    case AssetBundleType::Atlas: return engine::AssetExtension::Atlas;
    // A name that holds ".mp3" anywhere is treated as mp3; every other audio name is cut at
    // ".wav".
    case AssetBundleType::Audio: return Contains(name, ".mp3") ? ".mp3" : ".wav";
    case AssetBundleType::Texture:
    case AssetBundleType::Sprite: return ".png";
    case AssetBundleType::XML: return ".xml";
    case AssetBundleType::ScriptableObject: return engine::AssetExtension::DataAsset;
    // Text and Scene fall here, so RemoveBundleType gives an empty string for them.
    default: return {};
    }
}

// Used for loads from the built-in folder. XML and ScriptableObject share the data-asset kind, and
// Max or an unlisted value becomes Unknown.
engine::AssetKind KindFor(AssetBundleType type) {
    switch (type) {
    case AssetBundleType::Sprite: return engine::AssetKind::Sprite;
    case AssetBundleType::Texture: return engine::AssetKind::Texture;
    case AssetBundleType::ScriptableObject:
    case AssetBundleType::XML: return engine::AssetKind::DataAsset;
    case AssetBundleType::Prefab: return engine::AssetKind::Template;
    case AssetBundleType::Atlas: return engine::AssetKind::Atlas;
    case AssetBundleType::Audio: return engine::AssetKind::AudioClip;
    case AssetBundleType::Text: return engine::AssetKind::Text;
    case AssetBundleType::Scene: return engine::AssetKind::Scene;
    default: return engine::AssetKind::Unknown;
    }
}

/// The bundle entry for `bundleName` and `type`: a registered one, else the dynamic bundle file loaded now.
AssetBundleData* BundleFor(std::string_view bundleName, AssetBundleType type) {
    AssetBundleManager& bundles = AssetBundleManager::Instance();
    // The registry is asked first, so a file is opened only when no entry exists yet.
    if (AssetBundleData* data = bundles.GetAssetBundle(bundleName, type)) return data;
    // Made without a bundle and marked as dynamic, so its file name carries flag 1: "main" as
    // Atlas looks for "main.1.1." plus the bundle extension.
    auto fresh = std::make_shared<AssetBundleData>(nullptr, bundleName, type, false);
    AssetBundleManager::LocalConnect_NotCoroutine(fresh);
    // Registered entries are owned by the manager; an unregistered one is only good for this lookup.
    return fresh->AssetBundle ? bundles.GetAssetBundle(fresh->AssetName, type) : nullptr;
}

// Keeps the letter case, unlike GetAssetBundleNameFromPath: "a/b/Icon.png" gives "Icon.png".
std::string LastSegment(std::string_view name) {
    const size_t slash = name.rfind('/');
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}
} // namespace

ResourceManager::ResourceManager(ResourceManagerDef definition)
    : _definition(std::move(definition)), _watch(std::make_unique<engine::FolderWatch>()) {}

// Defined in this file because destroying the unique_ptr needs the full FolderWatch type.
ResourceManager::~ResourceManager() = default;

uint64_t ResourceManager::AssetGeneration() {
    uint64_t notices = 0;
    if (_noticeHolds == 0) {
        notices = _watch->Generation();
    } else {
        // The first query under a hold fixes the number of notices, and later ones reuse it. File
        // changes then do not move the generation, while cache and bundle changes still do.
        if (!_heldNotices) _heldNotices = _watch->Generation();
        notices = *_heldNotices;
    }
    // The counters are summed, so a step in one of them moves the result: 2 cache changes, 3
    // notices and 4 bundle changes give 9, and one more cached asset gives 10.
    uint64_t generation = _cacheChanges + notices;
    // Asked only when a registry exists, so that reading the generation does not create one.
    if (!AssetBundleManager::IsNull()) generation += AssetBundleManager::Instance().Changes();
    return generation;
}

// The manager is remembered, so the release goes to the same one that was held. Without a manager
// both ends do nothing. The hold must not outlive the manager.
ResourceManager::FolderNoticeHold::FolderNoticeHold() : _held(IsNull() ? nullptr : &Instance()) {
    if (_held) _held->HoldFolderNotices();
}

ResourceManager::FolderNoticeHold::~FolderNoticeHold() {
    if (_held) _held->ReleaseFolderNotices();
}

void ResourceManager::WatchForAssets(std::string_view path) {
    // An unsafe path never loads, so there is nothing it could find later.
    if (engine::BuiltInResources::IsSafeRelativePath(path)) {
        std::string mapped(path);
        // The same alias that FromBuiltIn gives to the loader is applied here by hand, so that the
        // folder watched is the one the table would be read from.
        if (mapped.starts_with(TableFolderAlias))
            mapped = std::string(TableFolder) + mapped.substr(TableFolderAlias.size());
        const size_t slash = mapped.rfind('/');
        // The folder is watched, not the file, so a file that does not exist yet can be noticed.
        // "a/b/c" watches a/b under the root; a bare name watches the root itself.
        _watch->Watch(slash == std::string::npos ? _definition.builtInRoot
                                                 : _definition.builtInRoot / mapped.substr(0, slash));
    }
    // A missing bundle may also turn up as a file in the bundle folder, which BundleFor would open
    // on the next lookup.
    if (AssetBundleManager::UseBundles() && !AssetBundleManager::BundleFolder().empty())
        _watch->Watch(AssetBundleManager::BundleFolder());
}

std::filesystem::path ResourceManager::BuiltInRoot() { return Instance()._definition.builtInRoot; }

std::string ResourceManager::RemoveBundleType(std::string_view name, AssetBundleType assetType) {
    const std::string_view cut = CutExtension(assetType, name);
    // An empty result means that the name does not carry the kind's extension, so it matches no
    // asset name in FromBundle.
    if (cut.empty() || !Contains(name, cut)) return {};
    std::string out;
    size_t start = 0;
    // Every occurrence is cut, not just the last: "a.png.png" becomes "a", and "a.png.bak" becomes
    // "a.bak".
    for (size_t at = name.find(cut); at != std::string_view::npos; at = name.find(cut, start)) {
        out.append(name.substr(start, at - start));
        start = at + cut.size();
    }
    out.append(name.substr(start));
    return out;
}

// Tests whether the extension occurs anywhere in the name, not whether the name ends with it. Max
// and unlisted values match nothing.
bool ResourceManager::IsMatchedAssetType(AssetBundleType assetType, std::string_view name) {
    switch (assetType) {
    // A world template is an object template or, for skeletal objects, a skeleton file.
    case AssetBundleType::Prefab:
        return Contains(name, engine::AssetExtension::Template) || Contains(name, engine::AssetExtension::Skeleton);
    case AssetBundleType::Atlas: return Contains(name, engine::AssetExtension::Atlas);
    case AssetBundleType::Audio: return Contains(name, ".mp3") || Contains(name, ".wav");
    case AssetBundleType::Texture:
    case AssetBundleType::Sprite: return Contains(name, ".png");
    case AssetBundleType::XML: return Contains(name, ".xml");
    case AssetBundleType::Text: return Contains(name, ".txt");
    case AssetBundleType::ScriptableObject: return Contains(name, engine::AssetExtension::DataAsset);
    case AssetBundleType::Scene: return Contains(name, engine::AssetExtension::Scene);
    default: return false;
    }
}

engine::AssetPtr ResourceManager::FromBuiltIn(std::string_view path, AssetBundleType assetType) const {
    // A loader is made for each call, so the read shares no loader state between calls; LoadTable
    // relies on this to read after it has let go of its lock.
    engine::BuiltInResources resources(_definition.builtInRoot);
    resources.AddAlias(std::string(TableFolderAlias), std::string(TableFolder));
    return resources.Load(path, KindFor(assetType));
}

engine::AssetPtr ResourceManager::LoadTable(std::string_view path) {
    {
        // LoadByOnBundle's lookups, without its last step: the file read needs no turn.
        const std::lock_guard lock(_tableLookup);
        // These lookups can write shared state: the name memo and, when a bundle file is opened,
        // the registry. That is why table loads take turns here.
        if (AssetBundleManager::UseBundles()) {
            if (engine::AssetPtr found = FromBundle(path, TableBundleName, AssetBundleType::ScriptableObject))
                return found;
        }
        if (engine::AssetPtr cached = CachedAsset(path)) return cached;
    }
    // Outside the lock's block, so a slow file read does not hold up other table loads.
    return FromBuiltIn(path, AssetBundleType::ScriptableObject);
}

std::function<engine::AssetPtr(std::string_view path)> ResourceManager::TableSource() {
    // Captures nothing and asks for the manager on each call, so the function holds no pointer to
    // a particular one.
    return [](std::string_view path) { return Instance().LoadTable(path); };
}

engine::AssetPtr ResourceManager::LoadBuiltIn(std::string_view path, AssetBundleType assetType) const {
    // Skips both the bundles and the cache, and does not store what it loads.
    return FromBuiltIn(path, assetType);
}

engine::AssetPtr ResourceManager::Load(std::string_view path, AssetBundleType assetType) {
    // This name is served from the cache alone: null until something has stored it with Cached,
    // and no bundle or file is tried.
    if (path == SettingsAssetName) return CachedAsset(path);
    if (AssetBundleManager::UseBundles()) {
        const std::string bundleName = AssetBundleManager::Instance().GetAssetBundleNameFromPath(path);
        if (AssetBundleData* data = BundleFor(bundleName, assetType); data && data->AssetBundle && data->AssetBundle->IsLoaded()) {
            // The first asset of the right kind is taken whatever its own name, so this suits
            // bundles with one asset per kind. Its result is returned even when null, without
            // falling back to the cache.
            for (const std::string& name : data->AssetBundle->GetAllAssetNames())
                if (IsMatchedAssetType(assetType, name)) return data->AssetBundle->LoadAsset(name);
        }
    }
    if (engine::AssetPtr cached = CachedAsset(path)) return cached;
    return FromBuiltIn(path, assetType);
}

engine::AssetPtr ResourceManager::FromBundle(std::string_view path, std::string_view oneKey,
                                             AssetBundleType assetType) {
    const std::string assetName = AssetBundleManager::Instance().GetAssetBundleNameFromPath(path);
    if (AssetBundleData* data = BundleFor(oneKey, assetType); data && data->AssetBundle && data->AssetBundle->IsLoaded()) {
        for (const std::string& name : data->AssetBundle->GetAllAssetNames()) {
            // The path's last segment is already in lower case and the asset's is compared as it
            // stands, so names inside the bundle have to be lower case to match. For "UI/Icon" as
            // Sprite, "x/icon.png" is cut to "icon" and matches.
            if (RemoveBundleType(LastSegment(name), assetType) == assetName && IsMatchedAssetType(assetType, name))
                return data->AssetBundle->LoadAsset(name);
        }
    }
    return nullptr;
}

engine::AssetPtr ResourceManager::LoadByOnBundle(std::string_view path, std::string_view oneKey,
                                                 AssetBundleType assetType) {
    if (AssetBundleManager::UseBundles()) {
        // A null from the bundle, whether not found or failed to load, goes on to the cache and
        // then to the built-in folder.
        if (engine::AssetPtr found = FromBundle(path, oneKey, assetType)) return found;
    }
    if (engine::AssetPtr cached = CachedAsset(path)) return cached;
    return FromBuiltIn(path, assetType);
}

engine::AssetPtr ResourceManager::LoadAndCached(std::string_view path, AssetBundleType assetType) {
    // The cache comes first here, so once a path is cached, even a newly registered bundle is not
    // asked for it until Remove is called.
    if (engine::AssetPtr cached = CachedAsset(path)) return cached;
    engine::AssetPtr loaded = Load(path, assetType);
    // A failed load is not remembered, as Cached ignores null, so the next call tries again.
    Cached(path, loaded);
    return loaded;
}

void ResourceManager::Cached(std::string_view path, engine::AssetPtr asset) {
    if (!asset) return;
    // The first asset stored for a path stays; storing another changes nothing and leaves the
    // counter alone. To replace one, call Remove first.
    if (_resources.try_emplace(std::string(path), std::move(asset)).second) ++_cacheChanges;
}

void ResourceManager::Remove(std::string_view path) {
    // Counts only when an entry was really dropped, so removing an unknown path does not set off
    // new lookups.
    if (_resources.erase(std::string(path)) > 0) ++_cacheChanges;
}

engine::AssetPtr ResourceManager::CachedAsset(std::string_view path) const {
    // The key is the path exactly as given, without lower-casing or alias mapping, so two
    // spellings of one path are separate entries.
    auto it = _resources.find(std::string(path));
    return it == _resources.end() ? nullptr : it->second;
}
