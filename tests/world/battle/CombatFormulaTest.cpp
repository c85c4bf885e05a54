// Combat formulas: the float32 results of each formula, stat-scaled values without overflow, player parameters.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "data/stats/ActorStats.h"
#include "data/tables/SkillTables.h"
#include "engine/testing/TestDriver.h"
#include "player/extensions/ExtensionsStat.h"
#include "tests/support/LogCapture.h"
#include "world/battle/GameUtil.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST(CombatFormulas, EachFormulaGivesTheNumberOfItsRule) {
    const struct {
        const char* name;
        int32_t got;
        int32_t want;
    } cases[] = {
        // The damage chain of one critical hit: 1000 -> 1500 -> 750 -> (receive 2000) 900.
        {"critical 5000", GameUtil::CalculateCriticalDamage(1000, 5000), 1500},
        {"defence 100", GameUtil::CalculateDefenceDamage(1500, 100), 750},
        {"defence 0", GameUtil::CalculateDefenceDamage(1500, 0), 1500},
        // 0.0001 as a float lies just below 1/10000, so these truncate one below the decimal answer.
        {"reflect 1000 of 900", GameUtil::CalculateReflectDamage(1000, 900), 89},
        {"hp steal 500 of 900", GameUtil::CalculateHpStealValue(500, 900), 44},
        {"mp shield 5000 of 100", GameUtil::CalculateMpShieldValue(5000, 100), 50},
        {"main stat 50", GameUtil::CalculateMainStatDamage(1000, 50), 1500},
        // Results past the 32-bit range stop at its end instead of wrapping.
        {"critical past the range", GameUtil::CalculateCriticalDamage(2000000000, 10000), kMax},
        {"defence -100 divides by zero", GameUtil::CalculateDefenceDamage(10, -100), kMax},
        {"defence near the top of the range", GameUtil::CalculateDefenceDamage(1000, kMax), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

EffectParam StatEffect(STAT_TYPE type, int32_t value) {
    EffectParam p;
    p.Type = EFFECT_PARAM_TYPE::STAT;
    p.StatType = type;
    p.ParamValue = value;
    p.GrowthRatioPerLevel = 10000;
    return p;
}

EffectParam BuffParam(int32_t value) {
    EffectParam p;
    p.Type = EFFECT_PARAM_TYPE::BUFF;
    p.ParamValue = value;
    p.GrowthRatioPerLevel = 10000;
    return p;
}

TEST(CombatFormulas, StatScaledValuesFormTheirProductIn64Bits) {
    // The modifiers come from the run's instance pools.
    engine::testing::TestDriver driver;
    ActorStats stats;
    int source = 0;
    stats.SetStat(STAT_TYPE::ATK, 1000);
    stats.AddStat(STAT_TYPE::ATK, 500, STAT_MODE_TYPE::ADD, &source);
    EXPECT_EQ(GameUtil::CalculateStatValue(stats, StatEffect(STAT_TYPE::ATK, 5000), 1), 750) << "current value 1500";
    EXPECT_EQ(GameUtil::CalculateBaseStatValue(stats, StatEffect(STAT_TYPE::ATK, 5000), 1), 500) << "base value 1000";
    EXPECT_EQ(GameUtil::CalculateStatValue(stats, StatEffect(STAT_TYPE::NONE, 5000), 1), 0);

    // 300000 x 20000 passes 32 bits: formed in 64 bits it gives 600000, not a wrapped (or undefined) number.
    stats.SetStat(STAT_TYPE::DEF, 300000);
    EXPECT_EQ(GameUtil::CalculateBaseStatValue(stats, StatEffect(STAT_TYPE::DEF, 20000), 1), 600000);
    stats.SetStat(STAT_TYPE::HP_MAX, kMax);
    EXPECT_EQ(GameUtil::CalculateStatValue(stats, StatEffect(STAT_TYPE::HP_MAX, kMax), 1), kMax)
        << "a share past the range stops at its end";

    // The battle and the skill descriptions compute the effect value by the same rule.
    EffectTable_EffectData row;
    row.effect_param = {StatEffect(STAT_TYPE::DEF, 20000), BuffParam(7)};
    EXPECT_EQ(Extensions::StatsToParamValue(row, &stats, 1), 600007);
    EXPECT_EQ(GameUtil::CalculateBuffValue(stats, row, 1), 600007);
    row.effect_param = {StatEffect(STAT_TYPE::HP_MAX, kMax), StatEffect(STAT_TYPE::HP_MAX, kMax)};
    EXPECT_EQ(Extensions::StatsToParamValue(row, &stats, 1), kMax) << "a sum past the range stops at its end";
}

TEST(CombatFormulas, BuffValueAddsBuffParamsAndBaseStatSharesOnly) {
    // The modifiers come from the run's instance pools.
    engine::testing::TestDriver driver;
    ActorStats stats;
    int source = 0;
    stats.SetStat(STAT_TYPE::ATK, 1000);
    stats.AddStat(STAT_TYPE::ATK, 1000, STAT_MODE_TYPE::RATIO_ADD, &source);
    EffectParam damage;
    damage.Type = EFFECT_PARAM_TYPE::DAMAGE;
    damage.ParamValue = 999;
    EffectTable_EffectData row;
    row.effect_param = {BuffParam(150), StatEffect(STAT_TYPE::ATK, 1000), damage};
    EXPECT_EQ(GameUtil::CalculateBuffValue(stats, row, 1), 250) << "150 + 10 % of the base 1000; DAMAGE adds 0";
}

TEST(CombatFormulas, PlayerParametersAreReadPairByPair) {
    LogCapture log;
    EXPECT_FALSE(GameUtil::ParsePlayerParams("").has_value());
    const auto pair = GameUtil::ParsePlayerParams("[7, 2]");
    ASSERT_TRUE(pair.has_value());
    EXPECT_EQ(*pair, (std::vector<PlayerParam>{{7, 2}}));
    const auto two = GameUtil::ParsePlayerParams("[101,3][205,1]");
    EXPECT_EQ(*two, (std::vector<PlayerParam>{{101, 3}, {205, 1}}));
    // Another player's text: a malformed pair is skipped and logged; the others still count.
    const auto bad = GameUtil::ParsePlayerParams("[7][101,3][x,1]");
    ASSERT_TRUE(bad.has_value());
    EXPECT_EQ(*bad, (std::vector<PlayerParam>{{101, 3}}));
    EXPECT_TRUE(log.Contains("player parameter group skipped"));
}

} // namespace
