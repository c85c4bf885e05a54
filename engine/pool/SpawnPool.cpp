// SpawnPool: the registry of named pools, spawning with reuse, and taking copies back.
#include "engine/pool/SpawnPool.h"

#include <algorithm>
#include <map>

#include "engine/loop/Application.h"
#include "engine/pool/SpawnTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
/// The named pools of one run, kept by the Application. Entries of destroyed pools test false through their Ref
/// and are replaced by the next Create.
struct PoolRegistry {
    std::map<std::string, Ref<SpawnPool>, std::less<>> pools;
};
std::map<std::string, Ref<SpawnPool>, std::less<>>& Registry() { return ApplicationStore<PoolRegistry>().pools; }
} // namespace

SpawnPool* SpawnPool::Create(std::string_view name) {
    if (name.empty() || Exists(name)) return nullptr;
    SceneObject* object = SceneObject::Create(std::string(name));
    auto* pool = object->AddComponent<SpawnPool>();
    pool->_poolName = std::string(name);
    Registry().insert_or_assign(std::string(name), Ref<SpawnPool>(pool));
    return pool;
}

SpawnPool* SpawnPool::Find(std::string_view name) {
    auto& pools = Registry();
    auto it = pools.find(name);
    return it == pools.end() ? nullptr : it->second.Get();
}

void SpawnPool::OnDestroy() {
    auto& pools = Registry();
    if (auto it = pools.find(_poolName); it != pools.end() && it->second.Get() == this) pools.erase(it);
}

void SpawnPool::Prune() const {
    auto gone = [](const Copy& c) { return !c.object; };
    std::erase_if(_spawned, gone);
    std::erase_if(_waiting, gone);
}

Transform* SpawnPool::Spawn(const SpawnTemplatePtr& tmpl, Vector3 position, Vector3 eulerAngles, SceneObject* parent) {
    if (!tmpl) return nullptr;
    Prune();
    SceneObject* home = parent ? parent : &Owner();
    auto reuse = std::find_if(_waiting.begin(), _waiting.end(),
                              [&](const Copy& c) { return c.source->Identity() == tmpl->Identity(); });
    SceneObject* object = nullptr;
    if (reuse != _waiting.end()) {
        object = reuse->object.Get();
        _waiting.erase(reuse);
        object->SetParent(home, false);
    } else {
        object = tmpl->Instantiate(home);
        if (!object) return nullptr;
    }
    Transform& transform = object->GetTransform();
    transform.SetPosition(position);
    transform.SetLocalEulerAngles(eulerAngles);
    object->SetActive(true);
    _spawned.push_back({tmpl, Ref<SceneObject>(object)});
    return &transform;
}

bool SpawnPool::IsSpawned(const SceneObject* instance) const {
    if (!instance) return false;
    Prune();
    return std::any_of(_spawned.begin(), _spawned.end(), [&](const Copy& c) { return c.object.Get() == instance; });
}

bool SpawnPool::Despawn(SceneObject* instance) { return Despawn(instance, nullptr); }

bool SpawnPool::Despawn(SceneObject* instance, SceneObject* parent) {
    if (!instance) return false;
    Prune();
    auto it = std::find_if(_spawned.begin(), _spawned.end(), [&](const Copy& c) { return c.object.Get() == instance; });
    if (it == _spawned.end()) return false;
    Copy copy = std::move(*it);
    _spawned.erase(it);
    instance->SetActive(false);
    SceneObject* home = parent ? parent : &Owner();
    if (instance->Parent() != home) instance->SetParent(home, false);
    _waiting.push_back(std::move(copy));
    return true;
}

size_t SpawnPool::SpawnedCount() const {
    Prune();
    return _spawned.size();
}

SceneObject* SpawnPool::Spawned(size_t index) const {
    Prune();
    return index < _spawned.size() ? _spawned[index].object.Get() : nullptr;
}

size_t SpawnPool::WaitingCount() const {
    Prune();
    return _waiting.size();
}

size_t SpawnPool::WaitingCount(const SpawnTemplatePtr& tmpl) const {
    if (!tmpl) return 0;
    Prune();
    return static_cast<size_t>(std::count_if(_waiting.begin(), _waiting.end(), [&](const Copy& c) {
        return c.source->Identity() == tmpl->Identity();
    }));
}

} // namespace engine
