// MonsterContext: building monsters from their actor and status rows, their state set, and their removal.
#include "world/battle/MonsterContext.h"

#include <algorithm>
#include <string>

#include "data/stats/ActorStat.h"
#include "data/stats/ActorStats.h"
#include "data/tables/ActorTables.h"
#include "data/tables/SkillTables.h"
#include "data/tables/TableManager.h"
#include "engine/base/Log.h"
#include "world/battle/ActorView.h"
#include "world/battle/AttackComponent.h"
#include "world/battle/BattleTargetComponent.h"
#include "world/battle/BuffComponent.h"
#include "world/battle/GameUtil.h"
#include "world/battle/HpComponent.h"
#include "world/battle/MonsterStates.h"
#include "world/battle/SkillContext.h"
#include "world/battle/TerrainMoveComponent.h"
#include "world/ecs/ActorStateType.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GameEventManager.h"
#include "world/ecs/StateComponent.h"
#include "world/ecs/TickController.h"
#include "world/entity/InfoComponent.h"
#include "world/entity/TransformComponent.h"
#include "world/events/BattleEvents.h"
#include "world/events/UiWorldEvents.h"
#include "world/physics/Box2DComponent.h"
#include "world/physics/LifeTimeComponent.h"
#include "world/physics/TeamComponent.h"
#include "world/stats/StatComponent.h"

namespace {
/// Action numbers of a monster's passive skills (one per list position) in its delayed-action keys.
constexpr uint32_t kPassiveActionBase = 0x4D500000u;
} // namespace

// Builds monsters out of table rows, tracks them in _monsters and takes them apart again. Creation
// looks up the rows and takes a view first, because those steps can fail, and makes the entity
// after that. The components then go on in dependency order: stats before the HP maximum, team
// before facing, facing before movement, the state component before SetState. The finished monster
// is listed, its passives are queued, its name plate is announced and it is registered with the
// skill context. DestroyMonster undoes this before the entity itself goes, and Clear repeats that
// until the list is empty.
Entity* MonsterContext::CreateMonster(int32_t actorId, int32_t level, uint32_t parentGuid) {
    TableManager& tables = TableManager::Instance();
    const auto* row = tables.ActorTableData()->TryFindData(actorId);
    if (!row) {
        engine::Log::Error("monster: no actor row " + std::to_string(actorId));
        return nullptr;
    }
    const auto* status = tables.ActorStatusTableData()->TryFindData(row->status_idx);
    // Only the first attack skill is used. An empty list gives null instead of calling front() on
    // it, and is then rejected like a missing skill row.
    const auto* attack =
        row->attack_skills.empty() ? nullptr : tables.SkillTableData()->TryFindData(row->attack_skills.front());
    // When both rows are missing, the log names only the status row.
    if (!status || !attack) {
        engine::Log::Error("monster " + std::to_string(actorId) + ": " +
                           (status ? "no attack skill row" : "no status row " + std::to_string(row->status_idx)));
        return nullptr;
    }
    // From here on a failure has to give the view back; before this point there is nothing to
    // undo.
    const ActorView view = SpawnActorView(row->prefab);
    if (!view) return nullptr;
    Entity* entity = CreateEntity();
    if (!entity) {
        // The view is not attached to an entity yet, so it is returned directly.
        DespawnActorView(view);
        return nullptr;
    }
    const uint32_t guid = entity->Guid();
    // A parent that no longer exists also gives null here. The monster is then placed as if it had
    // none, although its info keeps the guid it was given.
    Entity* parent = parentGuid == GameUtil::EmptyGuid ? nullptr : Contexts().GetEntities().FindEntity(parentGuid);

    auto* info = entity->AddComponent<InfoComponent>();
    info->SetEntityType(ENTITY_TYPE::ACTOR_MONSTER);
    info->SetTableId(actorId);
    info->SetLevel(level);
    info->SetParentGuid(parentGuid);

    auto* stats = entity->AddComponent<StatComponent>();
    stats->InitializeActorStats();
    stats->SetMainStatType(row->main_stat);
    // Must come before HP_MAX is read for the HpComponent below.
    stats->ApplyStats(*status, level);

    auto* transform = entity->AddComponent<TransformComponent>();
    transform->Initialize({0, 0});

    auto* body = entity->AddComponent<Box2DComponent>();
    body->SetAutoSleeping(false);
    const float radius = static_cast<float>(row->collider_radius);
    body->AddCircleCollider(ENTITY_TYPE::ACTOR_MONSTER, COLLIDER_TYPE::HIT, radius, 0.0f, radius,
                            std::span<const ENTITY_TYPE>{}, false);

    AttachActorView(*entity, view, MonsterSortingOrder);

    auto* team = entity->AddComponent<TeamComponent>();
    const auto* parentTeam = parent ? parent->GetComponent<TeamComponent>() : nullptr;
    // A parent without a team counts as no parent: the monster goes to team B and keeps the (0, 0)
    // set above.
    if (parentTeam) {
        team->SetTeam(parentTeam->Team);
        if (const auto* at = parent->GetComponent<TransformComponent>()) transform->SetPosition(at->Position());
    } else {
        team->SetTeam(TEAM_TYPE::B);
    }
    // Team A faces right, any other team left. Transform and movement get the same value so that
    // they agree from the start.
    const DIRECTION_TYPE facing = team->Team == TEAM_TYPE::A ? DIRECTION_TYPE::RIGHT : DIRECTION_TYPE::LEFT;
    transform->SetDirection(facing);

    entity->AddComponent<AttackComponent>()->SetAttackSkill(attack);
    entity->AddComponent<BuffComponent>();
    entity->AddComponent<HpComponent>()->SetMaxHp(stats->Stats->FindStat(STAT_TYPE::HP_MAX).Value());
    entity->AddComponent<BattleTargetComponent>()->SetRadiusSize(row->collider_radius);
    // With a ratio of 0 or less the monster gets no lifetime component at all.
    if (row->duration_ratio > 0) entity->AddComponent<LifeTimeComponent>()->SetDurationRatio(row->duration_ratio);
    auto* move = entity->AddComponent<TerrainMoveComponent>();
    move->SetDirection(facing);
    move->SetSpeedRatio(0);
    entity->AddComponent<StateComponent>();
    // Needs the StateComponent added just before; without one SetState returns without doing
    // anything.
    SetState(*entity);

    _monsters.push_back(entity);

    // Passive skills start at the next delayed-action pass, in the row's order.
    for (size_t i = 0; i < row->passive_skills.size(); ++i) {
        const int32_t skillId = row->passive_skills[i];
        // The list position is part of the key, so two passives of one monster stay separate
        // entries: position 0 uses the base itself, position 1 the base plus 1. The action holds
        // the guid and skill id by value and is bound to the entity's handle, so it needs no
        // pointer to the monster.
        DelayActionManager::Instance().AddDelayAction(
            DelayActionKey::Of(entity, kPassiveActionBase + static_cast<uint32_t>(i)),
            [guid, skillId] {
                // The event object is shared between senders, so the null target list is set
                // explicitly too; otherwise an earlier sender's targets could remain.
                GameEventManager::Instance()
                    .GetGameEvent<SkillActiveEvent>()
                    .SetEntityGuid(guid)
                    .SetTargetGuids(nullptr)
                    .SetSkillId(skillId)
                    .SetLevel(1)
                    .SetIsPassive(true)
                    .Notify();
            },
            TickController::SecondRatioToTick(1), entity->Handle());
    }

    GameEventManager::Instance()
        .GetGameEvent<UiAddHudEvent>()
        .SetGuid(guid)
        .SetName(row->name)
        .SetActorType(row->actor_type)
        .SetHeight(0)
        .SetTeam(team->Team)
        .SetIsClient(false)
        .SetGuildMark(0)
        .SetGuildName({})
        .Notify();
    Contexts().Skill().AddEntity(*entity);
    return entity;
}

Entity* MonsterContext::CreateMonster(int32_t actorId, int32_t level, uint32_t parentGuid, uint32_t skillGuid) {
    Entity* entity = CreateMonster(actorId, level, parentGuid);
    // A failed build passes through as nullptr.
    if (entity) entity->GetComponent<InfoComponent>()->SetSkillGuid(skillGuid);
    return entity;
}

void MonsterContext::SetState(Entity& entity) {
    auto* states = entity.GetComponent<StateComponent>();
    if (!states) return;
    // MAX sizes the table so that the enum values can serve as slot numbers; this has to precede
    // the SetState calls.
    states->SetStateCount(static_cast<int32_t>(ACTOR_STATE_TYPE::MAX));
    states->SetState<MonsterIdleState>(ACTOR_STATE_TYPE::IDLE);
    states->SetState<MonsterMoveState>(ACTOR_STATE_TYPE::MOVE);
    states->SetState<MonsterAttackState>(ACTOR_STATE_TYPE::ATTACK);
    states->SetState<ActorSkillState>(ACTOR_STATE_TYPE::SKILL);
    states->SetState<ActorStunState>(ACTOR_STATE_TYPE::STUN);
    states->SetState<MonsterDeathState>(ACTOR_STATE_TYPE::DEATH);
    states->SetState<ActorWaitState>(ACTOR_STATE_TYPE::WAIT);
    // Only names the starting state; nothing is entered here.
    states->NextState = static_cast<int32_t>(ACTOR_STATE_TYPE::IDLE);
}

void MonsterContext::DestroyMonster(Entity& entity) {
    Contexts().Skill().RemoveEntity(entity);
    // A world destroyed at shut-down may outlive the event manager.
    if (!GameEventManager::IsNull())
        GameEventManager::Instance().GetGameEvent<UiRemoveHudEvent>().SetGuid(entity.Guid()).Notify();
    DespawnActorOf(entity);
    // Has to happen before the entity is destroyed, so no dangling pointer stays in the list. The
    // loop in Clear also depends on it: without the erase it would never end.
    std::erase(_monsters, &entity);
    DestroyEntity(entity.Guid());
}

void MonsterContext::Clear() {
    while (!_monsters.empty()) DestroyMonster(*_monsters.back());
    // The base is cleared last, because DestroyMonster still works through the context.
    BaseContext::Clear();
}
