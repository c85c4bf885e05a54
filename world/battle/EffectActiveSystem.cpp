// EffectActiveSystem: the effect dispatcher, buffs and spawns, and damage resolution with its after-effects.
#include "world/battle/EffectActiveSystem.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/math/CustomMath.h"
#include "data/tables/ActorTables.h"
#include "data/tables/SkillTables.h"
#include "data/tables/TableManager.h"
#include "engine/base/Log.h"
#include "player/extensions/ExtensionsStat.h"
#include "world/battle/AreaEffectContext.h"
#include "world/battle/BuffComponent.h"
#include "world/battle/DamageSystem.h"
#include "world/battle/GameUtil.h"
#include "world/battle/HpComponent.h"
#include "world/battle/KnockbackComponent.h"
#include "world/battle/MonsterContext.h"
#include "world/battle/ProjectileContext.h"
#include "world/battle/VisualEffectContext.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GameEventManager.h"
#include "world/entity/InfoComponent.h"
#include "world/events/BattleEvents.h"
#include "world/events/UiWorldEvents.h"
#include "world/math/RandomSource.h"
#include "world/stats/StatComponent.h"

namespace {

// Saturates at the int32 limits, so a 64-bit sum that is too large stays large instead of wrapping
// to a negative value.
int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// An entity without an InfoComponent counts as living.
bool IsDead(const Entity& entity) {
    const auto* info = entity.GetComponent<InfoComponent>();
    return info && info->IsDead();
}

// Null covers two cases: no StatComponent, or a component whose Stats is not set. The pointer is
// borrowed from the component and must not be kept beyond it.
ActorStats* StatsOf(const Entity& entity) {
    auto* stats = entity.GetComponent<StatComponent>();
    return stats ? stats->Stats.get() : nullptr;
}

// `attacked` is the side that dealt the hit, `damaged` the side that takes it.
// DamageSystem::OnDamage runs inside Notify, so the target's HP and state have already changed
// when this returns.
void RaiseDamage(uint32_t damaged, uint32_t attacked, int32_t value, DAMAGE_TYPE type) {
    GameEventManager::Instance()
        .GetGameEvent<ActorDamageEvent>()
        .SetDamagedTarget(damaged)
        .SetAttackedTarget(attacked)
        .SetDamageValue(value)
        .SetDamageType(type)
        .Notify();
}

} // namespace

// The event carries the node's address, not a copy, so the node must stay alive for the whole
// raise.
void EffectActiveSystem::RaiseEffectActive(const SkillNode& effectNode, uint32_t entityGuid, uint32_t targetGuid,
                                           int32_t level, bool isPassive, uint32_t skillGuid) {
    GameEventManager::Instance()
        .GetGameEvent<EffectActiveEvent>()
        .SetEffectNode(&effectNode)
        .SetEntityGuid(entityGuid)
        .SetTargetGuid(targetGuid)
        .SetLevel(level)
        .SetIsPassive(isPassive)
        .SetSkillGuid(skillGuid)
        .Notify();
}

// A source without an InfoComponent raises at level 1 with the empty skill guid. The source, not
// its owner, is passed as the caster; SetDamageTarget finds the owner's stats from it later.
void EffectActiveSystem::RaiseSpawnedEffect(const SkillNode& effectNode, const Entity& source, uint32_t targetGuid) {
    const auto* info = source.GetComponent<InfoComponent>();
    RaiseEffectActive(effectNode, source.Guid(), targetGuid, info ? info->Level : 1, false,
                      info ? info->SkillGuid : GameUtil::EmptyGuid);
}

void EffectActiveSystem::Initialize(EcsContexts& contexts) {
    ReactiveSystem::Initialize(contexts);
    GameEventManager::Instance().AddObserver<EffectActiveEvent, &EffectActiveSystem::OnActiveEffect>(this);
}

void EffectActiveSystem::Clear() {
    if (!GameEventManager::IsNull())
        GameEventManager::Instance().RemoveObserver<EffectActiveEvent, &EffectActiveSystem::OnActiveEffect>(this);
    ReactiveSystem::Clear();
}

void EffectActiveSystem::OnActiveEffect(EffectActiveEvent& ev) {
    // A table error ends the handling of this one effect; the raiser goes on with its other nodes and targets.
    engine::Log::Guarded("effect", [&] { HandleEffect(ev); });
}

void EffectActiveSystem::HandleEffect(EffectActiveEvent& ev) {
    // The correction is written into the event itself, so a level of 0 or -3 reads as 1 from here
    // on.
    if (ev.Level <= 0) ev.Level = 1;
    // The event object is shared and effects raise it again (a hit's projectile, a summon's passive): every value
    // is taken now.
    const SkillNode* node = ev.EffectNode;
    const uint32_t casterGuid = ev.EntityGuid;
    const uint32_t targetGuid = ev.TargetGuid;
    const int32_t level = ev.Level;
    const bool isPassive = ev.IsPassive;
    const uint32_t skillGuid = ev.SkillGuid;
    if (!node) return;
    // The row is used without a check; the Guarded call in OnActiveEffect is what contains a
    // failed lookup.
    const EffectTable_EffectData& row = TableManager::Instance().EffectTableData()->FindData(node->EffectIdx);
    switch (row.effect_type) {
        case EFFECT_TYPE::SPAWN: Spawn(row, casterGuid, targetGuid, level, skillGuid); break;
        case EFFECT_TYPE::BUFF: EnchantBuff(*node, row, casterGuid, targetGuid, level, isPassive, skillGuid); break;
        case EFFECT_TYPE::ATTACK_DAMAGE: SetDamageTarget(row, casterGuid, targetGuid, level); break;
        default: break; // FIX_DAMAGE, DEBUFF, CHANGE_STANCE, PASSIVE and ABILITY do nothing here.
    }
}

void EffectActiveSystem::EnchantBuff(const SkillNode& effectNode, const EffectTable_EffectData& effectData,
                                     uint32_t castingEntityGuid, uint32_t targetEntityGuid, int32_t skillLevel,
                                     bool isPassive, uint32_t skillGuid) {
    uint32_t chosen;
    // A row with another target type gives no buff, and neither does an entity without a
    // BuffComponent: the component is looked up here, not added.
    if (effectData.target == EFFECT_TARGET_TYPE::SELF)
        chosen = castingEntityGuid;
    else if (effectData.target == EFFECT_TARGET_TYPE::TARGET)
        chosen = targetEntityGuid;
    else
        return;
    Entity* entity = GetContexts().GetEntities().FindEntity(chosen);
    if (!entity) return;
    auto* buffs = entity->GetComponent<BuffComponent>();
    if (!buffs) return;
    if (isPassive)
        buffs->AddPassiveBuff(castingEntityGuid, effectNode, skillLevel, skillGuid);
    else
        buffs->AddBuff(castingEntityGuid, effectNode, skillLevel, skillGuid, false);
}

void EffectActiveSystem::Spawn(const EffectTable_EffectData& effectData, uint32_t attackedEntityGuid,
                               uint32_t damagedEntityGuid, int32_t level, uint32_t skillGuid) {
    if (effectData.effect_param.empty()) {
        engine::Log::Error("effect " + std::to_string(effectData.idx) + " spawns without a parameter");
        return;
    }
    // Only the first parameter decides what is spawned; later ones are not read here.
    const EffectParam& param = effectData.effect_param.front();
    switch (param.Type) {
        case EFFECT_PARAM_TYPE::ACTOR: SpawnActor(param.ParamValue, attackedEntityGuid, level, skillGuid); break;
        case EFFECT_PARAM_TYPE::PROJECTILE:
            SpawnProjectile(param.ParamValue, attackedEntityGuid, damagedEntityGuid, level, skillGuid);
            break;
        case EFFECT_PARAM_TYPE::AREA_EFFECT:
            SpawnAreaEffect(param.ParamValue, attackedEntityGuid, effectData, level, skillGuid);
            break;
        default: break;
    }
}

void EffectActiveSystem::SpawnActor(int32_t actorId, uint32_t parentGuid, int32_t level, uint32_t skillGuid) {
    const ActorTable_ActorData& actor = TableManager::Instance().ActorTableData()->FindData(actorId);
    // Rows of other actor types are ignored without a log entry. The caster becomes the summon's
    // parent, and the effect's target plays no part.
    if (actor.actor_type != ACTOR_TYPE::MONSTER) return;
    GetContexts().Monster().CreateMonster(actor.idx, level, parentGuid, skillGuid);
}

void EffectActiveSystem::SpawnProjectile(int32_t projectileId, uint32_t parentGuid, uint32_t targetGuid, int32_t level,
                                         uint32_t skillGuid) {
    const ProjectileTable_ProjectileData& projectile =
        TableManager::Instance().ProjectileTableData()->FindData(projectileId);
    // The row is looked up before the creation call, so a table error stops the effect before
    // anything is spawned.
    GetContexts().Projectile().CreateProjectile(projectile.idx, parentGuid, targetGuid, level, skillGuid);
}

void EffectActiveSystem::SpawnAreaEffect(int32_t areaEffectId, uint32_t parentGuid,
                                         const EffectTable_EffectData& effectData, int32_t level, uint32_t skillGuid) {
    const AreaEffectTable_AreaEffectData& area = TableManager::Instance().AreaEffectTableData()->FindData(areaEffectId);
    // A loop count of 0 or 1 gives a single area. Only the multiple form receives the effect row.
    if (effectData.loop_count > 1)
        GetContexts().AreaEffect().CreateMultipleAreaEffect(area.idx, parentGuid, effectData, level, skillGuid);
    else
        GetContexts().AreaEffect().CreateAreaEffect(area.idx, parentGuid, level, skillGuid);
}

// Works in a fixed order: the attacker's values, the target's values, the hit roll, the critical
// roll, the damage formulas, the damage event, then the after-effects. Both sides are read in full
// before the event is raised, because handling it can change them.
void EffectActiveSystem::SetDamageTarget(const EffectTable_EffectData& effectData, uint32_t attackedEntityGuid,
                                         uint32_t damagedEntityGuid, int32_t level) {
    if (damagedEntityGuid == GameUtil::EmptyGuid) return;
    Entities& entities = GetContexts().GetEntities();

    // The attacker's side, read from its stat owner: the attacker itself, or the caster of a projectile or area
    // effect (a summoned monster has stats of its own).
    int32_t damage = 0;
    // These defaults stand when the attacking entity no longer exists. The hit then goes on with
    // no damage of its own, full accuracy and the row's knockback alone.
    int32_t accuracy = GameUtil::MaxAccuracy;
    int32_t criticalRate = 0;
    int32_t criticalDamage = 0;
    int32_t hpSteal = 0;
    // Kept in 64 bits because the ability bonus is added later; it is clamped only when handed to
    // SetKnockback.
    int64_t knockback = effectData.knockback;
    uint32_t ownerGuid = GameUtil::EmptyGuid;
    if (Entity* attacker = entities.FindEntity(attackedEntityGuid)) {
        const auto* info = attacker->GetComponent<InfoComponent>();
        ownerGuid = info ? info->OwnerGuid() : attacker->Guid();
        Entity* owner = entities.FindEntity(ownerGuid);
        ActorStats* stats = owner ? StatsOf(*owner) : nullptr;
        // An attacker that exists but whose owner is gone or has no stats ends the effect
        // completely, unlike an attacker that is missing altogether.
        if (!stats) return;
        // The row's stat-scaled value plus the owner's DAMAGE abilities for this effect index. The
        // sum is made in 64 bits before clamping.
        damage = Clamp32(int64_t{Extensions::StatsToParamValue(effectData, stats, level)} +
                         GameUtil::CalculateAbilityValue(owner, ABILITY_TARGET_TYPE::EFFECT, ABILITY_TYPE::DAMAGE,
                                                         effectData.idx));
        accuracy = stats->FindStat(STAT_TYPE::ACCURACY).Value();
        criticalRate = stats->FindStat(STAT_TYPE::CRI_RATE).Value();
        criticalDamage = stats->FindStat(STAT_TYPE::CRI_DAMAGE).Value();
        // The component needs no null check here: `stats` came from it through StatsOf.
        hpSteal = owner->GetComponent<StatComponent>()->GetSubStat(SUB_STAT_TYPE::HP_STEAL).GetValue();
        knockback += GameUtil::CalculateAbilityValue(owner, ABILITY_TARGET_TYPE::EFFECT, ABILITY_TYPE::KNOCKBACK,
                                                     effectData.idx);
    }

    Entity* target = entities.FindEntity(damagedEntityGuid);
    if (!target || IsDead(*target)) return;
    int32_t evade = 0;
    int32_t defence = 0;
    int32_t reflect = 0;
    int32_t receive = 0;
    // A target without stats keeps the zeros above: it does not evade, reduce or reflect, and a
    // defence of 0 leaves the damage factor at 1.
    if (auto* targetStats = target->GetComponent<StatComponent>(); targetStats && targetStats->Stats) {
        evade = targetStats->Stats->FindStat(STAT_TYPE::EVADE_RATE).Value();
        defence = targetStats->Stats->FindStat(STAT_TYPE::DEF).Value();
        reflect = targetStats->GetSubStat(SUB_STAT_TYPE::REFLECT_DAMAGE).GetValue();
        receive = targetStats->GetSubStat(SUB_STAT_TYPE::RECEIVE_DAMAGE).GetValue();
    }

    // The rolls come from the general random source, not the game's own generator.
    IRandomSource& random = GetContexts().Services().Random();
    const int64_t chance = int64_t{accuracy} - evade;
    // At full chance or above, the first test decides and no random number is drawn. With evasion
    // above accuracy the chance is negative, below the lowest roll of 0, so the hit misses.
    const bool hit = chance >= GameUtil::MaxAccuracy || chance >= random.Range(0, GameUtil::MaxAccuracy);
    DAMAGE_TYPE type = DAMAGE_TYPE::MISS;
    if (hit) {
        // A rate of 0 still gives one chance in 10000.
        const bool critical = criticalRate >= random.Range(0, GameUtil::MaxCritical);
        // Critical, defence and received-damage increase apply in this order, and each step
        // truncates to a whole number before the next, so reordering them can change results. For
        // example, 200 damage against 100 defence becomes 100, and a `receive` of 5000 then raises
        // it to 150.
        if (critical) damage = GameUtil::CalculateCriticalDamage(damage, criticalDamage);
        damage = GameUtil::CalculateDefenceDamage(damage, defence);
        if (receive >= 1)
            damage = CustomMath::TruncToInt((static_cast<float>(receive) * GameUtil::RatioToValue + 1.0f) *
                                            static_cast<float>(damage));
        type = critical ? DAMAGE_TYPE::CRITICAL : DAMAGE_TYPE::NORMAL;
    }
    // Raised for a miss too, with the damage as it stood before any formula; DamageSystem takes no
    // HP for a MISS and only shows it. From here on the target may be dead.
    RaiseDamage(damagedEntityGuid, attackedEntityGuid, damage, type);
    if (!hit) return;

    // The heal goes to the attacking entity itself: a projectile or area effect has no HP and heals nobody.
    if (hpSteal >= 1 && damage >= 1) {
        // Looked up again because the damage event ran in between and may have removed or killed
        // the attacker.
        Entity* attacker = entities.FindEntity(attackedEntityGuid);
        auto* hp = attacker && !IsDead(*attacker) ? attacker->GetComponent<HpComponent>() : nullptr;
        if (hp) {
            const int32_t heal = GameUtil::CalculateHpStealValue(hpSteal, damage);
            hp->RecoveryHp(attacker->Guid(), heal);
            DamageSystem::RaiseHpHud(*attacker);
            DamageSystem::RaiseDamageNumber(*attacker, heal, DAMAGE_TYPE::HP_RECOVERY);
        }
    }
    // The reflected part goes to the owner, so a projectile's caster takes it, but only while the
    // attacking entity still exists. It is raised as plain damage and does not pass through this
    // method again, so two reflecting actors cannot bounce a hit forever. With 900 damage and a
    // `reflect` of 1000, 89 comes back.
    if (reflect >= 1 && damage >= 1 && entities.FindEntity(attackedEntityGuid))
        RaiseDamage(ownerGuid, damagedEntityGuid, GameUtil::CalculateReflectDamage(reflect, damage),
                    DAMAGE_TYPE::NORMAL);
    // Knockback and the hit visual do not depend on the damage: a hit reduced to 0 still causes
    // them.
    if (knockback >= 1) SetKnockback(Clamp32(knockback), damagedEntityGuid);
    if (effectData.visual_effect_idx >= 1)
        GetContexts().VisualEffect().CreateVisualEffectGroup(effectData.visual_effect_idx, damagedEntityGuid,
                                                             GameUtil::ValueToRatio);
}

void EffectActiveSystem::SetKnockback(int32_t knockbackValue, uint32_t targetGuid) {
    Entity* target = GetContexts().GetEntities().FindEntity(targetGuid);
    if (!target) return;
    auto* stats = target->GetComponent<StatComponent>();
    if (!stats || stats->GetImmune(IMMUNE_TYPE::KNOCKBACK).IsImmun()) return;
    // A knockback in progress is neither replaced nor extended.
    if (target->HasComponent<KnockbackComponent>()) return;
    // The component's presence marks a knockback in progress, which the check above relies on, so
    // it has to be gone before another can start.
    target->AddComponent<KnockbackComponent>()->SetKnockbackValue(knockbackValue);
}
