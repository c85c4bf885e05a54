// The pool kinds' shared behaviour: attaching under their own name, preloading, and spawning with template caching.
#include "core/pools/DynamicPools.h"

#include "core/resources/DataLoadManager.h"
#include "core/resources/ResourceManager.h"
#include "engine/pool/SpawnPool.h"
#include "engine/pool/SpawnTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

// Turns a template name into a spawned copy: the name becomes a load path, FindTemplate answers
// from `_instances` or the resource loader, and the spawn pool supplies the copy. StartAttach has
// to run before spawning, because without a spawn pool spawns give null and counts give 0.
// Preloading and spawning share `_instances`, while `_misses` keeps failed lookups from being
// repeated.
TemplateDynamicPool::TemplateDynamicPool(GameObjectPoolIds id, std::string path, std::string spawnPoolName,
                                         TemplateLayout layout, engine::SpawnPool::ReuseOrder reuse)
    : _path(std::move(path)), _id(id), _spawnPoolName(std::move(spawnPoolName)), _layout(layout), _reuse(reuse) {}

// With `_path` "Prefab/Tile/", the name "Grass" gives "Prefab/Tile/Grass/Grass" under OwnFolder
// and "Prefab/Tile/Grass" under OneBundle. `_path` must end in '/', since none is added here.
std::string TemplateDynamicPool::TemplatePath(std::string_view name) const {
    std::string path = _path + std::string(name);
    if (_layout == TemplateLayout::OwnFolder) {
        path += '/';
        path += name;
    }
    return path;
}

namespace {
std::vector<std::string> PreloadNames(GameObjectPoolIds id) {
    // Cast by number, so renumbering one enum alone would preload another pool's names.
    return DataLoadManager::Instance().GetGameDatas(static_cast<GameBundleIds>(static_cast<int>(id)));
}
} // namespace

engine::Routine TemplateDynamicPool::SetMemoryDynamicPool() {
    // Pointers handed out by FindTemplate do not survive this; AddNewMemoryDynamicPool keeps the
    // loaded entries instead.
    _instances.clear();
    co_await AddMemoryDynamicPool(_path, PreloadNames(_id), _instances, true);
}

engine::Routine TemplateDynamicPool::StartAttach(std::string) {
    co_await BaseDynamicPool::StartAttach(_spawnPoolName);
    // Set only after the base routine has finished, because the spawn pool may not exist earlier.
    if (engine::SpawnPool* pool = spawnPool.Get()) pool->SetReuseOrder(_reuse);
}

void TemplateDynamicPool::AddNewMemoryDynamicPool() {
    AddNewMemoryDynamicPool_NotCoroutine(_path, PreloadNames(_id), _instances, true);
}

const engine::SpawnTemplatePtr* TemplateDynamicPool::FindTemplate(const std::string& name) {
    if (auto it = _instances.find(name); it != _instances.end()) return &it->second;
    ResourceManager& resources = ResourceManager::Instance();
    if (!_misses.empty()) {
        // A moved generation does not tell which name became available, so all misses are dropped
        // together.
        if (resources.AssetGeneration() != _missGeneration) _misses.clear();
        else if (_misses.contains(name)) return nullptr;
    }
    const std::string path = TemplatePath(name);
    // Watched and read before the lookup, so a template that appears while it runs is not missed for good.
    resources.WatchForAssets(path);
    const uint64_t generation = resources.AssetGeneration();
    engine::SpawnTemplatePtr tmpl = _layout == TemplateLayout::OneBundle
                                        ? LoadTemplateByOneBundle(path, std::string(OneBundleKey))
                                        : LoadTemplate(path, AssetBundleType::Prefab);
    if (!tmpl) {
        if (_misses.empty()) _missGeneration = generation;
        // The set holds misses of one generation only. With misses kept at 7 and `generation` now
        // 8, this name is left out, and the next lookup that reaches the check above clears the
        // set.
        if (generation == _missGeneration) _misses.insert(name);
        return nullptr;
    }
    return &_instances.emplace(name, std::move(tmpl)).first->second;
}

engine::Transform* TemplateDynamicPool::SpawnMemoryDynamicPool(const std::string& name, engine::Vector3 position) {
    const engine::SpawnTemplatePtr* tmpl = FindTemplate(name);
    if (!tmpl) return nullptr;
    engine::SpawnPool* pool = spawnPool.Get();
    if (!pool) return nullptr;
    engine::Transform* spawned = pool->Spawn(*tmpl, position);
    if (spawned) spawned->SetLocalPosition(position);
    return spawned;
}

size_t TemplateDynamicPool::ReserveCopies(const std::string& name, size_t copies) {
    // Checked before FindTemplate, so nothing is loaded when there is no pool to fill.
    engine::SpawnPool* pool = spawnPool.Get();
    if (!pool) return 0;
    const engine::SpawnTemplatePtr* tmpl = FindTemplate(name);
    return tmpl ? pool->Reserve(*tmpl, copies) : 0;
}

size_t TemplateDynamicPool::CopyCount(std::string_view name) const {
    const engine::SpawnPool* pool = spawnPool.Get();
    // Searches `_instances` only, so counting neither loads a template nor records a miss.
    auto it = _instances.find(name);
    return pool && it != _instances.end() ? pool->CopyCount(it->second) : 0;
}

size_t TemplateDynamicPool::WaitingCount(std::string_view name) const {
    const engine::SpawnPool* pool = spawnPool.Get();
    auto it = _instances.find(name);
    return pool && it != _instances.end() ? pool->WaitingCount(it->second) : 0;
}
