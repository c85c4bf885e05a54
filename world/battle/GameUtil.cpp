// GameUtil: the float32 combat formulas, the stat-scaled values, and the skill-slot, cooldown and MP helpers.
#include "world/battle/GameUtil.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/math/CustomMath.h"
#include "data/stats/ActorStats.h"
#include "data/tables/SkillTables.h"
#include "data/values/StatParam.h"
#include "records/NetProgressData.h"
#include "world/battle/AbilityComponent.h"
#include "world/battle/MpComponent.h"
#include "world/battle/SkillHandlerComponent.h"
#include "world/battle/VisualEffectContext.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GameEventManager.h"
#include "world/ecs/TickController.h"
#include "world/events/UiWorldEvents.h"

namespace {

// Each formula is written as the rules give it, in single precision and left to right; the build keeps float
// intermediates in float (no contraction), which is what makes 1000 x 0.0001 x 900 come out as 89.
float F(int64_t v) { return static_cast<float>(v); }
// Drops the fraction instead of rounding, so a result just under 90 becomes 89.
int32_t T(float v) { return CustomMath::TruncToInt(v); }

// Callers add up in 64 bits and clamp once at the end, so intermediate sums cannot wrap.
int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The stat share of a param: (stat x level value) in 64 bits, then the one float step.
int32_t StatShare(int32_t statValue, const EffectParam& param, int32_t level) {
    // A stat of 50000 with a level value of 50000 gives 2,500,000,000, which is beyond int32;
    // hence the widening before the multiplication.
    const int64_t product = int64_t{statValue} * param.LevelToValue(level);
    return T(F(product) * GameUtil::RatioToValue);
}

} // namespace

// Ratios are in ten-thousandths: a shield of 5000 takes half, so 300 damage gives 150. HP steal
// and reflection use the same form.
int32_t GameUtil::CalculateMpShieldValue(int32_t mpShield, int32_t damage) {
    return T(F(mpShield) * RatioToValue * F(damage));
}

int32_t GameUtil::CalculateHpStealValue(int32_t hpSteal, int32_t damage) {
    return T(F(hpSteal) * RatioToValue * F(damage));
}

int32_t GameUtil::CalculateReflectDamage(int32_t reflectDamage, int32_t damage) {
    return T(F(reflectDamage) * RatioToValue * F(damage));
}

int32_t GameUtil::CalculateCriticalDamage(int32_t damage, int32_t criticalDamage) {
    // The 1.0 is the hit itself and the stat adds to it, so a critical damage of 0 leaves the
    // factor at 1.
    return T((F(criticalDamage) * CriticalDamageRate + 1.0f) * F(damage));
}

int32_t GameUtil::CalculateDefenceDamage(int32_t damage, int32_t defence) {
    // Defence 100 gives 100 / 200, so 300 damage becomes 150; defence 300 lets a quarter through.
    // The addition is done in 64 bits so that a very large defence cannot overflow.
    return T(100.0f / F(int64_t{defence} + 100) * F(damage));
}

int32_t GameUtil::CalculateMainStatDamage(int32_t damage, int32_t statValue) {
    return T((F(statValue) * MainStatDamageRate + 1.0f) * F(damage));
}

int32_t GameUtil::CalculateStatValue(ActorStats& stats, const EffectParam& param, int32_t level) {
    if (!ActorStats::IsValidStatType(param.StatType)) return 0;
    // Uses the stat's current Value(), where CalculateBaseStatValue below reads BaseValue.
    // Swapping them changes what the result scales with.
    return StatShare(stats.FindStat(param.StatType).Value(), param, level);
}

int32_t GameUtil::CalculateBaseStatValue(const ActorStats& stats, const EffectParam& param, int32_t level) {
    // The type is checked before the lookup, so a param without a valid stat adds 0 to the sum in
    // CalculateBuffValue.
    if (!ActorStats::IsValidStatType(param.StatType)) return 0;
    return StatShare(stats.FindStat(param.StatType).BaseValue, param, level);
}

// Adds flat BUFF params and STAT params scaled from the base stat, and skips other kinds. A BUFF
// value of 50 plus a STAT value of 5000 on a base of 300 gives 50 + 150 = 200.
int32_t GameUtil::CalculateBuffValue(const ActorStats& stats, const EffectTable_EffectData& effectTable,
                                     int32_t level) {
    int64_t sum = 0;
    for (const EffectParam& param : effectTable.effect_param) {
        if (param.Type == EFFECT_PARAM_TYPE::BUFF)
            sum += param.LevelToValue(level);
        else if (param.Type == EFFECT_PARAM_TYPE::STAT)
            sum += CalculateBaseStatValue(stats, param, level);
    }
    return Clamp32(sum);
}

// Returns 0 at every missing step (entity, component, matching ability), so callers can add the
// result without checking.
int32_t GameUtil::CalculateAbilityValue(const Entity* entity, ABILITY_TARGET_TYPE abilityTargetType,
                                        ABILITY_TYPE abilityValue, int32_t abilityIdx) {
    if (!entity) return 0;
    const auto* abilities = entity->GetComponent<AbilityComponent>();
    if (!abilities) return 0;
    const std::vector<Ability*>* found = abilities->FindAbility(abilityTargetType, abilityValue, abilityIdx);
    if (!found) return 0;
    int64_t sum = 0;
    for (const Ability* ability : *found) sum += ability->ParamValue;
    return Clamp32(sum);
}

// The abilities are read from `entity`, but the visuals appear on `targetEntity`. Each ability
// found starts its own visual group, with ParamValue as the group id rather than an amount to sum.
void GameUtil::AddVisualEffectAbilityValue(const Entity& entity, const Entity& targetEntity,
                                           ABILITY_TARGET_TYPE abilityTargetType, int32_t abilityIdx) {
    const auto* abilities = entity.GetComponent<AbilityComponent>();
    if (!abilities) return;
    const std::vector<Ability*>* found =
        abilities->FindAbility(abilityTargetType, ABILITY_TYPE::VISUAL_EFFECT, abilityIdx);
    if (!found) return;
    for (const Ability* ability : *found)
        targetEntity.GetContexts().VisualEffect().CreateVisualEffectGroup(ability->ParamValue, targetEntity.Guid(),
                                                                         ValueToRatio);
}

std::optional<std::vector<PlayerParam>> GameUtil::ParsePlayerParams(std::string_view text) {
    return PlayerParam::ParsePlayerParams(text);
}

void GameUtil::SetActorSkill(Entity& entity, std::span<NetSkillData* const> skillDatas) {
    auto* handler = entity.AddComponent<SkillHandlerComponent>();
    if (!handler) return;
    // Null entries in the span are skipped.
    for (const NetSkillData* data : skillDatas)
        if (data) handler->AddActiveSkill(data->attr_idx, data->level);
}

void GameUtil::SetSkillCooldown(SkillHandlerComponent* skillHandler, int32_t skillId, int32_t cooldownTick) {
    // Accepts a null handler, which lets ApplyCooldown pass its own on unchecked. A ratio that
    // converts to 0 ticks also ends here and sets no cooldown.
    if (skillHandler && cooldownTick > 0) skillHandler->AddSkillCooldown(skillId, cooldownTick);
}

void GameUtil::ApplyCooldown(const SkillTable_SkillData& skillTable, SkillHandlerComponent* skillHandler) {
    if (skillTable.active_cooltime_ratio <= 0) return;
    SetSkillCooldown(skillHandler, skillTable.idx, TickController::SecondRatioToTick(skillTable.active_cooltime_ratio));
}

void GameUtil::ApplyMp(const SkillTable_SkillData& skillTable, Entity& entity) {
    auto* mp = entity.GetComponent<MpComponent>();
    if (!mp) return;
    // The cost is charged without asking whether enough MP is there, so that decision belongs to
    // the caller. The charge comes before the event so that the HUD gets the MP left after it; an
    // entity without an MpComponent pays nothing and raises nothing.
    mp->UseMp(skillTable.use_mp);
    GameEventManager::Instance()
        .GetGameEvent<UiUpdateBattleHudEvent>()
        .Init()
        .SetEntityGuid(entity.Guid())
        .SetMp(mp->Mp)
        .SetMaxMp(mp->MaxMp)
        .Notify();
}
