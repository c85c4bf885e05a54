// GameUtil: the game's shared constants and its combat arithmetic (damage, critical, defence, shield, steal,
// reflect, stat-scaled effect values, ability bonuses), the skill-slot helpers and the player-parameter reader.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "data/tables/SharedTableEnums.h"
#include "data/enums/ParamType.h"
#include "data/values/PlayerParam.h"
#include "engine/base/Math.h"

class ActorStats;
class Entity;
class SkillHandlerComponent;
struct EffectParam;
struct EffectTable_EffectData;
struct NetSkillData;
struct SkillTable_SkillData;

/// Stateless. Every ratio is an integer in 1/10000 (10000 = 100 %). Every formula converts its integers to
/// 32-bit floats, multiplies left to right as written and truncates toward zero (saturating at the ends of the
/// 32-bit range); integer products and sums are formed in 64 bits first, so none overflows.
class GameUtil {
public:
    GameUtil() = delete;

    static constexpr float PixelToUnit = 0.01f;
    static constexpr float UnitToPixel = 100.0f;
    static constexpr int32_t InvalidId = 0;
    /// No entity or no skill instance, wherever a guid is optional.
    static constexpr uint32_t EmptyGuid = 0xFFFFFFFFu;
    static constexpr int32_t ValueToRatio = 10000;
    static constexpr float RatioToValue = 0.0001f;
    static constexpr char CommaSeparator = ',';
    static constexpr int32_t MaxEquipmentMastery = 100;
    static constexpr int32_t MaxEquipmentEnhance = 5;
    static constexpr int32_t MaxSkillLevel = 100;
    static constexpr float MainStatDamageRate = 0.01f;
    static constexpr int32_t MaxAccuracy = 10000;
    static constexpr int32_t MaxCritical = 10000;
    static constexpr float CriticalDamageRate = 0.0001f;
    static constexpr int32_t SkillHpPotionId = 1000;
    static constexpr int32_t SkillMpPotionId = 1100;
    static constexpr int32_t InvalidMasteryLevel = 0;
    static constexpr int32_t InvalidSkillLevel = 0;
    static constexpr int32_t SkillMasterLevel = 100;
    static constexpr int32_t TOWN_LEFT_BOUNDARY = -5;
    static constexpr int32_t TOWN_RIGHT_BOUNDARY = 120;
    static constexpr int32_t LIMIT_SKILL_LEVEL_TERM = 5;
    static constexpr int32_t BASE_SKILL_LEVEL = 20;
    static constexpr int32_t LIMIT_EQUIPMENT_LEVEL_TERM = 5;
    static constexpr int32_t BASE_EQUIPMENT_LEVEL = 20;
    static constexpr int32_t MAX_QUICK_BATTLE_COUNT = 10;
    static constexpr engine::Vector3 DefaultSpawnPosition{0, 1000, 0};

    /// mpShield x 0.0001 x damage: the share of a hit that MP absorbs.
    static int32_t CalculateMpShieldValue(int32_t mpShield, int32_t damage);
    /// hpSteal x 0.0001 x damage.
    static int32_t CalculateHpStealValue(int32_t hpSteal, int32_t damage);
    /// reflectDamage x 0.0001 x damage.
    static int32_t CalculateReflectDamage(int32_t reflectDamage, int32_t damage);
    /// (criticalDamage x 0.0001 + 1) x damage.
    static int32_t CalculateCriticalDamage(int32_t damage, int32_t criticalDamage);
    /// 100 / (defence + 100) x damage, the sum taken as integers first.
    static int32_t CalculateDefenceDamage(int32_t damage, int32_t defence);
    /// (statValue x 0.01 + 1) x damage: the damage figure of skill descriptions.
    static int32_t CalculateMainStatDamage(int32_t damage, int32_t statValue);
    /// (the stat's value x the param's value at `level`) x 0.0001; 0 for a param without a valid stat type.
    static int32_t CalculateStatValue(ActorStats& stats, const EffectParam& param, int32_t level);
    /// The same with the stat's base value (before modifiers).
    static int32_t CalculateBaseStatValue(const ActorStats& stats, const EffectParam& param, int32_t level);
    /// Buff strength: over the row's params, a BUFF param adds its level value, a STAT param its base-stat value.
    static int32_t CalculateBuffValue(const ActorStats& stats, const EffectTable_EffectData& effectTable,
                                      int32_t level);
    /// The sum of the ParamValue of the entity's abilities for (target kind, ability kind, table id); 0 without
    /// an ability component or a matching ability.
    static int32_t CalculateAbilityValue(const Entity* entity, ABILITY_TARGET_TYPE abilityTargetType,
                                         ABILITY_TYPE abilityValue, int32_t abilityIdx);
    /// For each VISUAL_EFFECT ability of `entity` for (target kind, table id), the visual effect group its
    /// ParamValue names, shown on `targetEntity` at normal speed.
    static void AddVisualEffectAbilityValue(const Entity& entity, const Entity& targetEntity,
                                            ABILITY_TARGET_TYPE abilityTargetType, int32_t abilityIdx);

    /// The pairs of a server parameter text such as [101,3][205,1] (blanks ignored); none for an empty text. The
    /// text comes from another player's snapshot: a malformed pair is logged and skipped, the others count.
    static std::optional<std::vector<PlayerParam>> ParsePlayerParams(std::string_view text);

    /// Gives the entity its skill slots (or takes the ones it has) and adds each listed skill at its level.
    static void SetActorSkill(Entity& entity, std::span<NetSkillData* const> skillDatas);
    /// A cooldown of `cooldownTick` ticks when the slots exist and the count is positive (a running one stays).
    static void SetSkillCooldown(SkillHandlerComponent* skillHandler, int32_t skillId, int32_t cooldownTick);
    /// The row's cooldown (active_cooltime_ratio in 1/10000 s, turned into ticks) on the slots.
    static void ApplyCooldown(const SkillTable_SkillData& skillTable, SkillHandlerComponent* skillHandler);
    /// Lowers the entity's MP by the row's use_mp (not below 0) and refreshes its battle HUD; nothing without MP.
    static void ApplyMp(const SkillTable_SkillData& skillTable, Entity& entity);
};
