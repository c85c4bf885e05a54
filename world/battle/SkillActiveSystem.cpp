// SkillActiveSystem: the refusal ladder, the animation and its event frame, the script walk and delayed nodes.
#include "world/battle/SkillActiveSystem.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/audio/SoundManager.h"
#include "core/log/LogManager.h"
#include "core/math/CustomMath.h"
#include "data/tables/SkillTables.h"
#include "data/tables/TableManager.h"
#include "engine/base/Log.h"
#include "player/notices/PlayerNotices.h"
#include "world/battle/BattleTargetSearchComponent.h"
#include "world/battle/BattleTargetSortSystem.h"
#include "world/battle/EffectActiveSystem.h"
#include "world/battle/GameUtil.h"
#include "world/battle/MpComponent.h"
#include "world/battle/SkillActiveComponent.h"
#include "world/battle/SkillHandlerComponent.h"
#include "world/battle/StanceComponent.h"
#include "world/battle/VisualEffectContext.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GameEventManager.h"
#include "world/ecs/StateComponent.h"
#include "world/ecs/Systems.h"
#include "world/ecs/TickController.h"
#include "world/entity/ClientComponent.h"
#include "world/entity/InfoComponent.h"
#include "world/entity/PlayerUtil.h"
#include "world/entity/TransformComponent.h"
#include "world/events/BattleEvents.h"
#include "world/math/RandomSource.h"
#include "world/physics/TeamComponent.h"
#include "world/stats/StatComponent.h"
#include "world/view/SkeletonController.h"
#include "world/view/SpineComponent.h"
#include "world/view/VisualCostumeComponent.h"

namespace {

// Null when the entity has no SpineComponent or that has no skeleton, so callers must test the
// result.
SkeletonController* ControllerOf(const Entity& entity) {
    const auto* spine = entity.GetComponent<SpineComponent>();
    return spine ? spine->Skeleton() : nullptr;
}

// An entity without an InfoComponent counts as alive.
bool IsDead(const Entity& entity) {
    const auto* info = entity.GetComponent<InfoComponent>();
    return info && info->IsDead();
}

// Switching on passes the guid the effects ran under; switching off passes EmptyGuid, leaving the
// skill id to tell which toggle is meant.
void RaiseToggle(uint32_t entityGuid, int32_t skillId, uint32_t skillGuid, bool enable) {
    GameEventManager::Instance()
        .GetGameEvent<SkillToggleEvent>()
        .SetEntityGuid(entityGuid)
        .SetSkillId(skillId)
        .SetSkillGuid(skillGuid)
        .SetEnable(enable)
        .Notify();
}

// An empty string counts as blank too, since the search finds nothing in it.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// One of the row's cast sounds, picked by the general random source; a player's carries its costume's gender.
void PlayCastSound(const SkillTable_SkillData& row, const Entity& entity) {
    if (row.cast_sound.empty()) return;
    const int32_t count = static_cast<int32_t>(row.cast_sound.size());
    // The result indexes the list unchecked, so the range must leave out its upper bound. The draw
    // comes before the blank test, which makes a blank entry in the row a chance of silence.
    const int32_t index = entity.GetContexts().Services().Random().Range(0, count);
    const std::string& name = row.cast_sound[static_cast<size_t>(index)];
    if (IsBlank(name)) return;
    const auto* info = entity.GetComponent<InfoComponent>();
    if (!info || info->EntityType != ENTITY_TYPE::ACTOR_PLAYER) {
        // Every monster's attack comes here: its name is used as the row holds it, without a copy.
        SoundManager::Instance().PlayEffectOrCheck(name, false, false, 1.0f);
        return;
    }
    const auto* costume = entity.GetComponent<VisualCostumeComponent>();
    const GENDER_TYPE gender = costume ? costume->GetGender() : GENDER_TYPE::MAX;
    // Player sounds exist per gender, "slash" becoming "slash_m" or "slash_f", so without a
    // costume or a definite gender there is no name to play.
    if (gender != GENDER_TYPE::MALE && gender != GENDER_TYPE::FEMALE) return;
    SoundManager::Instance().PlayEffectOrCheck(name + (gender == GENDER_TYPE::MALE ? "_m" : "_f"), false, false, 1.0f);
}

} // namespace

// A depth instead of a flag lets scopes nest: leaving an inner scope does not end the outer one. A
// null system is accepted and counts nothing.
SkillActiveSystem::SystemRequestScope::SystemRequestScope(SkillActiveSystem* system) : _system(system) {
    if (_system) ++_system->_systemRequestDepth;
}

// Being a destructor, this also lowers the depth when an exception leaves the scope.
SkillActiveSystem::SystemRequestScope::~SystemRequestScope() {
    if (_system) --_system->_systemRequestDepth;
}

void SkillActiveSystem::Initialize(EcsContexts& contexts) {
    ReactiveSystem::Initialize(contexts);
    // Guids start over with each initialisation and go up by one per completed activation.
    _skillGuid = DEFAULT_SKILL_GUID;
    GameEventManager::Instance().AddObserver<SkillActiveEvent, &SkillActiveSystem::OnActiveSkill>(this);
}

void SkillActiveSystem::Clear() {
    if (!GameEventManager::IsNull())
        GameEventManager::Instance().RemoveObserver<SkillActiveEvent, &SkillActiveSystem::OnActiveSkill>(this);
    ReactiveSystem::Clear();
    _rest.clear();
    _left.clear();
    _noteLeavers = false;
}

void SkillActiveSystem::Reserve(size_t entities) {
    ReactiveSystem::Reserve(entities);
    _rest.reserve(entities);
    _left.reserve(entities);
}

void SkillActiveSystem::Execute(const std::vector<Entity*>& entities) {
    // Effects raised at an event frame, and the end of a skill, may change who is in the list; the pass walks the
    // list as it was. Most skills only count a tick on, which changes no list: the list is walked as it stands, the
    // tick counted here, up to the first step that may do more.
    size_t next = 0;
    for (; next < entities.size(); ++next) {
        Entity* entity = entities[next];
        if (!entity) continue;
        auto* active = entity->GetComponent<SkillActiveComponent>();
        // UpdateSkillActive does nothing for these.
        if (!active || !active->SkillData || IsDead(*entity)) continue;
        // An event frame or the end: a step that may do more.
        if (AtEventFrame(*active) || active->DeltaTick + 1 >= active->DurationTick) break;
        active->DeltaTick += 1;
    }
    if (next == entities.size()) return;
    // What is left of the list (the system's own, the only one a pass is given) is copied as it stands; who
    // leaves the list from now on is noted as it leaves, so the copy needs no handle of every actor in it.
    _rest.assign(entities.begin() + static_cast<std::ptrdiff_t>(next), entities.end());
    _left.clear();
    _noteLeavers = true;
    for (Entity* entity : _rest) {
        const auto left = std::find_if(_left.begin(), _left.end(),
                                       [entity](const EntityHandle& h) { return h.Peek() == entity; });
        if (left != _left.end() && !(left->Get() && entity->HasComponent<SkillActiveComponent>())) continue;
        UpdateSkillActive(*entity);
    }
    _noteLeavers = false;
}

void SkillActiveSystem::OnRemoveEntity(Entity& entity) {
    if (_noteLeavers && std::none_of(_left.begin(), _left.end(),
                                     [&entity](const EntityHandle& h) { return h.Peek() == &entity; }))
        _left.emplace_back(&entity);
    ReactiveSystem::OnRemoveEntity(entity);
}

bool SkillActiveSystem::AtEventFrame(const SkillActiveComponent& active) {
    // The event frame: (ratio x duration) as an integer, then in single precision x 0.0001.
    const int64_t product = int64_t{active.SkillData->event_frame_ratio} * active.DurationTick;
    const float frame = static_cast<float>(product) * GameUtil::RatioToValue;
    const float delta = static_cast<float>(active.DeltaTick);
    return delta <= frame && frame < static_cast<float>(active.DeltaTick + 1);
}

void SkillActiveSystem::OnActiveSkill(SkillActiveEvent& ev) {
    // A table error ends the handling of this one request; the raiser goes on with its other actors.
    engine::Log::Guarded("skill activation", [&] { HandleActiveSkill(ev); });
}

// Runs the refusals in order: cooldown, toggle-off, then MP. After that an animated skill only
// starts here, its effects coming later from UpdateSkillActive, while one without animation runs
// its effects at once. Cooldown, MP and cast sound follow in both cases.
void SkillActiveSystem::HandleActiveSkill(SkillActiveEvent& ev) {
    // The event object is shared: a skill started by an effect of this one (a summon's passive) refills it.
    const uint32_t entityGuid = ev.EntityGuid;
    // Only the pointer is taken, so the raiser's list must stay alive until this call has copied
    // or walked it.
    const std::vector<uint32_t>* targetGuids = ev.TargetGuids;
    const int32_t level = ev.Level;
    const bool isPassive = ev.IsPassive;
    const bool systemRequest = IsSystemRequest();

    const SkillTable_SkillData& row = TableManager::Instance().SkillTableData()->FindData(ev.SkillId);
    Entity* entity = GetContexts().GetEntities().FindEntity(entityGuid);
    if (!entity) {
        LogManager::Instance().SendWebLog("not exist entity : " + std::to_string(entityGuid));
        return;
    }
    // Passives go straight to their effects: no cooldown, MP, animation or cast sound applies to
    // them.
    if (isPassive) {
        ActiveSkill(row, entityGuid, targetGuids, level, true);
        return;
    }
    auto* handler = entity->GetComponent<SkillHandlerComponent>();
    // This stands before the toggle branch, so a toggle on cooldown can be switched neither on nor
    // off.
    if (handler && handler->IsCooldown(row.idx)) return;
    if (row.active_type == SKILL_ACTIVE_TYPE::TOGGLE && handler && handler->HasToggleSkill(row.idx)) {
        // Switching a running toggle off costs nothing and needs no MP.
        RaiseToggle(entityGuid, row.idx, GameUtil::EmptyGuid, false);
        GameUtil::ApplyCooldown(row, handler);
        return;
    }
    // An exact amount is enough: with use_mp 30, 30 MP passes and 29 is refused. An actor without
    // an MpComponent is not limited.
    if (const auto* mp = entity->GetComponent<MpComponent>(); mp && mp->Mp < row.use_mp) {
        // Only a press of the local player's own button is answered: the world's own requests (automatic skills
        // asking every tick, basic attacks) are refused silently.
        if (!systemRequest && entity->HasComponent<ClientComponent>())
            PlayerNotices::Get().SetSimpleMessage(NotEnoughMpMessage, 0);
        return;
    }

    // Effects run below can destroy the caster, so the raw pointer is renewed from this handle
    // afterwards.
    const EntityHandle self(entity);
    if (row.apply_animation == YES_NO_TYPE::YES) {
        // Every row the start needs is found before anything changes, so a table error leaves the actor as it was.
        const SkillStanceTable_SkillStanceData* stance =
            row.stance_idx != 0 ? &TableManager::Instance().SkillStanceTableData()->FindData(row.stance_idx) : nullptr;
        if (const auto* running = entity->GetComponent<SkillActiveComponent>()) {
            // A skill that may not be cancelled refuses the new one before any cooldown or MP is
            // spent; otherwise the running one is dropped and its remaining effects with it, if
            // its event frame had not come yet.
            if (running->SkillData && running->SkillData->apply_cancel == YES_NO_TYPE::NO) return;
            entity->RemoveComponent<SkillActiveComponent>();
        }
        if (auto* state = entity->GetComponent<StateComponent>())
            StateExtensions::ChangeState(*state, ACTOR_STATE_TYPE::ATTACK);
        entity->RemoveComponent<BattleTargetSearchComponent>();
        auto* active = entity->AddComponent<SkillActiveComponent>();
        active->SkillData = &row;
        // The component makes its own copy, because the effects fire on a later update, when the
        // raiser's list may be gone.
        active->SetTargetGuids(targetGuids);
        active->Level = level;

        SkeletonController* controller = ControllerOf(*entity);
        if (controller) controller->PlayAnimation(PlayerUtil::ToPlayerAnimation(*entity, row.animation), false, 0);
        // Stands for normal speed when the actor has no stats. The visual effect is given this
        // ratio too, so it keeps pace with the animation.
        int32_t speedRatio = GameUtil::ValueToRatio;
        if (auto* stats = entity->GetComponent<StatComponent>(); stats && stats->Stats) {
            // Attack speed is a ratio in 1/10000: 12500 plays the animation at 1.25.
            speedRatio = stats->Stats->FindStat(STAT_TYPE::ATK_SPEED).Value();
            if (controller)
                controller->SetAnimationSpeed(
                    CustomMath::RoundToSecondDecimalPoint(static_cast<float>(speedRatio) * GameUtil::RatioToValue));
        }
        if (stance) {
            active->DurationTick = TickController::SecondRatioToTick(stance->stance_duration);
            entity->AddComponent<StanceComponent>()->SetStance(*stance);
        } else {
            // With no stance the animation sets the length. Without a skeleton it is 0, and the
            // skill still works: the event frame is then 0, so the first update fires the effects
            // and ends the skill.
            active->DurationTick = controller ? controller->GetAnimationFrame() : 0;
        }
        if (row.visual_effect_idx >= 1)
            GetContexts().VisualEffect().CreateVisualEffectGroup(row.visual_effect_idx, entityGuid, speedRatio);
        GameUtil::ApplyCooldown(row, handler);
        // Must come after DurationTick is set, since that length becomes the other skills'
        // cooldown.
        SetClientGlobalCooldown(*entity, handler, *active);
    } else {
        ActiveSkill(row, entityGuid, targetGuids, level, false);
        // The effects have already run, so the caster is looked up again, and its handler is
        // fetched afresh below instead of using the earlier pointer.
        entity = self.Get();
        if (!entity) return;
        if (row.visual_effect_idx >= 1)
            GetContexts().VisualEffect().CreateVisualEffectGroup(row.visual_effect_idx, entityGuid,
                                                                 GameUtil::ValueToRatio);
        GameUtil::ApplyCooldown(row, entity->GetComponent<SkillHandlerComponent>());
    }
    entity = self.Get();
    if (!entity) return;
    // MP is taken only here, after every refusal has had its chance to return.
    GameUtil::ApplyMp(row, *entity);
    PlayCastSound(row, *entity);
}

// While the local player performs a skill that cannot be cancelled, the other animated skills in
// the slots are put on cooldown for its length: a DurationTick of 40 gives each of them 40 ticks.
// Skills without animation are left free, and the skill itself already has its own cooldown.
void SkillActiveSystem::SetClientGlobalCooldown(Entity& entity, SkillHandlerComponent* skillHandler,
                                                const SkillActiveComponent& skillActive) {
    if (!skillHandler || !entity.HasComponent<ClientComponent>()) return;
    if (!skillActive.SkillData || skillActive.SkillData->apply_cancel != YES_NO_TYPE::NO) return;
    const SkillTable* skills = TableManager::Instance().SkillTableData();
    // Walked by index: the list is not changed here, but cooldowns are appended to another list of the slots.
    for (size_t i = 0; i < skillHandler->ActiveSkills.size(); ++i) {
        const int32_t skillId = skillHandler->ActiveSkills[i].SkillId;
        if (skillId == skillActive.SkillData->idx) continue;
        // The lookup that returns null is used so that one missing row costs a warning and not the
        // cooldowns of the remaining slots.
        const SkillTable_SkillData* other = skills->TryFindData(skillId);
        if (!other) {
            engine::Log::Warning("global cooldown: no skill row " + std::to_string(skillId));
            continue;
        }
        if (other->apply_animation == YES_NO_TYPE::YES)
            GameUtil::SetSkillCooldown(skillHandler, skillId, skillActive.DurationTick);
    }
}

void SkillActiveSystem::UpdateSkillActive(Entity& entity) {
    if (IsDead(entity)) return;
    auto* active = entity.GetComponent<SkillActiveComponent>();
    if (!active || !active->SkillData) return;
    const SkillTable_SkillData& row = *active->SkillData;

    if (AtEventFrame(*active)) {
        const EntityHandle self(&entity);
        if (!active->TargetGuids() && row.target == SKILL_TARGET_TYPE::ENEMY) {
            const auto* team = entity.GetComponent<TeamComponent>();
            const auto* sort = GetContexts().GetSystems().GetSystem<BattleTargetSortSystem>(
                BattleTargetSortSystem::SystemId);
            const auto* transform = entity.GetComponent<TransformComponent>();
            const int32_t x = transform ? transform->Position().x : 0;
            if (team && sort) {
                const std::vector<Entity*>& enemies = sort->FindBattleTargets(team->EnemyTeam);
                for (const Entity* enemy : enemies) {
                    const auto* enemyTransform = enemy->GetComponent<TransformComponent>();
                    if (IsDead(*enemy) || !enemyTransform) continue;
                    const int64_t distance = std::llabs(int64_t{enemyTransform->Position().x} - x);
                    if (distance >= row.active_target_range) break;
                    active->AddTargetGuid(enemy->Guid());
                    if (active->TargetGuids()->size() >= static_cast<size_t>(std::max(0, row.active_target_max)))
                        break;
                }
            }
        }
        ActiveSkill(row, entity.Guid(), active->TargetGuids(), active->Level, false);
        // The effects may have taken the skill (or the actor) away.
        if (!self.Get() || entity.GetComponent<SkillActiveComponent>() != active) return;
    }
    active->DeltaTick += 1;
    if (active->DeltaTick < active->DurationTick) return;
    entity.RemoveComponent<StanceComponent>();
    if (SkeletonController* controller = ControllerOf(entity)) controller->SetAnimationSpeed(1.0f);
    if (auto* state = entity.GetComponent<StateComponent>()) {
        // A death requested earlier in this tick is not overridden by the end of the skill.
        if (state->NextState != static_cast<int32_t>(ACTOR_STATE_TYPE::DEATH))
            StateExtensions::ChangeState(*state, ACTOR_STATE_TYPE::IDLE, true);
    }
}

// Raises the effects of the script's top-level nodes under one guid. A script that gives no root
// is logged and has no effects, but a toggle is still announced and the guid still used up.
void SkillActiveSystem::ActiveSkill(const SkillTable_SkillData& skillTable, uint32_t entityGuid,
                                    const std::vector<uint32_t>* targetGuids, int32_t level, bool isPassive) {
    std::string error;
    const SkillNode* root = skillTable.active_effect_idx.GetRootNode(&error);
    if (!root) engine::Log::Error("skill " + std::to_string(skillTable.idx) + " script: " + error);
    const Entity* entity = GetContexts().GetEntities().FindEntity(entityGuid);
    // A missing or dead caster stops here, before a guid is spent.
    if (!entity || IsDead(*entity)) return;
    // Held in a local because an effect may start another skill and move _skillGuid on, while all
    // nodes and the toggle event of this activation must carry the same guid.
    const uint32_t skillGuid = _skillGuid;
    // Node-major: every target receives the first effect before any receives the second. Walked by index, with
    // the lengths read afresh, since effects run inside each raise.
    if (root) {
        // Null and empty lists are treated alike: each node is raised once with EmptyGuid. With
        // nodes A and B and targets 1 and 2 the order is A1, A2, B1, B2.
        const bool hasTargets = targetGuids && !targetGuids->empty();
        for (size_t n = 0; n < root->ChildNodes.size(); ++n) {
            const SkillNode& node = root->ChildNodes[n];
            if (hasTargets) {
                for (size_t t = 0; t < targetGuids->size(); ++t)
                    ActiveSkillTarget(node, entityGuid, level, (*targetGuids)[t], isPassive, skillGuid);
            } else {
                ActiveSkillTarget(node, entityGuid, level, GameUtil::EmptyGuid, isPassive, skillGuid);
            }
        }
    }
    // Announced after the effects raised at once, with the same guid, so the toggle can be matched
    // to what they created.
    if (skillTable.active_type == SKILL_ACTIVE_TYPE::TOGGLE) RaiseToggle(entityGuid, skillTable.idx, skillGuid, true);
    _skillGuid += 1;
}

void SkillActiveSystem::ActiveSkillTarget(const SkillNode& skillNode, uint32_t entityGuid, int32_t level,
                                          uint32_t targetGuid, bool isPassive, uint32_t skillGuid) {
    // Without a delay the effect runs inside this call, before the next target or node is reached.
    if (skillNode.DelayTimeRatio <= 0) {
        EffectActiveSystem::RaiseEffectActive(skillNode, entityGuid, targetGuid, level, isPassive, skillGuid);
        return;
    }
    // The node lives with its table row; the values are those of now, whatever happens to the skill meanwhile.
    const SkillNode* node = &skillNode;
    Entity* caster = GetContexts().GetEntities().FindEntity(entityGuid);
    DelayActionManager::Instance().AddDelayAction(
        DelayActionKey::Of(this, ++_delayedNodeSerial),
        [node, entityGuid, level, targetGuid, isPassive, skillGuid] {
            EffectActiveSystem::RaiseEffectActive(*node, entityGuid, targetGuid, level, isPassive, skillGuid);
        },
        TickController::SecondRatioToTick(skillNode.DelayTimeRatio), EntityHandle(caster));
}
