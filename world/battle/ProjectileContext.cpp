// Projectiles: their factory, flight, hits, rush carrying, states and removal.
#include "world/battle/ProjectileContext.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/pools/GameObjectPoolManager.h"
#include "data/tables/SkillTables.h"
#include "data/tables/TableManager.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "world/battle/BattleTargetComponent.h"
#include "world/battle/BattleTargetSortSystem.h"
#include "world/battle/ChildEntitySpawn.h"
#include "world/battle/EffectActiveSystem.h"
#include "world/battle/GameUtil.h"
#include "world/battle/ProjectileActiveSystem.h"
#include "world/battle/ProjectileComponent.h"
#include "world/battle/ProjectileMoveComponent.h"
#include "world/battle/ProjectileMoveSystem.h"
#include "world/battle/ProjectileStates.h"
#include "world/battle/SkillContext.h"
#include "world/battle/TerrainMoveComponent.h"
#include "world/battle/VisualEffectContext.h"
#include "world/ecs/ActorStateType.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GameEventManager.h"
#include "world/ecs/StateComponent.h"
#include "world/ecs/Systems.h"
#include "world/entity/InfoComponent.h"
#include "world/entity/TransformComponent.h"
#include "world/events/BattleEvents.h"
#include "world/events/CollisionEvents.h"
#include "world/physics/Box2DComponent.h"
#include "world/physics/ColliderTag.h"
#include "world/physics/TeamComponent.h"
#include "world/view/RenderComponent.h"
#include "world/view/SkeletonController.h"
#include "world/view/SpineComponent.h"

namespace {

// Carries a projectile from launch to removal. The factory makes the entity with its limits, body,
// team and states and asks for MOVE. That state adds the flight component, which the move system
// advances each tick, dragging enemies along when the row is a rush. Collision events meanwhile
// reach the active system, which runs the row's script on enemies. Using up the distance or the
// hit count leads to DEATH, which strips body and flight at once and leaves the destruction to a
// delayed action that goes back through the context.
constexpr std::array<ENTITY_TYPE, 4> kHitTargets{ENTITY_TYPE::ACTOR_PLAYER, ENTITY_TYPE::ACTOR_MONSTER,
                                                 ENTITY_TYPE::ACTOR_BOSS, ENTITY_TYPE::ACTOR_PROP};
using Pause = TerrainMoveComponent::PAUSE_TYPE;

// Spawning and despawning must name the same pool, since Despawn below returns the object through
// DespawnProjectilePrefab as well.
constexpr ChildEntityKind kProjectileKind{ENTITY_TYPE::PROJECTILE, "projectile", "launcher", "projectile pool",
                                          &GameObjectPoolManager::SpawnProjectilePrefab,
                                          &GameObjectPoolManager::DespawnProjectilePrefab};

// Null means either no projectile component or no row set; SetMove handles both alike.
const ProjectileTable_ProjectileData* RowOf(const Entity& entity) {
    const auto* projectile = entity.GetComponent<ProjectileComponent>();
    return projectile ? projectile->ProjectileTableData : nullptr;
}

void Despawn(Entity& entity) {
    const auto* render = entity.GetComponent<RenderComponent>();
    // The entity may have no scene object, and at shut-down the pool manager may already be gone;
    // in both cases there is nothing to return.
    if (render && render->ThisTransform && !GameObjectPoolManager::IsNull())
        GameObjectPoolManager::Instance().DespawnProjectilePrefab(render->ThisTransform.Get());
}

} // namespace

// ---- Factory ----

Entity* ProjectileContext::CreateProjectile(int32_t projectileId, uint32_t parentGuid, uint32_t targetGuid,
                                            int32_t level, uint32_t skillGuid) {
    (void)targetGuid;
    const auto* row = TableManager::Instance().ProjectileTableData()->TryFindData(projectileId);
    if (!row) {
        engine::Log::Error("projectile: no projectile row " + std::to_string(projectileId));
        return nullptr;
    }
    // Parent, parent transform and spawned object are used below without checks, so a non-null
    // entity has to mean that Spawn filled in all of them.
    const ChildEntity child =
        ChildEntitySpawn::Spawn(*this, kProjectileKind, projectileId, row->prefab_name, parentGuid, level, skillGuid);
    Entity* entity = child.entity;
    if (!entity) return nullptr;
    Entity* parent = child.parent;
    const TransformComponent* parentTransform = child.parentTransform;

    // From the launcher's fire bone (its own position when it has none), in its facing.
    Vector2Int start = parentTransform->Position();
    const auto* parentSpine = parent->GetComponent<SpineComponent>();
    if (SkeletonController* skeleton = parentSpine ? parentSpine->Skeleton() : nullptr)
        if (const engine::Bone* fire = skeleton->FindBone("fire"))
            start = SkeletonController::GetBonePoint(*parent, *fire);
    auto* transform = entity->AddComponent<TransformComponent>();
    transform->Initialize(start);
    // SetMove later copies the flight direction from here, so it must be set before the MOVE state
    // begins. The launcher turning afterwards does not bend the flight.
    transform->SetDirection(parentTransform->Direction());

    auto* projectile = entity->AddComponent<ProjectileComponent>();
    projectile->SetProjectileTableData(row);
    // Both limits are set after the component is added, because its OnAdd resets them to 0.
    projectile->SetMaxActionCount(row->action_count);
    projectile->SetMaxMove(row->distance);

    auto* body = entity->AddComponent<Box2DComponent>();
    body->SetAutoSleeping(false);
    // The list selects kinds of actors, not sides; OnCollision sorts out friend and enemy by team.
    body->AddCircleCollider(ENTITY_TYPE::PROJECTILE, COLLIDER_TYPE::HIT, static_cast<float>(row->collider_radius),
                            0.0f, 0.0f, kHitTargets, false);

    // The team matters beyond the view: without a TeamComponent OnCollision drops every hit and
    // Rush carries nobody.
    ChildEntitySpawn::AttachViewAndTeam(*entity, *parent, *child.spawned, true);

    auto* states = entity->AddComponent<StateComponent>();
    states->SetStateCount(static_cast<int32_t>(ACTOR_STATE_TYPE::MAX));
    states->SetState<ProjectileMoveState>(ACTOR_STATE_TYPE::MOVE);
    states->SetState<ProjectileDeathState>(ACTOR_STATE_TYPE::DEATH);
    // Only MOVE and DEATH are installed, so only these two may be requested. The flight component
    // does not exist until MOVE begins.
    states->NextState = static_cast<int32_t>(ACTOR_STATE_TYPE::MOVE);

    _projectiles.push_back(entity);
    Contexts().Skill().AddEntity(*entity);
    GameUtil::AddVisualEffectAbilityValue(*parent, *entity, ABILITY_TARGET_TYPE::PROJECTILE, projectileId);
    return entity;
}

void ProjectileContext::DestroyProjectile(Entity& entity) {
    Contexts().Skill().RemoveEntity(entity);
    Despawn(entity);
    // Taken off the list while the pointer is still valid; Clear relies on the list getting
    // shorter with each call.
    std::erase(_projectiles, &entity);
    DestroyEntity(entity.Guid());
}

void ProjectileContext::Clear() {
    while (!_projectiles.empty()) DestroyProjectile(*_projectiles.back());
    BaseContext::Clear();
}

// ---- States ----

void ProjectileMoveState::SetMove() {
    Entity* entity = GetEntity();
    // Entering MOVE again keeps the running flight with its carried fraction and its list of
    // rushed targets.
    if (entity->HasComponent<ProjectileMoveComponent>()) return;
    const auto* row = RowOf(*entity);
    auto* move = entity->AddComponent<ProjectileMoveComponent>();
    move->SetDirection(entity->GetComponent<TransformComponent>()->Direction());
    // Without a row the speed is 0, and Move leaves such a projectile where it is.
    move->SetSpeedRatio(row ? row->move_speed_ratio : 0);
    move->SetRush(row && row->rush_type == YES_NO_TYPE::YES);
}

void ProjectileMoveState::BeginState() {
    SetMove();
    const auto* spine = GetEntity()->GetComponent<SpineComponent>();
    // A projectile without a skeleton still flies; it just plays no clip.
    if (SkeletonController* skeleton = spine ? spine->Skeleton() : nullptr)
        skeleton->PlayAnimation(GetAnimationName(), true, 0);
}

void ProjectileDeathState::BeginState() {
    Entity* entity = GetEntity();
    entity->GetComponent<InfoComponent>()->SetAlive(false);
    // The body leaves the physics world (no more hits); the flight ends and a rush lets go of what it carried.
    entity->RemoveComponent<Box2DComponent>();
    entity->RemoveComponent<ProjectileMoveComponent>();
    // Destruction waits a tick because this state, and a caller such as ActiveProjectile, are
    // still using the entity. The handle drops the action if the projectile goes earlier by
    // another way.
    DelayActionManager::Instance().AddDelayAction<&ProjectileDeathState::DestroyProjectile>(this, 1,
                                                                                            entity->Handle());
}

void ProjectileDeathState::DestroyProjectile() {
    if (Entity* entity = GetEntity()) entity->GetContexts().Projectile().DestroyProjectile(*entity);
}

// ---- Flight ----

void ProjectileMoveSystem::Execute(const std::vector<Entity*>& entities) {
    // Move queues the end of a flight instead of changing state on the spot, so a projectile
    // reaching its limit does not leave the group in mid-pass.
    for (size_t i = 0; i < entities.size(); ++i) Move(*entities[i]);
}

void ProjectileMoveSystem::Move(Entity& entity) {
    auto* move = entity.GetComponent<ProjectileMoveComponent>();
    // This also skips the distance check and the rush.
    if (move->SpeedRatio <= 0) return;
    const int32_t s = move->Direction == DIRECTION_TYPE::RIGHT ? move->MoveDeltaRatio + move->SpeedRatio
                                                                : move->MoveDeltaRatio - move->SpeedRatio;
    // Whole units move the projectile and the signed remainder is carried over. Taking
    // ValueToRatio as 1000 for the example, speed 1500 to the right moves 1 and carries 500; the
    // next tick sums to 2000, moves 2 and carries 0. To the left the first sum is -1500, and as
    // division truncates towards zero it moves -1 and carries -500.
    const int32_t q = s / GameUtil::ValueToRatio;
    move->MoveDeltaRatio = s - q * GameUtil::ValueToRatio;
    auto* transform = entity.GetComponent<TransformComponent>();
    transform->SetPosition(transform->Position().x + q, transform->Position().y);
    if (auto* projectile = entity.GetComponent<ProjectileComponent>()) {
        // Counts distance without sign, so both directions use up the budget alike. In the example
        // above two ticks add 2 although the projectile moved 3.
        projectile->MoveDelta += move->SpeedRatio / GameUtil::ValueToRatio;
        // The tick that reaches the limit has already moved in full and still rushes below; DEATH
        // follows through the delayed action.
        if (projectile->MoveDelta >= projectile->MaxMove) {
            // The key is the component: one pending end per projectile however many ticks it stays in flight.
            DelayActionManager::Instance().AddDelayAction(
                DelayActionKey::Of(projectile, 0),
                [&entity] {
                    // Capturing the entity by reference works because the action is bound to its
                    // handle and does not run once the entity is gone.
                    StateExtensions::ChangeState(*entity.GetComponent<StateComponent>(), ACTOR_STATE_TYPE::DEATH);
                },
                1, entity.Handle());
        }
    }
    // Runs after the position update, so carried targets land on this tick's x.
    if (move->IsRush) Rush(entity);
}

void ProjectileMoveSystem::Rush(Entity& entity) {
    // Looked up on first use and kept; while the system is not found, each rush tick tries again
    // and does nothing else.
    if (!_sortSystem)
        _sortSystem = GetContexts().GetSystems().GetSystem<BattleTargetSortSystem>(BattleTargetSortSystem::SystemId);
    const auto* team = entity.GetComponent<TeamComponent>();
    if (!_sortSystem || !team) return;
    auto* move = entity.GetComponent<ProjectileMoveComponent>();
    const Vector2Int at = entity.GetComponent<TransformComponent>()->Position();
    const std::vector<Entity*>& targets = _sortSystem->FindBattleTargets(team->EnemyTeam);
    for (size_t i = 0; i < targets.size(); ++i) {
        Entity* target = targets[i];
        auto* targetTransform = target->GetComponent<TransformComponent>();
        if (!targetTransform) continue;
        // A target already carried skips the tests below, so it stays with the projectile even if
        // it stops being a valid target.
        auto carried = std::find(move->RushTargets.begin(), move->RushTargets.end(), target->Guid());
        if (carried == move->RushTargets.end()) {
            const auto* battleTarget = target->GetComponent<BattleTargetComponent>();
            if (!battleTarget || !battleTarget->IsValid) continue;
            const int32_t x = targetTransform->Position().x;
            // Picks a target up once the projectile has passed its near edge; merely touching is
            // not enough. Flying right towards x 130 with radius 20, the near edge is 110: at 100
            // and 110 the target is skipped, at 111 it is taken. Flying left uses the far side, x
            // plus radius, in the same way.
            if (move->Direction == DIRECTION_TYPE::RIGHT ? x - battleTarget->RadiusSize >= at.x
                                                         : x + battleTarget->RadiusSize <= at.x)
                continue;
            // Listing and pausing happen together, once per target, so that OnRemoveEntity can
            // release each pause exactly once.
            move->RushTargets.push_back(target->Guid());
            if (auto* terrain = target->GetComponent<TerrainMoveComponent>()) terrain->Pause(Pause::RUSH_KNOCKBACK);
        }
        // Repeated every tick for new and carried targets alike, and it also forces their y to 0.
        targetTransform->SetPosition(at.x, 0);
    }
}

void ProjectileMoveSystem::OnRemoveEntity(Entity& entity) {
    // The list of carried targets lives in the component, so this has to run while it is still
    // attached.
    if (auto* move = entity.GetComponent<ProjectileMoveComponent>(); move && move->IsRush) {
        Entities& entities = GetContexts().GetEntities();
        // Targets are kept as guids, so one destroyed during the flight is simply not found here.
        for (uint32_t guid : move->RushTargets)
            if (Entity* target = entities.FindEntity(guid))
                if (auto* terrain = target->GetComponent<TerrainMoveComponent>()) terrain->Play(Pause::RUSH_KNOCKBACK);
        // Emptied so that a second call cannot release the same pauses again.
        move->RushTargets.clear();
    }
    ReactiveSystem::OnRemoveEntity(entity);
}

// ---- Hits ----

void ProjectileActiveSystem::Initialize(EcsContexts& contexts) {
    ReactiveSystem::Initialize(contexts);
    // Clear has to remove exactly this observer, or the event manager would keep calling a system
    // that is gone.
    GameEventManager::Instance().AddObserver<CollisionEvent, &ProjectileActiveSystem::OnCollision>(this);
}

void ProjectileActiveSystem::Clear() {
    // At shut-down the event manager may have been destroyed first, and the registration with it.
    if (!GameEventManager::IsNull())
        GameEventManager::Instance().RemoveObserver<CollisionEvent, &ProjectileActiveSystem::OnCollision>(this);
    ReactiveSystem::Clear();
}

void ProjectileActiveSystem::OnCollision(CollisionEvent& ev) {
    if (!ev.EventCollider || !ev.TargetCollider) return;
    Entities& entities = GetContexts().GetEntities();
    Entity* projectile = entities.FindEntity(ev.EventCollider->EntityGuid);
    // Only the event side is checked; an event that has the projectile as its target collider
    // causes no hit.
    if (!projectile || !projectile->HasComponent<ProjectileComponent>()) return;
    Entity* target = entities.FindEntity(ev.TargetCollider->EntityGuid);
    // Either entity may have been destroyed since the colliders were reported.
    if (!target) return;
    const auto* own = projectile->GetComponent<TeamComponent>();
    const auto* other = target->GetComponent<TeamComponent>();
    // Projectiles hit enemies only.
    if (!own || !other || own->EnemyTeam != other->Team) return;
    ActiveProjectile(*projectile, *target);
}

void ProjectileActiveSystem::ActiveProjectile(Entity& projectile, Entity& target) {
    auto* component = projectile.GetComponent<ProjectileComponent>();
    // Overlaps can still arrive after the last allowed hit. With a maximum of 2, the second hit
    // requests DEATH and a third call returns here; a maximum of 0 permits no hit at all.
    if (component->CurrentActionCount >= component->MaxActionCount) return;
    const ProjectileTable_ProjectileData* row = component->ProjectileTableData;
    // The effects below can destroy the projectile or the target, so the handle is used to notice
    // the former, and both guids are read now instead of through the references later.
    const EntityHandle self(&projectile);
    const uint32_t guid = projectile.Guid();
    const uint32_t targetGuid = target.Guid();
    // Each effect gets the projectile's own level and skill and is never passive, whatever the shared event
    // held before; an effect that ends the projectile ends its remaining effects too (they have no source).
    if (const SkillNode* root = row->active_script.GetRootNode())
        for (const SkillNode& node : root->ChildNodes) {
            const Entity* source = self.Get();
            if (!source) break;
            EffectActiveSystem::RaiseSpawnedEffect(node, *source, targetGuid);
        }
    // The effects may have ended the skill and the projectile with it.
    if (!self.Get()) return;
    // The component pointer is still good because the handle was just checked. A hit is counted
    // after its effects, so one that destroys the projectile is not counted.
    ++component->CurrentActionCount;
    // Index 0 means the row has no hit visual.
    if (row->action_visual_effect_idx != 0)
        GetContexts().VisualEffect().CreateVisualEffectGroup(row->action_visual_effect_idx, guid,
                                                             GameUtil::ValueToRatio);
    if (component->CurrentActionCount >= component->MaxActionCount)
        StateExtensions::ChangeState(*projectile.GetComponent<StateComponent>(), ACTOR_STATE_TYPE::DEATH);
}
