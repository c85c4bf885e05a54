// BattleTargetSearchSystem: detection circles and the targets they find.
#include "world/battle/BattleTargetSearchSystem.h"

#include <algorithm>
#include <array>

#include "data/tables/SkillTables.h"
#include "world/battle/AttackComponent.h"
#include "world/battle/BattleTargetComponent.h"
#include "world/battle/BattleTargetSearchComponent.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GameEventManager.h"
#include "world/entity/InfoComponent.h"
#include "world/events/CollisionEvents.h"
#include "world/physics/Box2DComponent.h"
#include "world/physics/ColliderTag.h"
#include "world/physics/TeamComponent.h"

namespace {
// What a search can find: never NPCs, pets, projectiles, area effects or effects.
constexpr std::array<ENTITY_TYPE, 4> kDetectTargets{ENTITY_TYPE::ACTOR_PLAYER, ENTITY_TYPE::ACTOR_MONSTER,
                                                    ENTITY_TYPE::ACTOR_BOSS, ENTITY_TYPE::ACTOR_PROP};
// Room reserved up front, not a limit: both lists grow past it when more actors search.
constexpr size_t kReservedSearchers = 64;
} // namespace

void BattleTargetSearchSystem::Initialize(EcsContexts& contexts) {
    ReactiveSystem::Initialize(contexts);
    // Filled inside the physics step: room for a battle's searchers up front keeps those ticks from allocating.
    _removeTargetSearchGuids.reserve(kReservedSearchers);
    GameEventManager::Instance()
        .AddObserver<DetectCollisionEvent, &BattleTargetSearchSystem::OnDetectCollision>(this);
}

void BattleTargetSearchSystem::Clear() {
    if (!GameEventManager::IsNull())
        GameEventManager::Instance()
            .RemoveObserver<DetectCollisionEvent, &BattleTargetSearchSystem::OnDetectCollision>(this);
    ReactiveSystem::Clear();
    _removeTargetSearchGuids.clear();
}

// OnDetectCollision only queues guids, and the components come off here, outside the collision
// handler. An actor may have vanished in between, so each guid is looked up again and a missing
// one is skipped.
void BattleTargetSearchSystem::ExecuteOnce() {
    Entities& entities = GetContexts().GetEntities();
    for (size_t i = 0; i < _removeTargetSearchGuids.size(); ++i)
        if (Entity* entity = entities.FindEntity(_removeTargetSearchGuids[i]))
            entity->RemoveComponent<BattleTargetSearchComponent>();
    _removeTargetSearchGuids.clear();
}

void BattleTargetSearchSystem::OnAddEntity(Entity& entity) {
    ReactiveSystem::OnAddEntity(entity);
    auto* search = entity.GetComponent<BattleTargetSearchComponent>();
    const auto* attack = entity.GetComponent<AttackComponent>();
    search->SearchRange = attack && attack->AttackSkill ? attack->AttackSkill->active_target_range : 0;
    if (const auto* team = entity.GetComponent<TeamComponent>()) search->TargetTeam = team->EnemyTeam;
    auto* body = entity.GetComponent<Box2DComponent>();
    if (!body) return;
    const auto* info = entity.GetComponent<InfoComponent>();
    const ENTITY_TYPE own = info ? info->EntityType : ENTITY_TYPE::ACTOR_PLAYER;
    SwitchOnCircle(*body, *entity.GetComponent<BattleTargetComponent>(), own, *search);
}

engine::ShapeId BattleTargetSearchSystem::SwitchOnCircle(Box2DComponent& body, BattleTargetComponent& target,
                                                         ENTITY_TYPE own, const BattleTargetSearchComponent& search) {
    BattleTargetComponent::DetectCircle& kept = target.KeptDetectCircle;
    if (kept.shape && kept.range == search.SearchRange && kept.team == search.TargetTeam && kept.own == own &&
        body.SetColliderEnabled(kept.shape, true))
        return kept.shape;
    // The first search, or one that needs another circle (a new body, reach, team or kind): the old one goes.
    if (kept.shape) body.RemoveCollider(kept.shape);
    // Only bodies of the target team can become targets (OnDetectCollision drops the rest), so the circle is
    // never paired with any other: in a crowd those pairs would be most of the physics step's work.
    kept = {body.AddCircleCollider(own, COLLIDER_TYPE::DETECT, static_cast<float>(search.SearchRange), 0.0f,
                                   static_cast<float>(DetectOffsetY), kDetectTargets, true, search.TargetTeam),
            search.SearchRange, search.TargetTeam, own};
    return kept.shape;
}

void BattleTargetSearchSystem::OnRemoveEntity(Entity& entity) {
    // Switched off, not removed: the actor's next search switches it on again.
    if (auto* body = entity.GetComponent<Box2DComponent>())
        if (const auto* target = entity.GetComponent<BattleTargetComponent>())
            body->SetColliderEnabled(target->KeptDetectCircle.shape, false);
    ReactiveSystem::OnRemoveEntity(entity);
}

void BattleTargetSearchSystem::OnDetectCollision(DetectCollisionEvent& ev) {
    if (!ev.EventCollider || !ev.TargetCollider) return;
    const uint32_t searcherGuid = ev.EventCollider->EntityGuid;
    Entities& entities = GetContexts().GetEntities();
    Entity* searcher = entities.FindEntity(searcherGuid);
    Entity* touched = entities.FindEntity(ev.TargetCollider->EntityGuid);
    // Only an actor searching now, with a body for its circle (a search that ended within this step is over).
    if (!searcher || !touched || !searcher->HasComponent<Box2DComponent>()) return;
    const auto* search = searcher->GetComponent<BattleTargetSearchComponent>();
    const auto* team = touched->GetComponent<TeamComponent>();
    auto* target = searcher->GetComponent<BattleTargetComponent>();
    if (!search || !team || !target || team->Team != search->TargetTeam) return;
    target->AddEnemyTarget(touched->Guid());
    if (std::find(_removeTargetSearchGuids.begin(), _removeTargetSearchGuids.end(), searcherGuid) ==
        _removeTargetSearchGuids.end())
        _removeTargetSearchGuids.push_back(searcherGuid);
}
