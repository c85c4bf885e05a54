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
    pool->poolName_ = std::string(name);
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
    if (auto it = pools.find(poolName_); it != pools.end() && it->second.Get() == this) pools.erase(it);
}

void SpawnPool::Prune() const {
    auto gone = [](const Copy& c) { return !c.object; };
    std::erase_if(spawned_, gone);
    std::erase_if(waiting_, gone);
}

Transform* SpawnPool::Spawn(const SpawnTemplatePtr& tmpl, Vector3 position, Vector3 eulerAngles, SceneObject* parent) {
    if (!tmpl) return nullptr;
    Prune();
    SceneObject* home = parent ? parent : &Owner();
    auto reuse = std::find_if(waiting_.begin(), waiting_.end(),
                              [&](const Copy& c) { return c.source->Identity() == tmpl->Identity(); });
    SceneObject* object = nullptr;
    if (reuse != waiting_.end()) {
        object = reuse->object.Get();
        waiting_.erase(reuse);
        object->SetParent(home, false);
    } else {
        object = tmpl->Instantiate(home);
        if (!object) return nullptr;
    }
    Transform& transform = object->GetTransform();
    transform.SetPosition(position);
    transform.SetLocalEulerAngles(eulerAngles);
    object->SetActive(true);
    spawned_.push_back({tmpl, Ref<SceneObject>(object)});
    return &transform;
}

bool SpawnPool::IsSpawned(const SceneObject* instance) const {
    if (!instance) return false;
    Prune();
    return std::any_of(spawned_.begin(), spawned_.end(), [&](const Copy& c) { return c.object.Get() == instance; });
}

bool SpawnPool::Despawn(SceneObject* instance) { return Despawn(instance, nullptr); }

bool SpawnPool::Despawn(SceneObject* instance, SceneObject* parent) {
    if (!instance) return false;
    Prune();
    auto it = std::find_if(spawned_.begin(), spawned_.end(), [&](const Copy& c) { return c.object.Get() == instance; });
    if (it == spawned_.end()) return false;
    Copy copy = std::move(*it);
    spawned_.erase(it);
    instance->SetActive(false);
    SceneObject* home = parent ? parent : &Owner();
    if (instance->Parent() != home) instance->SetParent(home, false);
    waiting_.push_back(std::move(copy));
    return true;
}

size_t SpawnPool::SpawnedCount() const {
    Prune();
    return spawned_.size();
}

SceneObject* SpawnPool::Spawned(size_t index) const {
    Prune();
    return index < spawned_.size() ? spawned_[index].object.Get() : nullptr;
}

size_t SpawnPool::WaitingCount() const {
    Prune();
    return waiting_.size();
}

size_t SpawnPool::WaitingCount(const SpawnTemplatePtr& tmpl) const {
    if (!tmpl) return 0;
    Prune();
    return static_cast<size_t>(std::count_if(waiting_.begin(), waiting_.end(), [&](const Copy& c) {
        return c.source->Identity() == tmpl->Identity();
    }));
}

} // namespace engine
