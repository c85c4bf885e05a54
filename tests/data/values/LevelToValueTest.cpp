// Level scaling of stat, ability and effect parameters: single-precision compounding and wrapping addition.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "data/values/StatParam.h"

namespace {

struct LevelCase {
    int32_t value, growth;
    CALCULATE_TYPE calculate;
    int32_t level;
    int32_t want;
};

class LevelToValueRule : public testing::TestWithParam<LevelCase> {};

TEST_P(LevelToValueRule, GivesTheTableValue) {
    const LevelCase& c = GetParam();
    EXPECT_EQ(LevelToValue(c.value, c.growth, c.calculate, c.level), c.want)
        << c.value << " growth " << c.growth << " level " << c.level;
    // The three level-scaled cell types share the one rule.
    const StatParam stat{STAT_TYPE::ATK, c.value, c.growth, c.calculate};
    const AbilityParam ability{ABILITY_TYPE::DAMAGE, c.value, c.growth, c.calculate};
    const EffectParam effect{EFFECT_PARAM_TYPE::DAMAGE, STAT_TYPE::NONE, c.value, c.growth, c.calculate};
    EXPECT_EQ(stat.LevelToValue(c.level), c.want);
    EXPECT_EQ(ability.LevelToValue(c.level), c.want);
    EXPECT_EQ(effect.LevelToValue(c.level), c.want);
}

constexpr auto MULTI = CALCULATE_TYPE::MULTI;
constexpr auto PLUS = CALCULATE_TYPE::ADD;
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

INSTANTIATE_TEST_SUITE_P(Rules, LevelToValueRule,
    testing::Values(
        // No growth: the value at every level, whatever the calculate type.
        LevelCase{123, 0, MULTI, 50, 123}, LevelCase{123, 0, PLUS, 0, 123}, LevelCase{123, 0, CALCULATE_TYPE::MAX, -3, 123},
        // ADD: growth per level above 1.
        LevelCase{100, 500, PLUS, 5, 2100}, LevelCase{100, 500, PLUS, 1, 100}, LevelCase{100, 500, PLUS, 0, 100},
        LevelCase{100, 500, PLUS, kMin, 100},
        // ADD wraps in 32 bits instead of overflowing.
        LevelCase{kMax, 1, PLUS, 2, kMin}, LevelCase{2, 1'000'000'000, PLUS, 4, -1294967294},
        LevelCase{0, kMax, PLUS, kMax, -kMax + 1 + 0},
        // MULTI compounds.
        LevelCase{100, 10500, MULTI, 3, 110}, LevelCase{100, 10500, MULTI, 1, 100}, LevelCase{100, 20000, MULTI, 0, 50},
        // Halves away from zero.
        LevelCase{3, 5000, MULTI, 2, 2}, LevelCase{7, 5000, MULTI, 2, 4}, LevelCase{-7, 5000, MULTI, 2, -4},
        LevelCase{1, 5000, MULTI, 2, 1}, LevelCase{-1, 5000, MULTI, 2, -1},
        // Single precision: double precision would give 52665.
        LevelCase{10, 12000, MULTI, 48, 52664},
        // MAX and undefined calculate types compute like MULTI.
        LevelCase{100, 10500, CALCULATE_TYPE::MAX, 3, 110}, LevelCase{100, 10500, static_cast<CALCULATE_TYPE>(7), 3, 110},
        // A product beyond 32 bits saturates at the nearest end; zero stays zero.
        LevelCase{1000, 30000, MULTI, 100, kMax}, LevelCase{-1000, 30000, MULTI, 100, kMin},
        LevelCase{0, 30000, MULTI, 100, 0}, LevelCase{kMax, 10000, MULTI, 1, kMax}, LevelCase{kMin, 10000, MULTI, 1, kMin},
        // Far negative exponents underflow to 0.
        LevelCase{100, 20000, MULTI, -1000, 0}));

} // namespace
