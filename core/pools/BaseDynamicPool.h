// BaseDynamicPool: a scene component wrapping one named spawn pool, with the template preload routines.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/resources/AssetBundleType.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/pool/Fwd.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class SceneObject;
class SpawnPool;
class Transform;
} // namespace engine

/// Template name -> loaded template, kept for every later spawn.
using DynamicPoolTemplates = std::map<std::string, engine::SpawnTemplatePtr, std::less<>>;

/// Base of the eight pool kinds. Its own operations do little (spawns return null); the kinds fill them in.
class BaseDynamicPool : public engine::Behaviour {
public:
    /// Preloads the kind's templates (the base only waits one frame).
    virtual engine::Routine SetMemoryDynamicPool();
    /// Creates and registers the spawn pool `name` as a child of this object; nothing when `name` is empty or
    /// already registered (then spawnPool stays absent).
    virtual engine::Routine StartAttach(std::string name);
    /// Preloads the kind's templates at once (the base does nothing).
    virtual void AddNewMemoryDynamicPool() {}
    /// A copy of template `name` at `position`, or null (the base always null).
    virtual engine::Transform* SpawnMemoryDynamicPool(const std::string& name, engine::Vector3 position);
    /// A copy of template `name` under `parent`, or null (the base always null).
    virtual engine::Transform* SpawnMemoryDynamicPool(const std::string& name, engine::Transform* parent);
    /// Takes back a copy this pool spawned, moving it under the pool first; anything else is ignored.
    virtual void DespawnPrefab(engine::Transform* target);
    /// Takes back a copy this pool spawned, moving it under `parent`; anything else is ignored.
    virtual void DespawnPrefab(engine::Transform* target, engine::Transform* parent);
    /// The spawn pool's transform, or null without a pool.
    engine::Transform* GetSpawnPoolTrans() const;

    /// Preload routines: each walks `names`, skipping names already in `map`; under bundles it first opens the
    /// dynamic bundle of the name when it is not registered; unless `dynamicLoad`, it loads the template
    /// (path + name + "/" + name) into `map`.
    engine::Routine AddMemoryDynamicPool(std::string path, std::vector<std::string> names, DynamicPoolTemplates& map,
                                         bool dynamicLoad);
    /// As AddMemoryDynamicPool with the template at path + name.
    engine::Routine AddWorldUIMemoryDynamicPool(std::string path, std::vector<std::string> names,
                                                DynamicPoolTemplates& map, bool dynamicLoad);
    /// Opens the Texture and then the Prefab bundle of each name and always loads the template.
    engine::Routine AddBackgroundMemoryDynamicPool(std::string path, std::vector<std::string> names,
                                                   DynamicPoolTemplates& map);
    /// Opens the one bundle `key` once and loads each template out of it unless `dynamicLoad`.
    engine::Routine AddMemoryDynamicPoolByOneBundle(std::string path, std::string key, std::vector<std::string> names,
                                                    DynamicPoolTemplates& map, bool dynamicLoad);
    /// AddMemoryDynamicPool at once, opening bundles without waiting.
    void AddNewMemoryDynamicPool_NotCoroutine(const std::string& path, const std::vector<std::string>& names,
                                              DynamicPoolTemplates& map, bool dynamicLoad);

    /// The spawn pool this component created; absent (tests false) otherwise.
    engine::Ref<engine::SpawnPool> spawnPool;
    /// The name given to StartAttach.
    std::string poolName;

protected:
    /// Despawns what is still out, last first.
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

    /// A parsed scene-object template from `asset` path, or null when it is missing or no template.
    static engine::SpawnTemplatePtr LoadTemplate(const std::string& path, AssetBundleType type);
    static engine::SpawnTemplatePtr LoadTemplateByOneBundle(const std::string& path, const std::string& key);

private:
    /// The two prefab preloads: the template at path + name + "/" + name (`ownFolder`) or at path + name.
    engine::Routine AddPrefabTemplates(std::string path, std::vector<std::string> names, DynamicPoolTemplates& map,
                                       bool dynamicLoad, bool ownFolder);
};
