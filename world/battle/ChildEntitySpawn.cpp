// ChildEntitySpawn: the parent check, the pooled template, the new entity's info, its drawing and its team.
#include "world/battle/ChildEntitySpawn.h"

#include "core/pools/GameObjectPoolManager.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "world/battle/GameUtil.h"
#include "world/ecs/BaseContext.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/entity/InfoComponent.h"
#include "world/entity/TransformComponent.h"
#include "world/physics/TeamComponent.h"
#include "world/view/RenderComponent.h"
#include "world/view/SkeletonController.h"
#include "world/view/SpineComponent.h"

// Builds the shared part of an entity that a skill spawns, in two stages. Spawn resolves the
// parent and the pooled template before it creates the entity, so either one missing ends the call
// with nothing to undo. The kind's member pointers choose the pool functions, which lets one body
// serve different kinds. AttachViewAndTeam is a separate call that takes the entity, parent and
// transform held in the ChildEntity returned by Spawn, so a caller must check `entity` for null
// first.
ChildEntity ChildEntitySpawn::Spawn(BaseContext& factory, const ChildEntityKind& kind, int32_t tableId,
                                    const std::string& prefab, uint32_t parentGuid, int32_t level,
                                    uint32_t skillGuid) {
    ChildEntity child;
    child.parent = factory.Contexts().GetEntities().FindEntity(parentGuid);
    child.parentTransform = child.parent ? child.parent->GetComponent<TransformComponent>() : nullptr;
    if (!child.parentTransform) {
        engine::Log::Error(std::string(kind.name) + " " + std::to_string(tableId) + ": no " +
                           std::string(kind.parentRole) + " " + std::to_string(parentGuid));
        return {};
    }
    // A pool manager that does not exist is handled like a missing template: both leave `spawned`
    // null and end in the logged return below.
    child.spawned = GameObjectPoolManager::IsNull()
                        ? nullptr
                        : (GameObjectPoolManager::Instance().*kind.spawn)(prefab, GameUtil::DefaultSpawnPosition);
    if (!child.spawned) {
        engine::Log::Error(std::string(kind.name) + " \"" + prefab + "\": no template in the " +
                           std::string(kind.poolName));
        return {};
    }
    child.entity = factory.CreateEntity();
    if (!child.entity) {
        (GameObjectPoolManager::Instance().*kind.despawn)(child.spawned);
        return {};
    }
    auto* info = child.entity->AddComponent<InfoComponent>();
    info->SetEntityType(kind.type);
    info->SetTableId(tableId);
    info->SetParentGuid(parentGuid);
    const auto* parentInfo = child.parent->GetComponent<InfoComponent>();
    // The parent's owner is copied rather than the parent itself, so ownership passes down a
    // chain: if A owns projectile B and B spawns C, then C's parent is B but its owner is A.
    info->SetOwnerGuid(parentInfo ? parentInfo->OwnerGuid() : parentGuid);
    info->SetLevel(level);
    info->SetSkillGuid(skillGuid);
    return child;
}

void ChildEntitySpawn::AttachViewAndTeam(Entity& entity, const Entity& parent, engine::Transform& spawned,
                                         bool spineWithoutSkeleton) {
    auto* render = entity.AddComponent<RenderComponent>();
    render->SetThisTransform(&spawned);
    SkeletonController* skeleton = spawned.Owner().GetComponent<SkeletonController>();
    render->SetRenderer(skeleton);
    // With `spineWithoutSkeleton` the component is added even though SetSkeleton then receives
    // null.
    if (skeleton || spineWithoutSkeleton) entity.AddComponent<SpineComponent>()->SetSkeleton(skeleton);
    const auto* parentTeam = parent.GetComponent<TeamComponent>();
    entity.AddComponent<TeamComponent>()->SetTeam(parentTeam ? parentTeam->Team : TEAM_TYPE::A);
}
