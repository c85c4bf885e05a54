// Area effects: their factory and rows, the sensing cycle of their states, their effect on what they detect, and
// their removal.
#include "world/battle/AreaEffectContext.h"

#include <algorithm>
#include <string>

#include "core/pools/GameObjectPoolManager.h"
#include "data/tables/SkillTables.h"
#include "data/tables/TableManager.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "world/battle/AreaEffectActiveSystem.h"
#include "world/battle/AreaEffectComponent.h"
#include "world/battle/AreaEffectStates.h"
#include "world/battle/ChildEntitySpawn.h"
#include "world/battle/EffectActiveSystem.h"
#include "world/battle/GameUtil.h"
#include "world/battle/SkillContext.h"
#include "world/battle/VisualEffectContext.h"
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
#include "world/events/CollisionEvents.h"
#include "world/math/RandomSource.h"
#include "world/physics/Box2DComponent.h"
#include "world/physics/ColliderTag.h"
#include "world/physics/TeamComponent.h"
#include "world/view/EntityFollowComponent.h"
#include "world/view/RenderComponent.h"
#include "world/view/SkeletonController.h"
#include "world/view/SpineComponent.h"

namespace {

// Builds area effects and runs them from creation to removal. The factory assembles an entity
// whose sensing circle is off and starts it in the idle state, which switches the circle off and
// on again at each interval. A detection then arrives as an event at the active system, which
// raises the effects of the script that the idle state stored in the component. When the duration
// is over, the end state schedules the removal, which undoes the registrations, returns the scene
// object and destroys the entity.
constexpr ChildEntityKind kAreaEffectKind{ENTITY_TYPE::AREA_EFFECT, "area effect", "caster", "area-effect pool",
                                          &GameObjectPoolManager::SpawnAreaEffectPrefab,
                                          &GameObjectPoolManager::DespawnAreaEffectPrefab};

const AreaEffectTable_AreaEffectData* RowOf(const Entity& entity) {
    const auto* area = entity.GetComponent<AreaEffectComponent>();
    return area ? area->AreaEffectTableData : nullptr;
}

SkeletonController* SkeletonOf(const Entity& entity) {
    const auto* spine = entity.GetComponent<SpineComponent>();
    return spine ? spine->Skeleton() : nullptr;
}

// Needs an entity with a state component, which the factory gives to each area effect.
void Force(Entity& entity, AREA_EFFECT_STATE_TYPE state) {
    entity.GetComponent<StateComponent>()->ChangeState(static_cast<int32_t>(state), true);
}

} // namespace

// ---- Factory ----

Entity* AreaEffectContext::CreateAreaEffect(int32_t areaEffectId, uint32_t parentGuid, int32_t level,
                                            uint32_t skillGuid) {
    const auto* row = TableManager::Instance().AreaEffectTableData()->TryFindData(areaEffectId);
    if (!row) {
        engine::Log::Error("area effect: no area effect row " + std::to_string(areaEffectId));
        return nullptr;
    }
    const ChildEntity child =
        ChildEntitySpawn::Spawn(*this, kAreaEffectKind, areaEffectId, row->prefab_name, parentGuid, level, skillGuid);
    Entity* entity = child.entity;
    if (!entity) return nullptr;
    const TransformComponent* parentTransform = child.parentTransform;
    entity->AddComponent<AreaEffectComponent>()->SetAreaEffectTableData(row);

    // In front of the caster; the area effect itself keeps the default facing whatever the caster faces.
    const Vector2Int at = parentTransform->Position();
    // With the caster at x 500 and a move_param of 200, the effect lies at x 700 when the caster
    // faces right and at x 300 otherwise.
    const int32_t ahead = parentTransform->Direction() == DIRECTION_TYPE::RIGHT ? row->move_param : -row->move_param;
    entity->AddComponent<TransformComponent>()->Initialize({at.x + ahead, at.y + row->height_param});
    if (row->move_type == AREA_EFFECT_MOVE_TYPE::FOLLOW) {
        // Following puts it at the caster's centre plus the offset, so it stands on the caster's own position; the
        // placement above holds only until the first following step.
        auto* follow = entity->AddComponent<EntityFollowComponent>();
        follow->FollowEntityGuid = parentGuid;
        // A caster whose centre is 80 above its position gives an offset of -80, so the two cancel
        // out. Neither move_param nor height_param has a part in it.
        follow->FollowOffset = Vector2Int(0, -parentTransform->CenterOffset().y);
    }

    auto* body = entity->AddComponent<Box2DComponent>();
    // Box2D puts a resting body to sleep, and an area effect that does not follow its caster lies
    // still.
    body->SetAutoSleeping(false);
    body->AddCircleCollider(ENTITY_TYPE::AREA_EFFECT, COLLIDER_TYPE::DETECT, static_cast<float>(row->collider_radius),
                            0.0f, 0.0f, false);
    // The circle starts switched off, so nothing is sensed before the idle state's first interval
    // has passed.
    body->SetEnable(false);

    ChildEntitySpawn::AttachViewAndTeam(*entity, *child.parent, *child.spawned, false);

    auto* states = entity->AddComponent<StateComponent>();
    states->SetStateCount(static_cast<int32_t>(AREA_EFFECT_STATE_TYPE::MAX));
    states->SetState<AreaEffectIdleState>(static_cast<int32_t>(AREA_EFFECT_STATE_TYPE::IDLE));
    states->SetState<AreaEffectBeginState>(static_cast<int32_t>(AREA_EFFECT_STATE_TYPE::BEGIN));
    states->SetState<AreaEffectEndState>(static_cast<int32_t>(AREA_EFFECT_STATE_TYPE::END));
    // The idle state comes first because its BeginState stores the script and works out the
    // intervals that sensing depends on.
    states->NextState = static_cast<int32_t>(AREA_EFFECT_STATE_TYPE::IDLE);

    _areaEffects.push_back(entity);
    // DestroyAreaEffect undoes this registration and the list entry above; anything else
    // registered here has to be undone there too.
    Contexts().Skill().AddEntity(*entity);
    return entity;
}

Entity* AreaEffectContext::CreateAreaEffect(int32_t areaEffectId, uint32_t parentGuid,
                                            const AreaEffectTable_AreaEffectData& row, Vector2Int start,
                                            DIRECTION_TYPE direction, int32_t loopIndex, int32_t level,
                                            uint32_t skillGuid) {
    // This first places the effect by the caster's present position and facing. Both may have
    // changed since the cast, so the position is set again below.
    Entity* entity = CreateAreaEffect(areaEffectId, parentGuid, level, skillGuid);
    if (!entity) return nullptr;
    const int32_t sign = direction == DIRECTION_TYPE::RIGHT ? 1 : -1;
    // With start x 100, move_param 200 and multiple_param 150, member 2 lies 200 + 2 x 150 = 500
    // ahead: at x 600 facing right, at x -400 facing left.
    entity->GetComponent<TransformComponent>()->SetPosition(
        start.x + sign * (row.move_param + loopIndex * row.multiple_param), start.y + row.height_param);
    return entity;
}

void AreaEffectContext::CreateMultipleAreaEffect(int32_t areaEffectId, uint32_t parentGuid,
                                                 const EffectTable_EffectData& effectData, int32_t level,
                                                 uint32_t skillGuid) {
    const auto* row = TableManager::Instance().AreaEffectTableData()->TryFindData(areaEffectId);
    const Entity* parent = Contexts().GetEntities().FindEntity(parentGuid);
    const auto* transform = parent ? parent->GetComponent<TransformComponent>() : nullptr;
    if (!row || !transform) {
        engine::Log::Error("area effect row " + std::to_string(areaEffectId) + ": no row or no caster");
        return;
    }
    // The start and the facing are those of the cast, not of the moment each member appears.
    const Vector2Int start = transform->Position();
    const DIRECTION_TYPE direction = transform->Direction();
    // Member 0 is made at once and outside the loop, so a loop_count of 0 or 1 still gives one
    // area effect.
    CreateAreaEffect(areaEffectId, parentGuid, *row, start, direction, 0, level, skillGuid);
    for (int32_t i = 1; i < effectData.loop_count; ++i) {
        // The product is converted to ticks, rather than one converted delay being multiplied, so
        // rounding does not add up from member to member.
        const int32_t delay = TickController::SecondRatioToTick(i * effectData.loop_delay_ratio);
        DelayActionManager::Instance().AddDelayAction(
            DelayActionKey::Of(this, ++_memberSerial),
            [this, areaEffectId, parentGuid, start, direction, i, level, skillGuid] {
                // This runs after the call has returned, so it relies on ids and copied values and
                // looks the row up again instead of keeping a reference.
                if (const auto* r = TableManager::Instance().AreaEffectTableData()->TryFindData(areaEffectId))
                    CreateAreaEffect(areaEffectId, parentGuid, *r, start, direction, i, level, skillGuid);
            },
            delay);
    }
}

void AreaEffectContext::DelayDestroyAreaEffect(Entity& entity, int32_t delayTick) {
    // The lambda captures the entity by reference and outlives this call, which is why the
    // entity's handle is passed along with it.
    DelayActionManager::Instance().AddDelayAction(
        DelayActionKey::Of(&entity, 0), [this, &entity] { DestroyAreaEffect(entity); }, delayTick, entity.Handle());
}

void AreaEffectContext::DestroyAreaEffect(Entity& entity) {
    // The entity is destroyed last, because the steps before it still read its components and its
    // address.
    Contexts().Skill().RemoveEntity(entity);
    const auto* render = entity.GetComponent<RenderComponent>();
    if (render && render->ThisTransform && !GameObjectPoolManager::IsNull())
        GameObjectPoolManager::Instance().DespawnAreaEffectPrefab(render->ThisTransform.Get());
    // Clear loops until this list is empty, so it would not end if the entry stayed.
    std::erase(_areaEffects, &entity);
    DestroyEntity(entity.Guid());
}

// Each DestroyAreaEffect call removes its own entry from the list. The loop therefore asks for the
// last element afresh and holds no iterator that the removal could invalidate.
void AreaEffectContext::Clear() {
    while (!_areaEffects.empty()) DestroyAreaEffect(*_areaEffects.back());
    BaseContext::Clear();
}

// ---- States ----

void AreaEffectIdleState::BeginState() {
    Entity* entity = GetEntity();
    const AreaEffectTable_AreaEffectData* row = RowOf(*entity);
    _deltaTick = 0;
    _deltaCount = 0;
    auto* area = entity->GetComponent<AreaEffectComponent>();
    // OnDetect reads this root from the component. While it is null, detections raise no script
    // effects.
    area->SetCurrentSkill(row ? row->update_script.GetRootNode() : nullptr);
    if (SkeletonController* skeleton = SkeletonOf(*entity); skeleton && row) {
        std::string name;
        IRandomSource* random = entity->GetContexts().Services().FindRandom();
        // The size is passed as the upper bound, so Range has to exclude it for the index to stay
        // inside the list.
        if (!row->animation_names.empty() && random)
            name = row->animation_names[static_cast<size_t>(
                random->Range(0, static_cast<int32_t>(row->animation_names.size())))];
        skeleton->PlayAnimation(name, row->update_animation_loop == YES_NO_TYPE::YES, 0);
    }
    // Without a row the duration is 0, and the first update already forces END.
    _durationTick = row ? TickController::SecondRatioToTick(row->duration_ratio) : 0;
    // UpdateState divides by this value, so it is kept at 1 or more. A delay that converts to 0
    // ticks therefore pulses on each update until the count is used up.
    _eventTick = std::max(1, row ? TickController::SecondRatioToTick(row->update_delay_ratio) : 1);
    _loopCount = row ? row->update_count : 0;
}

void AreaEffectIdleState::UpdateState() {
    // The end is tested before the tick is counted. With a duration of 10, an interval of 3 and a
    // count of 5, the pulses come on updates 3, 6 and 9, and update 11 forces END, so the duration
    // can cut the count short.
    if (_deltaTick >= _durationTick) {
        Force(*GetEntity(), AREA_EFFECT_STATE_TYPE::END);
        return;
    }
    ++_deltaTick;
    if (_deltaCount < _loopCount && _deltaTick % _eventTick == 0) ActiveBox2d();
}

void AreaEffectIdleState::ActiveBox2d() {
    Entity* entity = GetEntity();
    // On the first pulse the circle is still off from the factory, so that pulse only switches it
    // on.
    if (auto* body = entity->GetComponent<Box2DComponent>()) body->SetEnable(false);
    ++_deltaCount;
    // Switching it on again makes everything inside a new overlap, affected once more.
    DelayActionManager::Instance().AddDelayAction<&AreaEffectIdleState::EnableBox2d>(this, 1, entity->Handle());
}

void AreaEffectIdleState::EnableBox2d() {
    // Called by the delayed action, so the entity is fetched again here. The circle then stays on
    // until the next pulse; after the last one, later arrivals can still be detected.
    if (Entity* entity = GetEntity())
        if (auto* body = entity->GetComponent<Box2DComponent>()) body->SetEnable(true);
}

void AreaEffectIdleState::EndState() {
    if (SkeletonController* skeleton = SkeletonOf(*GetEntity())) skeleton->StopAnimation();
}

void AreaEffectIdleState::Reuse() {
    EntityState::Reuse();
    _deltaTick = _deltaCount = _durationTick = _loopCount = 0;
    // Goes back to 1 and not 0, because it is used as a divisor.
    _eventTick = 1;
}

void AreaEffectBeginState::BeginState() {
    // A duration of 0 makes the first comparison in UpdateState true at once.
    _durationTick = 0;
    _deltaTick = 0;
    if (SkeletonController* skeleton = SkeletonOf(*GetEntity())) (void)skeleton->FindAnimation("start");
}

void AreaEffectBeginState::UpdateState() {
    if (_deltaTick >= _durationTick) Force(*GetEntity(), AREA_EFFECT_STATE_TYPE::IDLE);
    ++_deltaTick;
}

void AreaEffectEndState::BeginState() {
    Entity* entity = GetEntity();
    _durationTick = 1;
    // The animation is looked up first, so a skeleton without "end" is not asked to play it.
    if (SkeletonController* skeleton = SkeletonOf(*entity); skeleton && skeleton->FindAnimation("end"))
        skeleton->PlayAnimation("end", false, 0);
    const AreaEffectTable_AreaEffectData* row = RowOf(*entity);
    // Index 0 stands for no finish effect. The effect is created while the guid still belongs to a
    // living entity.
    if (row && row->finish_visual_effect_idx != 0)
        entity->GetContexts().VisualEffect().CreateVisualEffectGroup(row->finish_visual_effect_idx, entity->Guid(),
                                                                     GameUtil::ValueToRatio);
    // The removal waits a tick because destroying the entity here would take it away in the middle
    // of its own state change.
    entity->GetContexts().AreaEffect().DelayDestroyAreaEffect(*entity, 1);
}

// ---- Effect on what it detects ----

void AreaEffectActiveSystem::Initialize(EcsContexts& contexts) {
    ReactiveSystem::Initialize(contexts);
    // The event manager is a singleton that keeps a pointer to this system, so Clear has to remove
    // the observer before the system goes away.
    GameEventManager::Instance().AddObserver<DetectCollisionEvent, &AreaEffectActiveSystem::OnDetect>(this);
}

void AreaEffectActiveSystem::Clear() {
    if (!GameEventManager::IsNull())
        GameEventManager::Instance().RemoveObserver<DetectCollisionEvent, &AreaEffectActiveSystem::OnDetect>(this);
    ReactiveSystem::Clear();
}

void AreaEffectActiveSystem::OnDetect(DetectCollisionEvent& ev) {
    if (!ev.EventCollider || !ev.TargetCollider) return;
    Entities& entities = GetContexts().GetEntities();
    Entity* area = entities.FindEntity(ev.EventCollider->EntityGuid);
    // Detections of other kinds of entity arrive here too. One counts only when the area effect is
    // the event's own collider, not when it is the target.
    if (!area || !area->HasComponent<AreaEffectComponent>()) return;
    Entity* target = entities.FindEntity(ev.TargetCollider->EntityGuid);
    if (!target) return;
    const auto* component = area->GetComponent<AreaEffectComponent>();
    const AreaEffectTable_AreaEffectData* row = component->AreaEffectTableData;
    const auto* own = area->GetComponent<TeamComponent>();
    const auto* other = target->GetComponent<TeamComponent>();
    // The target must belong to the team the area effect names as its enemy; merely being on a
    // different team is not enough. A missing team component on either side counts as no match,
    // and other target types pass both tests.
    if (row->target == AREA_EFFECT_TARGET_TYPE::ENEMY && (!own || !other || other->Team != own->EnemyTeam)) return;
    if (row->target == AREA_EFFECT_TARGET_TYPE::ALLY && (!own || !other || other->Team != own->Team)) return;
    // The effects raised below can destroy the area or the target, so the handle and the copied
    // guids are used from here on instead of the pointers.
    const EntityHandle self(area);
    const uint32_t guid = area->Guid();
    const uint32_t targetGuid = target->Guid();
    // As a projectile's hit: the area's own level and skill, never passive, and no effects after the area ends.
    if (const SkillNode* root = component->CurrentSkill)
        for (const SkillNode& node : root->ChildNodes) {
            const Entity* source = self.Get();
            if (!source) break;
            EffectActiveSystem::RaiseSpawnedEffect(node, *source, targetGuid);
        }
    if (!self.Get()) return;
    // This comes once for each accepted detection, even when the script is empty. The row is table
    // data, so it is still valid after the effects have run.
    if (row->update_visual_effect_idx != 0)
        GetContexts().VisualEffect().CreateVisualEffectGroup(row->update_visual_effect_idx, guid,
                                                             GameUtil::ValueToRatio);
}
