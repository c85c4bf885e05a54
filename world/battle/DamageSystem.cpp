// DamageSystem: MP shield, the hit reaction, HP, death, and the battle numbers and HUD of a damage event.
#include "world/battle/DamageSystem.h"

#include <algorithm>
#include <limits>

#include "world/battle/GameUtil.h"
#include "world/battle/HitComponent.h"
#include "world/battle/HpComponent.h"
#include "world/battle/MpComponent.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GameEventManager.h"
#include "world/ecs/StateComponent.h"
#include "world/entity/InfoComponent.h"
#include "world/entity/TransformComponent.h"
#include "world/events/BattleEvents.h"
#include "world/events/UiWorldEvents.h"
#include "world/stats/StatComponent.h"
#include "world/view/RenderComponent.h"

// Turns each damage event into changes on the target, within the call that raised it. OnDamage
// drops targets that are gone or dead, lets MP pay its share, starts the hit reaction, lowers HP
// and moves the target to the death state at zero. The HP bar and the battle number are raised
// last, from the values left by those steps. Initialize and Clear must stay paired, because the
// observer is registered with this object's address.
void DamageSystem::Initialize(EcsContexts& contexts) {
    ReactiveSystem::Initialize(contexts);
    GameEventManager::Instance().AddObserver<ActorDamageEvent, &DamageSystem::OnDamage>(this);
}

void DamageSystem::Clear() {
    // The event manager may already be gone at teardown, and then there is no registration left to
    // remove.
    if (!GameEventManager::IsNull())
        GameEventManager::Instance().RemoveObserver<ActorDamageEvent, &DamageSystem::OnDamage>(this);
    ReactiveSystem::Clear();
}

void DamageSystem::OnDamage(ActorDamageEvent& ev) {
    Entity* target = GetContexts().GetEntities().FindEntity(ev.DamagedTarget);
    if (!target) return;
    // Stops a corpse from being damaged or sent into the death state again. A target without an
    // InfoComponent counts as living.
    if (const auto* info = target->GetComponent<InfoComponent>(); info && info->IsDead()) return;
    // Taken now: the hit reaction below may raise events of its own.
    int32_t damage = ev.DamageValue;
    const DAMAGE_TYPE type = ev.DamageType;
    if (type != DAMAGE_TYPE::MISS) {
        if (auto* stats = target->GetComponent<StatComponent>()) {
            const int32_t shield = stats->GetSubStat(SUB_STAT_TYPE::MP_SHIELD).GetValue();
            // With a shield of 1000 and damage of 900, 89 is charged to MP and 811 goes on to HP.
            if (auto* mp = target->GetComponent<MpComponent>(); mp && shield >= 1) {
                // The whole share leaves the damage, even when MP runs out before it is paid.
                const int32_t absorbed = GameUtil::CalculateMpShieldValue(shield, damage);
                mp->UseMp(absorbed);
                damage = static_cast<int32_t>(std::clamp<int64_t>(int64_t{damage} - absorbed,
                                                                  std::numeric_limits<int32_t>::min(),
                                                                  std::numeric_limits<int32_t>::max()));
            }
            // Immunity to HIT skips only the reaction; the damage below still applies.
            if (!stats->GetImmune(IMMUNE_TYPE::HIT).IsImmun())
                if (auto* hit = target->AddComponent<HitComponent>()) hit->SetDamageType(type);
        }
        if (auto* hp = target->GetComponent<HpComponent>()) {
            hp->SetDamage(damage);
            // Must follow SetDamage, as it tests the HP that is left.
            if (hp->Hp <= 0)
                if (auto* state = target->GetComponent<StateComponent>())
                    StateExtensions::ChangeState(*state, ACTOR_STATE_TYPE::DEATH);
            RaiseHpHud(*target);
        }
    }
    // Outside the MISS check, so a miss still shows its number event. For a hit the value is what
    // remained after the MP share.
    RaiseDamageNumber(*target, damage, type);
}

void DamageSystem::RaiseDamageNumber(const Entity& entity, int32_t value, DAMAGE_TYPE type) {
    const auto* render = entity.GetComponent<RenderComponent>();
    const auto* transform = entity.GetComponent<TransformComponent>();
    GameEventManager::Instance()
        .GetGameEvent<UiDamageEvent>()
        .SetDamageValue(value)
        .SetPosition(render ? render->Position : engine::Vector3{})
        .SetEntityGuid(entity.Guid())
        .SetDamageType(type)
        .SetDirectionType(transform ? transform->Direction() : DIRECTION_TYPE::RIGHT)
        .Notify();
}

// Sets only the HP pair; GameUtil::ApplyMp raises the same event type with the MP pair.
void DamageSystem::RaiseHpHud(const Entity& entity) {
    const auto* hp = entity.GetComponent<HpComponent>();
    if (!hp) return;
    GameEventManager::Instance()
        .GetGameEvent<UiUpdateBattleHudEvent>()
        .Init()
        .SetEntityGuid(entity.Guid())
        .SetHp(hp->Hp)
        .SetMaxHp(hp->MaxHp)
        .Notify();
}
