// The buff kinds' own effects on top of the base creation and end.
#include "world/battle/BuffKinds.h"

#include <algorithm>
#include <limits>

#include "data/tables/SkillTables.h"
#include "world/battle/AbilityComponent.h"
#include "world/battle/GrabComponent.h"
#include "world/battle/HpComponent.h"
#include "world/battle/MpComponent.h"
#include "world/battle/TerrainMoveComponent.h"
#include "world/ecs/ActorStateType.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GameEventManager.h"
#include "world/ecs/StateComponent.h"
#include "world/ecs/TickController.h"
#include "world/entity/InfoComponent.h"
#include "world/entity/TransformComponent.h"
#include "world/events/UiWorldEvents.h"
#include "world/stats/StatComponent.h"
#include "world/view/RenderComponent.h"

namespace {

using Pause = TerrainMoveComponent::PAUSE_TYPE;

/// Where a battle number of the target shows: its scene object's last placement.
engine::Vector3 ScenePosition(const Entity& target) {
    const auto* render = target.GetComponent<RenderComponent>();
    // Without a render component the number shows at the zero vector.
    return render ? render->Position : engine::Vector3{};
}

/// The interrupting stun requests ignore the state orders, so they must not reach a corpse.
bool IsDead(const Entity& target) {
    const auto* info = target.GetComponent<InfoComponent>();
    // A target without an InfoComponent counts as alive.
    return info && info->IsDead();
}

DIRECTION_TYPE Facing(const Entity& target) {
    const auto* transform = target.GetComponent<TransformComponent>();
    // RIGHT is the fallback when there is no transform.
    return transform ? transform->Direction() : DIRECTION_TYPE::RIGHT;
}

// Shows the amount it is given, not the gain: healing 30 at 90 of 100 HP still shows 30.
void ShowRecovery(const Entity& target, int32_t amount, DAMAGE_TYPE type) {
    GameEventManager::Instance()
        .GetGameEvent<UiDamageEvent>()
        .SetEntityGuid(target.Guid())
        .SetDamageValue(amount)
        .SetPosition(ScenePosition(target))
        .SetDamageType(type)
        .SetDirectionType(Facing(target))
        .Notify();
}

} // namespace

void SuperArmorBuff::Create(uint32_t targetGuid, uint32_t castingGuid, const SkillNode& skillNode, int32_t level) {
    // The base creation comes first in every kind here, because the steps after it use what it
    // sets up, such as the target, the caster's guid and the table row.
    BaseBuff::Create(targetGuid, castingGuid, skillNode, level);
    Entity* target = FindTarget();
    // A missing target or stat component leaves the buff alive without its immunities.
    if (auto* stats = target ? target->GetComponent<StatComponent>() : nullptr) {
        stats->GetImmune(IMMUNE_TYPE::KNOCKBACK).Add();
        stats->GetImmune(IMMUNE_TYPE::RUSH).Add();
    }
}

void SuperArmorBuff::Destroy() {
    BaseBuff::Destroy();
    // The target is looked up again rather than kept from creation, since it may be gone by now.
    // This also needs the base end to leave the target findable.
    Entity* target = FindTarget();
    if (auto* stats = target ? target->GetComponent<StatComponent>() : nullptr) {
        // Each Remove pairs with one Add from Create; an unpaired one would upset the count shared
        // with other super armor buffs.
        stats->GetImmune(IMMUNE_TYPE::KNOCKBACK).Remove();
        stats->GetImmune(IMMUNE_TYPE::RUSH).Remove();
    }
}

void HoldMoveBuff::Create(uint32_t targetGuid, uint32_t castingGuid, const SkillNode& skillNode, int32_t level) {
    BaseBuff::Create(targetGuid, castingGuid, skillNode, level);
    Entity* target = FindTarget();
    // Pauses under the HOLD reason, and Destroy must release the same one.
    if (auto* move = target ? target->GetComponent<TerrainMoveComponent>() : nullptr) move->Pause(Pause::HOLD);
}

void HoldMoveBuff::Destroy() {
    BaseBuff::Destroy();
    Entity* target = FindTarget();
    if (auto* move = target ? target->GetComponent<TerrainMoveComponent>() : nullptr) move->Play(Pause::HOLD);
}

void StunBuff::Create(uint32_t targetGuid, uint32_t castingGuid, const SkillNode& skillNode, int32_t level) {
    BaseBuff::Create(targetGuid, castingGuid, skillNode, level);
    Entity* target = FindTarget();
    // The buff itself still exists on a dead target; only the state change is left out.
    if (!target || IsDead(*target)) return;
    if (auto* states = target->GetComponent<StateComponent>())
        StateExtensions::ChangeState(*states, ACTOR_STATE_TYPE::STUN, true);
}

void StunBuff::Destroy() {
    BaseBuff::Destroy();
    Entity* target = FindTarget();
    if (!target) return;
    // A stun that outlives its target's death must not bring the corpse back to idle (and so to walking).
    if (IsDead(*target)) return;
    // IDLE is forced whatever the current state is, and without looking for another stun still
    // running on the target.
    if (auto* states = target->GetComponent<StateComponent>())
        StateExtensions::ChangeState(*states, ACTOR_STATE_TYPE::IDLE, true);
}

void GrabBuff::Create(uint32_t targetGuid, uint32_t castingGuid, const SkillNode& skillNode, int32_t level) {
    BaseBuff::Create(targetGuid, castingGuid, skillNode, level);
    Entity* target = FindTarget();
    if (!target) return;
    // A grab already running is taken over: new puller, duration and speed, its tick count goes on.
    auto* grab = target->AddComponent<GrabComponent>();
    // The buff stays without a grab when the component can't be had.
    if (!grab) return;
    // The grab's target is the puller, so the caster's guid goes here and not that of the buffed
    // actor.
    grab->TargetGuid = _castingEntityGuid;
    // The table gives the duration as a ratio of seconds, while the grab counts in ticks. There is
    // no Destroy override, so ending the buff early does not stop the grab.
    grab->DurationTick = TickController::SecondRatioToTick(_buffTable->duration_ratio);
    grab->GrabSpeed = FirstParamAtLevel();
}

void HpRecoveryBuff::Create(uint32_t targetGuid, uint32_t castingGuid, const SkillNode& skillNode, int32_t level) {
    BaseBuff::Create(targetGuid, castingGuid, skillNode, level);
    Entity* target = FindTarget();
    auto* hp = target ? target->GetComponent<HpComponent>() : nullptr;
    // Without an HpComponent nothing is healed and neither event is sent.
    if (!hp) return;
    const int32_t amount = FirstParamAtLevel();
    // Set directly: invincibility plays no part in healing.
    GaugeRules::Recover(hp->Hp, hp->MaxHp, amount);
    // Sent after the recovery, so the HUD gets the new HP already held to the maximum, while the
    // number shown below is the full amount.
    GameEventManager::Instance()
        .GetGameEvent<UiUpdateBattleHudEvent>()
        .Init()
        .SetEntityGuid(target->Guid())
        .SetHp(hp->Hp)
        .SetMaxHp(hp->MaxHp)
        .Notify();
    ShowRecovery(*target, amount, DAMAGE_TYPE::HP_RECOVERY);
}

void MpRecoveryBuff::Create(uint32_t targetGuid, uint32_t castingGuid, const SkillNode& skillNode, int32_t level) {
    BaseBuff::Create(targetGuid, castingGuid, skillNode, level);
    Entity* target = FindTarget();
    auto* mp = target ? target->GetComponent<MpComponent>() : nullptr;
    // Leaves before either event, so an actor without MP shows no recovery number.
    if (!mp) return;
    const int32_t amount = FirstParamAtLevel();
    GaugeRules::Recover(mp->Mp, mp->MaxMp, amount);
    // Carries only the MP pair, read after the recovery; HP is not set on this event.
    GameEventManager::Instance()
        .GetGameEvent<UiUpdateBattleHudEvent>()
        .Init()
        .SetEntityGuid(target->Guid())
        .SetMp(mp->Mp)
        .SetMaxMp(mp->MaxMp)
        .Notify();
    ShowRecovery(*target, amount, DAMAGE_TYPE::MP_RECOVERY);
}

void TeleportBuff::Create(uint32_t targetGuid, uint32_t castingGuid, const SkillNode& skillNode, int32_t level) {
    BaseBuff::Create(targetGuid, castingGuid, skillNode, level);
    Entity* target = FindTarget();
    auto* transform = target ? target->GetComponent<TransformComponent>() : nullptr;
    if (!transform) return;
    // Held in 64 bits so that the step below can't overflow near the ends of the int32_t range.
    const int64_t amount = FirstParamAtLevel();
    const Vector2Int position = transform->Position();
    // A blink backwards, away from the facing.
    const int64_t x = transform->Direction() == DIRECTION_TYPE::RIGHT ? position.x - amount : position.x + amount;
    // A result outside int32_t stops at the limit: -2147483600 less 100 becomes -2147483648 rather
    // than wrapping to the far side. The y coordinate is kept.
    transform->SetPosition(static_cast<int32_t>(std::clamp<int64_t>(x, std::numeric_limits<int32_t>::min(),
                                                                    std::numeric_limits<int32_t>::max())),
                           position.y);
    // Has to follow SetPosition, so that the effect is asked for at the new place.
    ShowVisualEffect();
}

void AddAbilityBuff::Create(uint32_t targetGuid, uint32_t castingGuid, const SkillNode& skillNode, int32_t level) {
    BaseBuff::Create(targetGuid, castingGuid, skillNode, level);
    // Cleared before the early return below, so AbilityGuid reads 0 whenever nothing was added.
    _abilityGuid = 0;
    Entity* target = FindTarget();
    auto* abilities = target ? target->GetComponent<AbilityComponent>() : nullptr;
    // The parameter list is checked because front() on an empty one is undefined.
    if (!abilities || _buffTable->effect_param.empty()) return;
    // The guid is kept because Destroy removes the ability by it, not by the table value that
    // named it.
    _abilityGuid = abilities->AddAbility(_buffTable->effect_param.front().ParamValue, _buffLevel);
}

void AddAbilityBuff::Destroy() {
    BaseBuff::Destroy();
    Entity* target = FindTarget();
    // Asked with 0 as well, when creation added no ability.
    if (auto* abilities = target ? target->GetComponent<AbilityComponent>() : nullptr)
        abilities->RemoveAbility(_abilityGuid);
}
