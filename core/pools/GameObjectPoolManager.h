// GameObjectPoolManager: the process-wide owner of the eight scene-object pools and their spawn/despawn calls.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/pools/GameObjectPoolIds.h"
#include "core/singleton/MonoSingleton.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
class SceneObject;
class Transform;
} // namespace engine
class BaseDynamicPool;

/// The pools are components of the manager's own scene object, added by CreateDynamicPool. Until a pool is
/// registered, spawns from it log an error and give null; despawns do nothing. Main thread only.
class GameObjectPoolManager : public MonoSingleton<GameObjectPoolManager>, public IAppearable {
public:
    engine::Transform* SpawnActorPrefab(const std::string& name, engine::Vector3 position);
    engine::Transform* SpawnTilePrefab(const std::string& name, engine::Vector3 position);
    engine::Transform* SpawnBgPrefab(const std::string& name, engine::Vector3 position);
    engine::Transform* SpawnBuildingPrefab(const std::string& name, engine::Vector3 position);
    engine::Transform* SpawnProjectilePrefab(const std::string& name, engine::Vector3 position);
    engine::Transform* SpawnAreaEffectPrefab(const std::string& name, engine::Vector3 position);
    engine::Transform* SpawnVisualEffectPrefab(const std::string& name, engine::Vector3 position);
    /// A UI slot named `name`, a child of `parent` at local position zero, scale one and no rotation; null when
    /// nothing was spawned (then `parent` is untouched).
    engine::Transform* SpawnUiPrefab(const std::string& name, engine::Transform* parent);

    void DespawnActorPrefab(engine::Transform* instance);
    void DespawnTilePrefab(engine::Transform* instance);
    void DespawnBgPrefab(engine::Transform* instance);
    void DespawnBuildingPrefab(engine::Transform* instance);
    void DespawnProjectilePrefab(engine::Transform* instance);
    void DespawnAreaEffectPrefab(engine::Transform* instance);
    void DespawnVisualEffectPrefab(engine::Transform* instance);
    /// Clears the slot (its IReuseUiPool component, when it has one), then returns it to the UI pool.
    void DespawnUiPrefab(engine::Transform* instance);

    /// A copy of `name` from pool `id`, or null; logs when the pools or that pool do not exist yet.
    engine::SceneObject* SpawnGameObject(GameObjectPoolIds id, const std::string& name, engine::Vector3 position);
    /// Makes waiting copies of `name` in pool `id` until `copies` of it exist, so that many spawn without making
    /// any; how many exist (0 when the pool or the template is missing).
    size_t ReserveGameObject(GameObjectPoolIds id, const std::string& name, size_t copies);
    /// Returns `instance` to pool `id`; nothing while that pool does not exist.
    void DesapwnGameObject(GameObjectPoolIds id, engine::Transform* instance);
    /// The first copy any pool spawns, in id order, or null.
    engine::SceneObject* SpawnGameObject(const std::string& name, engine::Vector3 position);
    /// Offers `instance` to every pool in id order (each ignores copies it did not spawn).
    void DesapwnGameObject(engine::Transform* instance);

    /// Stores `pool` in slot `id` (replacing what was there), making the slots on first use.
    void AddDynamicPool(GameObjectPoolIds id, BaseDynamicPool* pool);
    /// Adds the eight kinds to the manager's object in id order, each registered once its spawn pool exists.
    engine::Routine CreateDynamicPool();

    /// The pool of slot `id`, or null.
    BaseDynamicPool* Pool(GameObjectPoolIds id) const;

    static constexpr std::string_view NotInitializedError = "GameObjectPoolManage is not Initialize";
    static constexpr std::string_view PoolMissingError = " Dynamic pool is not exist";

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    std::optional<std::array<engine::Ref<BaseDynamicPool>, 8>> _pools;
};
