// Atlas cache and late-binding requests.
#include "core/atlas/AtlasManager.h"

#include "core/resources/AssetBundleManager.h"
#include "core/resources/ResourceManager.h"
#include "engine/base/Log.h"

// Loads sprite atlases on demand and caches them under the enum's integer value. Direct lookups
// load a missing atlas on the spot and give null or nullopt when that fails. Late-binding requests
// from the engine arrive through the handler registered here and wait in a queue per atlas while a
// single LoadAtlas task fetches it. Both paths fill and read the same cache.
void AtlasManager::OnCreate() {
    _handlerId = engine::SpriteAtlasRequests::SetHandler(
        [ref = engine::Ref<AtlasManager>(this)](std::string_view name, engine::SpriteAtlasRequests::Callback callback) {
            if (ref) ref->OnRequestLateBindingAtlas(name, std::move(callback));
        });
}

void AtlasManager::OnDestroy() {
    MonoSingleton<AtlasManager>::OnDestroy();
    // A waiting LoadAtlas task goes on to use this object's maps when it resumes, so it must not
    // outlive the manager.
    StopAllRoutines();
    engine::SpriteAtlasRequests::RemoveHandler(_handlerId);
}

std::string AtlasManager::GetAtlasPath(SPRITE_ATLAS_TYPE atlas) {
    // The name serves as both folder and asset: prefix, name, separator, name.
    const std::string name(EnumToName(atlas));
    return std::string(_atlasPath) + name + std::string(_pathSeparator) + name;
}

std::optional<SPRITE_ATLAS_TYPE> AtlasManager::ParseAtlasName(std::string_view name) {
    for (const auto& entry : EnumTraits<SPRITE_ATLAS_TYPE>::Names)
        if (entry.Name == name) return entry.Value;
    return std::nullopt;
}

bool AtlasManager::IsCachedSpriteAtlas(SPRITE_ATLAS_TYPE atlas) const {
    return _nameMappingAtlas.contains(static_cast<int>(atlas));
}

bool AtlasManager::AddAtlas(SPRITE_ATLAS_TYPE atlas) {
    // Counts attempts, including those that fail. A failed load leaves the cache as it was; a
    // successful one replaces an existing entry.
    ++_loadCount;
    auto loaded =
        engine::SpriteAtlas::FromAsset(ResourceManager::Instance().Load(GetAtlasPath(atlas), AssetBundleType::Atlas));
    if (!loaded) return false;
    _nameMappingAtlas[static_cast<int>(atlas)] = std::move(*loaded);
    return true;
}

engine::SpriteAtlasPtr AtlasManager::GetSpriteAltas(SPRITE_ATLAS_TYPE atlas) {
    auto it = _nameMappingAtlas.find(static_cast<int>(atlas));
    if (it != _nameMappingAtlas.end()) return it->second;
    // A failure isn't remembered, so the next lookup tries the load again.
    if (!AddAtlas(atlas)) return nullptr;
    return _nameMappingAtlas[static_cast<int>(atlas)];
}

engine::SpriteAtlasPtr AtlasManager::GetSpriteAltas(std::string_view name) {
    const auto atlas = ParseAtlasName(name);
    return atlas ? GetSpriteAltas(*atlas) : nullptr;
}

std::optional<engine::AtlasSprite> AtlasManager::GetSprite(SPRITE_ATLAS_TYPE atlas, std::string_view spriteName) {
    if (atlas == SPRITE_ATLAS_TYPE::NONE || atlas == SPRITE_ATLAS_TYPE::MAX) return std::nullopt;
    engine::SpriteAtlasPtr found = GetSpriteAltas(atlas);
    if (!found) return std::nullopt;
    return found->GetSprite(spriteName);
}

void AtlasManager::OnRequestLateBindingAtlas(std::string_view atlasName, engine::SpriteAtlasRequests::Callback callback) {
    const auto atlas = ParseAtlasName(atlasName);
    if (!atlas) {
        engine::Log::Error("Sprite Atlas Enum Parsing Filed //" + std::string(atlasName));
        return;
    }
    const int key = static_cast<int>(*atlas);
    // A cached atlas answers at once only when no earlier request is still waiting, so answers keep request order.
    if (auto cached = _nameMappingAtlas.find(key);
        cached != _nameMappingAtlas.end() && !_requestAtalsCBList.contains(key)) {
        callback(cached->second);
        return;
    }
    _requestAtalsCBList[key].push_back(std::move(callback));
    if (!_requestAtlasCoroutine.contains(key)) {
        // Remember the task before it runs: a load that finishes at once removes its own entry.
        _requestAtlasCoroutine[key] = engine::RoutineHandle();
        engine::RoutineHandle handle = StartRoutine(LoadAtlas(*atlas));
        // An entry still present means the task is waiting, so the real handle replaces the
        // placeholder. Writing it after the task had finished would leave an entry that blocks
        // later loads.
        if (_requestAtlasCoroutine.contains(key)) _requestAtlasCoroutine[key] = handle;
    }
}

engine::Routine AtlasManager::LoadAtlas(SPRITE_ATLAS_TYPE atlas) {
    const int key = static_cast<int>(atlas);
    const std::string bundleName = AssetBundleManager::Instance().GetAssetBundleNameFromPath(GetAtlasPath(atlas));
    // With bundles in use, checks once per fixed step until the bundle is available; otherwise
    // loading starts at once.
    if (AssetBundleManager::UseBundles()) {
        while (!AssetBundleManager::Instance().GetAssetBundle(bundleName, AssetBundleType::Atlas))
            co_await engine::WaitFixedStep{};
    }
    AddAtlas(atlas);
    // Tests the cache rather than AddAtlas's result, so an atlas cached earlier by a direct lookup
    // still counts.
    engine::SpriteAtlasPtr loaded = IsCachedSpriteAtlas(atlas) ? _nameMappingAtlas[key] : nullptr;
    co_await engine::NextFrame{};
    if (loaded) {
        // The queue is moved out and erased before the callbacks run, so one that requests this
        // atlas again is answered from the cache instead of growing the list being walked.
        std::vector<engine::SpriteAtlasRequests::Callback> waiting = std::move(_requestAtalsCBList[key]);
        _requestAtalsCBList.erase(key);
        for (auto& callback : waiting) callback(loaded);
    }
    // Erased after a failed load too, so the next request can start a new task.
    _requestAtlasCoroutine.erase(key);
}
