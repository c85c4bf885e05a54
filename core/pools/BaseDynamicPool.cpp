// BaseDynamicPool: attaching the spawn pool, taking copies back, the preload routines and template loading.
#include "core/pools/BaseDynamicPool.h"

#include <memory>

#include "core/pools/SkeletonTemplate.h"
#include "core/resources/AssetBundleData.h"
#include "core/resources/AssetBundleManager.h"
#include "core/resources/ResourceManager.h"
#include "engine/anim/SkeletonData.h"
#include "engine/assets/Asset.h"
#include "engine/base/Log.h"
#include "engine/pool/SpawnPool.h"
#include "engine/pool/SpawnTemplate.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/templates/WindowTemplate.h"

namespace {

// Turns assets into spawn templates, fills template maps with them and ties one spawn pool to the
// component. The preload routines open a missing bundle first, then go through LoadTemplate or
// LoadTemplateByOneBundle to ParseTemplate, which gives null for an asset it can't use.
// StartAttach must have created the pool before copies can be taken back, since both DespawnPrefab
// forms and OnDestroy do nothing without it.
engine::SpawnTemplatePtr ParseTemplate(const engine::AssetPtr& asset) {
    if (asset && asset->Kind() == engine::AssetKind::Skeleton) {
        // A world template made only of a skeleton (characters, projectiles, effects).
        auto data = engine::SkeletonData::FromAsset(asset);
        if (!data) {
            engine::Log::Error("pool template: " + data.Error());
            return nullptr;
        }
        return SkeletonSpawnTemplate(asset->Name(), data.Value());
    }
    // A null asset also ends up here, because the skeleton check above lets it through. A missing
    // asset or one of another kind gives null without a log line; only a failed parse is logged.
    if (!asset || asset->Kind() != engine::AssetKind::Template) return nullptr;
    engine::TemplateParseResult parsed = engine::ParseWindowTemplate(asset->Bytes(), asset->Origin());
    if (!parsed) {
        engine::Log::Error("pool template: " + parsed.error);
        return nullptr;
    }
    return engine::SpawnTemplate::FromTemplate(parsed.value);
}

// True only when bundles are in use and this name and type are not registered yet. Without bundles
// the manager instance is not asked at all, and the preloads go straight to loading.
bool NeedsBundleFile(const std::string& name, AssetBundleType type) {
    return AssetBundleManager::UseBundles() && !AssetBundleManager::Instance().ExistAssetBundle(name, type);
}

std::shared_ptr<AssetBundleData> DynamicBundle(const std::string& name, AssetBundleType type) {
    return std::make_shared<AssetBundleData>(nullptr, name, type, false);
}

} // namespace

engine::SpawnTemplatePtr BaseDynamicPool::LoadTemplate(const std::string& path, AssetBundleType type) {
    return ParseTemplate(ResourceManager::Instance().Load(path, type));
}

engine::SpawnTemplatePtr BaseDynamicPool::LoadTemplateByOneBundle(const std::string& path, const std::string& key) {
    return ParseTemplate(ResourceManager::Instance().LoadByOnBundle(path, key, AssetBundleType::Prefab));
}

engine::Routine BaseDynamicPool::SetMemoryDynamicPool() { co_await engine::NextFrame{}; }

// The name is taken by value so the coroutine keeps its own copy, whatever happens to the caller's
// string.
engine::Routine BaseDynamicPool::StartAttach(std::string name) {
    // Set before the checks, so poolName holds the requested name even when no pool gets attached.
    poolName = name;
    if (name.empty() || engine::SpawnPool::Exists(name)) co_return;
    engine::SpawnPool* pool = engine::SpawnPool::Create(name);
    if (!pool) co_return;
    spawnPool = pool;
    engine::SceneObject& object = pool->Owner();
    object.SetParent(&Owner(), false);
    engine::Transform& t = object.GetTransform();
    // Local values count relative to the parent, so they are reset after SetParent: the pool then
    // sits at this object's origin, unrotated and at scale 1.
    t.SetLocalScale({1, 1, 1});
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalEulerAngles({0, 0, 0});
    co_return;
}

engine::Transform* BaseDynamicPool::SpawnMemoryDynamicPool(const std::string&, engine::Vector3) { return nullptr; }

engine::Transform* BaseDynamicPool::SpawnMemoryDynamicPool(const std::string&, engine::Transform*) { return nullptr; }

void BaseDynamicPool::DespawnPrefab(engine::Transform* target) {
    engine::SpawnPool* pool = spawnPool.Get();
    // The order matters: target is dereferenced only once it is known not to be null. A copy that
    // is already back is no longer spawned, so a second return ends here.
    if (!pool || !target || !pool->IsSpawned(&target->Owner())) return;
    engine::SceneObject& object = target->Owner();
    // Done before the copy is handed back, and skipped when it already hangs under the pool.
    if (object.Parent() != &pool->Owner()) object.SetParent(&pool->Owner(), false);
    pool->Despawn(&object);
}

void BaseDynamicPool::DespawnPrefab(engine::Transform* target, engine::Transform* parent) {
    engine::SpawnPool* pool = spawnPool.Get();
    if (!pool || !target || !pool->IsSpawned(&target->Owner())) return;
    // Here the move is left to Despawn, which gets the new parent as an argument; a null parent is
    // passed on as null.
    pool->Despawn(&target->Owner(), parent ? &parent->Owner() : nullptr);
}

engine::Transform* BaseDynamicPool::GetSpawnPoolTrans() const {
    engine::SpawnPool* pool = spawnPool.Get();
    return pool ? &pool->GetTransform() : nullptr;
}

void BaseDynamicPool::OnDestroy() {
    engine::SpawnPool* pool = spawnPool.Get();
    if (!pool) return;
    // Despawning takes entries off the spawned list, so the walk runs from the end and the lower
    // indexes stay valid. With 3 copies i is 2, 1, 0; with none the test fails at once, before the
    // unsigned index is used.
    for (size_t i = pool->SpawnedCount(); i-- > 0;) {
        engine::SceneObject* instance = pool->Spawned(i);
        // Teardown may already be taking the copies away; those are left to it.
        if (!instance || instance->DestroyQueued()) break;
        pool->Despawn(instance);
    }
}

// Path and names are moved into the routine, but the map is held by reference across its waits, so
// the map must outlive the routine.
engine::Routine BaseDynamicPool::AddMemoryDynamicPool(std::string path, std::vector<std::string> names,
                                                      DynamicPoolTemplates& map, bool dynamicLoad) {
    return AddPrefabTemplates(std::move(path), std::move(names), map, dynamicLoad, true);
}

engine::Routine BaseDynamicPool::AddWorldUIMemoryDynamicPool(std::string path, std::vector<std::string> names,
                                                             DynamicPoolTemplates& map, bool dynamicLoad) {
    return AddPrefabTemplates(std::move(path), std::move(names), map, dynamicLoad, false);
}

engine::Routine BaseDynamicPool::AddPrefabTemplates(std::string path, std::vector<std::string> names,
                                                    DynamicPoolTemplates& map, bool dynamicLoad, bool ownFolder) {
    for (const std::string& name : names) {
        // Tested before the bundle is looked at, so a loaded name costs nothing more. A name
        // listed twice is skipped the second time once its template is in the map.
        if (map.contains(name)) continue;
        if (NeedsBundleFile(name, AssetBundleType::Prefab))
            co_await AssetBundleManager::LocalConnect(DynamicBundle(name, AssetBundleType::Prefab));
        // With dynamicLoad only the bundle is made ready. The map stays without the name, and the
        // template has to be loaded later by whoever needs it.
        if (dynamicLoad) continue;
        // For path "Prefab/Tile/" and name "Rock" this is "Prefab/Tile/Rock/Rock" with ownFolder
        // and "Prefab/Tile/Rock" without.
        const std::string templatePath = ownFolder ? path + name + "/" + name : path + name;
        // A failed load stores nothing, so the map holds no null templates and a later preload
        // tries the name again.
        if (auto tmpl = LoadTemplate(templatePath, AssetBundleType::Prefab)) map.emplace(name, tmpl);
    }
}

engine::Routine BaseDynamicPool::AddBackgroundMemoryDynamicPool(std::string path, std::vector<std::string> names,
                                                                DynamicPoolTemplates& map) {
    for (const std::string& name : names) {
        if (map.contains(name)) continue;
        // Each connection is awaited before the next one starts, so the texture bundle is dealt
        // with before the prefab bundle, and both before the template is loaded.
        for (AssetBundleType type : {AssetBundleType::Texture, AssetBundleType::Prefab}) {
            if (NeedsBundleFile(name, type)) co_await AssetBundleManager::LocalConnect(DynamicBundle(name, type));
        }
        if (auto tmpl = LoadTemplate(path + name + "/" + name, AssetBundleType::Prefab)) map.emplace(name, tmpl);
    }
}

engine::Routine BaseDynamicPool::AddMemoryDynamicPoolByOneBundle(std::string path, std::string key,
                                                                 std::vector<std::string> names,
                                                                 DynamicPoolTemplates& map, bool dynamicLoad) {
    // Checked by key and outside the loop, because all the names share this bundle. It comes
    // before the dynamicLoad exit, so the bundle is opened even when no template is loaded.
    if (NeedsBundleFile(key, AssetBundleType::Prefab))
        co_await AssetBundleManager::LocalConnect(DynamicBundle(key, AssetBundleType::Prefab));
    if (dynamicLoad) co_return;
    for (const std::string& name : names) {
        if (map.contains(name)) continue;
        if (auto tmpl = LoadTemplateByOneBundle(path + name + "/" + name, key)) map.emplace(name, tmpl);
    }
}

// Runs to its end within the call, so unlike the routines it can take path and names by reference.
void BaseDynamicPool::AddNewMemoryDynamicPool_NotCoroutine(const std::string& path,
                                                           const std::vector<std::string>& names,
                                                           DynamicPoolTemplates& map, bool dynamicLoad) {
    for (const std::string& name : names) {
        if (map.contains(name)) continue;
        if (NeedsBundleFile(name, AssetBundleType::Prefab))
            AssetBundleManager::LocalConnect_NotCoroutine(DynamicBundle(name, AssetBundleType::Prefab));
        if (dynamicLoad) continue;
        if (auto tmpl = LoadTemplate(path + name + "/" + name, AssetBundleType::Prefab)) map.emplace(name, tmpl);
    }
}
