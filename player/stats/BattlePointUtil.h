// BattlePointUtil: the battle point of a stat sheet and of a skill set, as the header and battle screens show it.
#pragma once

#include <cstdint>
#include <span>

class ActorStats;
struct NetSkillData;

/// Static.
class BattlePointUtil {
public:
    BattlePointUtil() = delete;
    /// The weighted sum over ATK .. MP_POTION_RATE, summed in single precision and truncated.
    static int32_t CalculateStatBattlePoint(ActorStats& stats);
    /// The skill table's battle point of each given skill at its level; a missing skill or row counts 0.
    static int32_t CalculateSkillBattlePoint(const NetSkillData* hpPotion, const NetSkillData* mpPotion,
                                             std::span<NetSkillData* const> skillSlots);
    /// The weight of one stat in the stat battle point.
    static float StatWeight(int32_t statType);
};
