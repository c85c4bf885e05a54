// The pool kinds' shared behaviour: attaching under their own name, preloading, and spawning with template caching.
#include "core/pools/DynamicPools.h"

#include "core/resources/DataLoadManager.h"
#include "engine/pool/SpawnPool.h"
#include "engine/pool/SpawnTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

TemplateDynamicPool::TemplateDynamicPool(GameObjectPoolIds id, std::string path, std::string spawnPoolName,
                                         TemplateLayout layout)
    : _path(std::move(path)), _id(id), _spawnPoolName(std::move(spawnPoolName)), _layout(layout) {}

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
    return DataLoadManager::Instance().GetGameDatas(static_cast<GameBundleIds>(static_cast<int>(id)));
}
} // namespace

engine::Routine TemplateDynamicPool::SetMemoryDynamicPool() {
    _instances.clear();
    co_await AddMemoryDynamicPool(_path, PreloadNames(_id), _instances, true);
}

engine::Routine TemplateDynamicPool::StartAttach(std::string) { co_await BaseDynamicPool::StartAttach(_spawnPoolName); }

void TemplateDynamicPool::AddNewMemoryDynamicPool() {
    AddNewMemoryDynamicPool_NotCoroutine(_path, PreloadNames(_id), _instances, true);
}

engine::Transform* TemplateDynamicPool::SpawnMemoryDynamicPool(const std::string& name, engine::Vector3 position) {
    engine::SpawnTemplatePtr tmpl;
    if (auto it = _instances.find(name); it != _instances.end()) {
        tmpl = it->second;
    } else {
        const std::string path = TemplatePath(name);
        tmpl = _layout == TemplateLayout::OneBundle ? LoadTemplateByOneBundle(path, std::string(OneBundleKey))
                                                    : LoadTemplate(path, AssetBundleType::Prefab);
        // A missing template is not remembered, so the next spawn looks again.
        if (!tmpl) return nullptr;
        _instances.emplace(name, tmpl);
    }
    engine::SpawnPool* pool = spawnPool.Get();
    if (!pool) return nullptr;
    engine::Transform* spawned = pool->Spawn(tmpl, position);
    if (spawned) spawned->SetLocalPosition(position);
    return spawned;
}
