// GameObjectPoolManager: routing spawns and despawns to the pool of each id, the UI slot placement, pool creation.
#include "core/pools/GameObjectPoolManager.h"

#include "core/pools/BaseDynamicPool.h"
#include "core/pools/DynamicPools.h"
#include "core/pools/IReuseUiPool.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {
// Routes each spawn or despawn to one of eight pools held in a lazily made array indexed by pool
// id. CreateDynamicPool adds the pools as components and registers them one by one through
// AddDynamicPool. The typed spawn and despawn calls are thin wrappers over the id-based ones,
// which find their pool through Pool(), while the overloads without an id walk the whole array in
// id order. Only the UI calls do more: they place the slot under its parent and clear it before it
// goes back.
size_t Slot(GameObjectPoolIds id) { return static_cast<size_t>(id); }
// Guards every use of an id as an array index: MAX (8) and negative values are refused, so Slot()
// is called on 0..7 only.
bool ValidId(GameObjectPoolIds id) { return static_cast<int>(id) >= 0 && id < GameObjectPoolIds::MAX; }
// Passes a failed spawn through as null, so the typed spawn calls need no check of their own.
engine::Transform* TransformOf(engine::SceneObject* object) { return object ? &object->GetTransform() : nullptr; }
} // namespace

BaseDynamicPool* GameObjectPoolManager::Pool(GameObjectPoolIds id) const {
    // The slots are tested before the id, and both before the indexing below. A null result can
    // therefore mean no slots yet, an id outside 0..7 or a slot that holds no pool.
    if (!_pools || !ValidId(id)) return nullptr;
    return (*_pools)[Slot(id)].Get();
}

engine::SceneObject* GameObjectPoolManager::SpawnGameObject(GameObjectPoolIds id, const std::string& name,
                                                            engine::Vector3 position) {
    // Tested apart from the missing pool below so that the log tells the two cases apart: no pool
    // registered at all, or just this one absent.
    if (!_pools) {
        engine::Log::Error(std::string(NotInitializedError));
        return nullptr;
    }
    BaseDynamicPool* pool = Pool(id);
    if (!pool) {
        // The error text begins with a space because the pool's name goes in front of it: a
        // missing Tile pool logs "Tile Dynamic pool is not exist".
        engine::Log::Error(std::string(GameObjectPoolIdName(id)) + std::string(PoolMissingError));
        return nullptr;
    }
    // A null from the pool itself is handed on without a log here; only missing pools are reported
    // by this method.
    engine::Transform* spawned = pool->SpawnMemoryDynamicPool(name, position);
    return spawned ? &spawned->Owner() : nullptr;
}

size_t GameObjectPoolManager::ReserveGameObject(GameObjectPoolIds id, const std::string& name, size_t copies) {
    // Every kind the manager makes is a template pool; a pool stored from elsewhere has nothing to reserve.
    auto* pool = dynamic_cast<TemplateDynamicPool*>(Pool(id));
    // A missing pool and one of another class both end up as null after the cast, so both report 0
    // copies.
    return pool ? pool->ReserveCopies(name, copies) : 0;
}

void GameObjectPoolManager::DesapwnGameObject(GameObjectPoolIds id, engine::Transform* instance) {
    // Unlike the spawn calls, a missing pool is passed over without a log.
    if (BaseDynamicPool* pool = Pool(id)) pool->DespawnPrefab(instance);
}

engine::SceneObject* GameObjectPoolManager::SpawnGameObject(const std::string& name, engine::Vector3 position) {
    if (!_pools) {
        engine::Log::Error(std::string(NotInitializedError));
        return nullptr;
    }
    // The order of the slots decides which pool wins when several know the same name: with copies
    // in both Actor (0) and Building (3), the Actor one is returned and Building is not asked.
    for (const auto& ref : *_pools) {
        BaseDynamicPool* pool = ref.Get();
        // Pools not registered yet are skipped silently, so a search made while CreateDynamicPool
        // is still running sees just the kinds finished so far.
        if (!pool) continue;
        if (engine::Transform* spawned = pool->SpawnMemoryDynamicPool(name, position)) return &spawned->Owner();
    }
    return nullptr;
}

void GameObjectPoolManager::DesapwnGameObject(engine::Transform* instance) {
    if (!_pools) {
        engine::Log::Error(std::string(NotInitializedError));
        return;
    }
    // The walk does not stop at a pool that takes the instance, since DespawnPrefab's result is
    // not looked at here. Use the overload with an id when the pool is known.
    for (const auto& ref : *_pools) {
        if (BaseDynamicPool* pool = ref.Get()) pool->DespawnPrefab(instance);
    }
}

void GameObjectPoolManager::AddDynamicPool(GameObjectPoolIds id, BaseDynamicPool* pool) {
    // An id outside 0..7 is dropped without a log and does not make the slots either.
    if (!ValidId(id)) return;
    // Making the slots gives eight empty references. From then on a spawn from an unregistered
    // kind logs the missing-pool error rather than the not-initialized one.
    if (!_pools) _pools.emplace();
    (*_pools)[Slot(id)] = pool;
}

engine::Routine GameObjectPoolManager::CreateDynamicPool() {
    // Each kind is registered only once its spawn pool exists, so spawns from it never see a half-made pool.
    auto add = [this](GameObjectPoolIds id) -> BaseDynamicPool* {
        // The pools go on the manager's own object, so AddComponent is where each one is made; the
        // slots refer to them afterwards.
        engine::SceneObject& object = Owner();
        switch (id) {
            case GameObjectPoolIds::Actor: return object.AddComponent<ActorDynamicPool>();
            case GameObjectPoolIds::Tile: return object.AddComponent<TileDynamicPool>();
            case GameObjectPoolIds::Bg: return object.AddComponent<BgDynamicPool>();
            case GameObjectPoolIds::Building: return object.AddComponent<BuildingDynamicPool>();
            case GameObjectPoolIds::Projectile: return object.AddComponent<ProjectileDynamicPool>();
            case GameObjectPoolIds::AreaEffect: return object.AddComponent<AreaEffectDynamicPool>();
            case GameObjectPoolIds::VisualEffect: return object.AddComponent<VisualEffectDynamicPool>();
            case GameObjectPoolIds::Ui: return object.AddComponent<UiDynamicPool>();
            // Listed so that the switch names every enum value; the loop below stops before it.
            case GameObjectPoolIds::MAX: break;
        }
        return nullptr;
    };
    // The kinds are built strictly one after another. While Tile (1) is still being prepared,
    // Actor (0) is already registered and can spawn.
    for (int i = 0; i < static_cast<int>(GameObjectPoolIds::MAX); ++i) {
        const auto id = static_cast<GameObjectPoolIds>(i);
        // Held as a Ref rather than a bare pointer because the routine gives up control below, and
        // the pool has to be tested again after each wait.
        engine::Ref<BaseDynamicPool> pool(add(id));
        co_await pool->StartAttach({});
        // A pool that is gone after the wait ends the whole routine, so the kinds after it are not
        // created; the ones registered before it stay in their slots.
        if (!pool) co_return;
        co_await pool->SetMemoryDynamicPool();
        if (!pool) co_return;
        // Registration is the last step for a kind, after both waits and both checks, which is
        // what keeps Pool() from handing out an unprepared one.
        AddDynamicPool(id, pool.Get());
    }
}

engine::Transform* GameObjectPoolManager::SpawnActorPrefab(const std::string& n, engine::Vector3 p) {
    // The typed spawn calls differ in their id only; null handling and logging come from
    // SpawnGameObject.
    return TransformOf(SpawnGameObject(GameObjectPoolIds::Actor, n, p));
}
engine::Transform* GameObjectPoolManager::SpawnTilePrefab(const std::string& n, engine::Vector3 p) {
    return TransformOf(SpawnGameObject(GameObjectPoolIds::Tile, n, p));
}
engine::Transform* GameObjectPoolManager::SpawnBgPrefab(const std::string& n, engine::Vector3 p) {
    return TransformOf(SpawnGameObject(GameObjectPoolIds::Bg, n, p));
}
engine::Transform* GameObjectPoolManager::SpawnBuildingPrefab(const std::string& n, engine::Vector3 p) {
    return TransformOf(SpawnGameObject(GameObjectPoolIds::Building, n, p));
}
engine::Transform* GameObjectPoolManager::SpawnProjectilePrefab(const std::string& n, engine::Vector3 p) {
    return TransformOf(SpawnGameObject(GameObjectPoolIds::Projectile, n, p));
}
engine::Transform* GameObjectPoolManager::SpawnAreaEffectPrefab(const std::string& n, engine::Vector3 p) {
    return TransformOf(SpawnGameObject(GameObjectPoolIds::AreaEffect, n, p));
}
engine::Transform* GameObjectPoolManager::SpawnVisualEffectPrefab(const std::string& n, engine::Vector3 p) {
    return TransformOf(SpawnGameObject(GameObjectPoolIds::VisualEffect, n, p));
}

engine::Transform* GameObjectPoolManager::SpawnUiPrefab(const std::string& name, engine::Transform* parent) {
    // The spawn takes a position, so the parent's is used for it; without a parent it is the
    // default vector. The local values set below replace it in the end.
    const engine::Vector3 at = parent ? parent->Position() : engine::Vector3{};
    engine::SceneObject* object = SpawnGameObject(GameObjectPoolIds::Ui, name, at);
    // Leaving before the parent is used keeps a failed spawn from changing the scene.
    if (!object) return nullptr;
    object->SetName(name);
    // The parent has to be set before the local values below, because those are relative to it.
    // Without a parent the slot stays where the pool put it in the hierarchy.
    if (parent) object->SetParent(&parent->Owner(), false);
    engine::Transform& t = object->GetTransform();
    // Position, scale and rotation are reset on each spawn, so a reused slot does not keep the
    // placement of its last use.
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalScale({1, 1, 1});
    t.SetLocalEulerAngles({0, 0, 0});
    return &t;
}

// The typed despawn calls add just the id; an instance given to the wrong kind is offered to that
// pool alone.
void GameObjectPoolManager::DespawnActorPrefab(engine::Transform* i) { DesapwnGameObject(GameObjectPoolIds::Actor, i); }
void GameObjectPoolManager::DespawnTilePrefab(engine::Transform* i) { DesapwnGameObject(GameObjectPoolIds::Tile, i); }
void GameObjectPoolManager::DespawnBgPrefab(engine::Transform* i) { DesapwnGameObject(GameObjectPoolIds::Bg, i); }
void GameObjectPoolManager::DespawnBuildingPrefab(engine::Transform* i) {
    DesapwnGameObject(GameObjectPoolIds::Building, i);
}
void GameObjectPoolManager::DespawnProjectilePrefab(engine::Transform* i) {
    DesapwnGameObject(GameObjectPoolIds::Projectile, i);
}
void GameObjectPoolManager::DespawnAreaEffectPrefab(engine::Transform* i) {
    DesapwnGameObject(GameObjectPoolIds::AreaEffect, i);
}
void GameObjectPoolManager::DespawnVisualEffectPrefab(engine::Transform* i) {
    DesapwnGameObject(GameObjectPoolIds::VisualEffect, i);
}

void GameObjectPoolManager::DespawnUiPrefab(engine::Transform* instance) {
    // The instance is dereferenced on the next line to find its slot component, so null has to be
    // turned away first.
    if (!instance) return;
    // Cleared while the caller still holds the slot; once it is back in the pool it may be spawned
    // again. Slots without the component go straight back.
    if (auto* slot = instance->Owner().GetComponent<IReuseUiPool>()) slot->ClearSlot();
    DesapwnGameObject(GameObjectPoolIds::Ui, instance);
}
