// ChildEntitySpawn: the part a skill's spawned entities share (a projectile, an area effect): the parent found, the
// pooled template taken, the entity made with its identity, and later its drawing and side.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Math.h"
#include "world/entity/ActorTypes.h"

namespace engine {
class Transform;
}
class BaseContext;
class Entity;
class GameObjectPoolManager;
class TransformComponent;

/// What tells one kind of spawned entity from another: its type, its words in the log, its template pool.
struct ChildEntityKind {
    ENTITY_TYPE type = ENTITY_TYPE::PROJECTILE;
    /// "projectile", "area effect".
    std::string_view name;
    /// What its parent is called: "launcher", "caster".
    std::string_view parentRole;
    /// "projectile pool", "area-effect pool".
    std::string_view poolName;
    engine::Transform* (GameObjectPoolManager::*spawn)(const std::string&, engine::Vector3) = nullptr;
    void (GameObjectPoolManager::*despawn)(engine::Transform*) = nullptr;
};

/// A spawned entity with what it was made from; `entity` is null when nothing was made.
struct ChildEntity {
    Entity* entity = nullptr;
    Entity* parent = nullptr;
    const TransformComponent* parentTransform = nullptr;
    engine::Transform* spawned = nullptr;
};

/// Static. Main thread only.
class ChildEntitySpawn {
public:
    ChildEntitySpawn() = delete;

    /// Finds the parent (which must have a transform), takes a copy of the template from the kind's pool at the
    /// default spawn position, makes the entity in `factory` and gives it its info (type, table id, parent, the
    /// parent's owner, level, skill). Nothing (logged) without a parent or a template; the copy goes back to its
    /// pool when the entity cannot be made.
    static ChildEntity Spawn(BaseContext& factory, const ChildEntityKind& kind, int32_t tableId,
                             const std::string& prefab, uint32_t parentGuid, int32_t level, uint32_t skillGuid);
    /// Draws the entity with its template (its render object and skeleton; the skeleton's spine component only when
    /// there is a skeleton, unless `spineWithoutSkeleton`) and puts it on its parent's team.
    static void AttachViewAndTeam(Entity& entity, const Entity& parent, engine::Transform& spawned,
                                  bool spineWithoutSkeleton);
};
