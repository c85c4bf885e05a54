// BattlePointUtil: stat weights and the skill table's battle point values.
#include "player/stats/BattlePointUtil.h"

#include "data/stats/ActorStats.h"
#include "data/tables/SkillTables.h"
#include "data/tables/TableUtil.h"
#include "records/NetProgressData.h"

float BattlePointUtil::StatWeight(int32_t statType) {
    switch (static_cast<STAT_TYPE>(statType)) {
    case STAT_TYPE::ATK: return 20.0f;
    case STAT_TYPE::DEF: return 10.0f;
    case STAT_TYPE::HP_MAX:
    case STAT_TYPE::MP_MAX:
    case STAT_TYPE::HP_RECOVERY:
    case STAT_TYPE::MP_RECOVERY: return 1.0f;
    case STAT_TYPE::CRI_RATE:
    case STAT_TYPE::EVADE_RATE: return 0.1f;
    case STAT_TYPE::CRI_DAMAGE:
    case STAT_TYPE::ACCURACY: return 0.05f;
    case STAT_TYPE::DEBUFF_RESISTANCE:
    case STAT_TYPE::MP_CONSUME_RECUDE_RATE:
    case STAT_TYPE::HP_POTION_RATE:
    case STAT_TYPE::MP_POTION_RATE: return 0.01f;
    case STAT_TYPE::IDLE_GOLD_RATE:
    case STAT_TYPE::IDLE_EXP_RATE:
    case STAT_TYPE::IDLE_SKILL_POINT_RATE: return 0.0f;
    default: return statType >= 7 && statType <= 28 ? 0.02f : 0.0f;
    }
}

namespace {
/// The stat's part of the battle point, each product formed in single precision in the written order (the
/// factor 0.01 is the float constant), so the sum truncates to the same whole number on every build.
float StatTerm(STAT_TYPE type, int32_t v) {
    const auto f = static_cast<float>(v);
    switch (type) {
    case STAT_TYPE::ATK: return static_cast<float>(v * 20);
    case STAT_TYPE::DEF: return static_cast<float>(v * 10);
    case STAT_TYPE::HP_MAX:
    case STAT_TYPE::MP_MAX:
    case STAT_TYPE::HP_RECOVERY:
    case STAT_TYPE::MP_RECOVERY: return f;
    case STAT_TYPE::CRI_RATE:
    case STAT_TYPE::EVADE_RATE: return f * 10.0f * 0.01f;
    case STAT_TYPE::CRI_DAMAGE:
    case STAT_TYPE::ACCURACY: return f * 5.0f * 0.01f;
    case STAT_TYPE::DAMAGE_RATE:
    case STAT_TYPE::DAMAGE:
    case STAT_TYPE::PAIN_REDUCE_RATE:
    case STAT_TYPE::ATK_SPEED:
    case STAT_TYPE::MOVE_SPEED: return f * 2.0f * 0.01f;
    case STAT_TYPE::DEBUFF_RESISTANCE:
    case STAT_TYPE::MP_CONSUME_RECUDE_RATE:
    case STAT_TYPE::HP_POTION_RATE:
    case STAT_TYPE::MP_POTION_RATE: return f * 0.01f;
    default: return 0.0f;
    }
}
} // namespace

int32_t BattlePointUtil::CalculateStatBattlePoint(ActorStats& stats) {
    float sum = 0.0f;
    for (int32_t t = static_cast<int32_t>(STAT_TYPE::ATK); t <= static_cast<int32_t>(STAT_TYPE::MP_POTION_RATE); ++t)
        sum += StatTerm(static_cast<STAT_TYPE>(t), stats.FindStat(static_cast<STAT_TYPE>(t)).Value());
    return static_cast<int32_t>(sum);
}

namespace {
int32_t SkillPoint(const NetSkillData* skill) {
    if (!skill) return 0;
    const auto* row = TableUtil::FindSkillTableData(skill->attr_idx);
    return row ? row->battle_point.LevelToValue(skill->level) : 0;
}
} // namespace

int32_t BattlePointUtil::CalculateSkillBattlePoint(const NetSkillData* hpPotion, const NetSkillData* mpPotion,
                                                   std::span<NetSkillData* const> skillSlots) {
    // A player without one of the potion skills still has a battle point: the missing potion adds nothing.
    int32_t sum = SkillPoint(hpPotion) + SkillPoint(mpPotion);
    for (const NetSkillData* s : skillSlots) sum += SkillPoint(s);
    return sum;
}
