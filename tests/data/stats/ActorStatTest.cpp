// Stat modifiers: the final-value fold, caching, removal by source, derived stats and sheet copies.
#include <gtest/gtest.h>

#include <vector>

#include "core/pool/InstancePoolManager.h"
#include "data/stats/ActorStats.h"
#include "data/stats/SubStat.h"
#include "engine/testing/TestDriver.h"

namespace {

// Runs ActorStat and ActorStats through small hand-computed scenarios and checks the resulting
// numbers, the modifiers left on a stat and the pool's count of modifiers in use. Two
// parameterized suites read their rows from a table: one folds a list of modifiers over a base
// value, the other adds one stat to a sheet and inspects the second stat this touches. Ratios are
// in ten-thousandths, so 1000 means +10 %. Tests that create modifiers hold a TestDriver for their
// whole run, since modifiers come from instance pools. A local int's address often serves as the
// source tag.
struct Mod {
    int32_t value;
    STAT_MODE_TYPE type;
    int32_t order;
};

struct FoldCase {
    const char* name;
    int32_t base;
    // Listed in the order of adding, which may differ from the `order` values; several rows rely
    // on that difference.
    std::vector<Mod> mods;
    int32_t expected;
};

constexpr auto ADD = STAT_MODE_TYPE::ADD;
constexpr auto RADD = STAT_MODE_TYPE::RATIO_ADD;
constexpr auto RMUL = STAT_MODE_TYPE::RATIO_MULTI;

// The 1656 rows work out as 1000 + 200 = 1200, x 1.15 (1000 and 500 summed) = 1380, x 1.2 = 1656.
// Multipliers do not sum: two of 5000 on 100 give 150, then 225, where a summed ratio would give
// 200. 7 x 1.5 = 10.5 must end as 10 and -10.5 as -10, which rounding or flooring would break.
// Mode 7 matches no known mode, so its 999 is skipped and 50 + 5 = 55.
const FoldCase kFoldCases[] = {
    {"NoModifiersIsBase", 123, {}, 123},
    {"FlatThenSummedRatiosThenMulti", 1000, {{200, ADD, 100}, {1000, RADD, 200}, {500, RADD, 200}, {2000, RMUL, 300}}, 1656},
    {"AddedOutOfOrderStillSorts", 1000, {{2000, RMUL, 300}, {500, RADD, 200}, {200, ADD, 100}, {1000, RADD, 200}}, 1656},
    // Orders forced 200, 300, 200: sorting brings both RATIO_ADD together, applied once as +20 %.
    {"RatioAddRunJoinedBySort", 1000, {{1000, RADD, 200}, {1000, RMUL, 300}, {1000, RADD, 200}}, 1320},
    // A run broken by another mode applies in pieces: (1000 x 1.1) x 1.1 x 1.1, truncating each time.
    {"RatioAddRunBrokenByMulti", 1000, {{1000, RADD, 200}, {1000, RMUL, 250}, {1000, RADD, 300}}, 1331},
    {"MultiTruncatesTowardZero", 7, {{5000, RMUL, 300}}, 10},
    {"MultiTruncatesNegativeTowardZero", -7, {{5000, RMUL, 300}}, -10},
    {"EachMultiOnItsOwn", 100, {{5000, RMUL, 300}, {5000, RMUL, 300}}, 225},
    {"NegativeRatio", 1000, {{-2500, RADD, 200}}, 750},
    {"UnknownModeIgnored", 50, {{999, static_cast<STAT_MODE_TYPE>(7), 150}, {5, ADD, 100}}, 55},
};

class StatFoldTest : public ::testing::TestWithParam<FoldCase> {
protected:
    // A fixture member is built before the test body and destroyed after it, so it outlives the
    // stat declared there, which gives its modifiers back to the pool when it dies.
    engine::testing::TestDriver driver;
};

TEST_P(StatFoldTest, FinalValue) {
    const FoldCase& c = GetParam();
    ActorStat stat(c.base);
    for (const Mod& m : c.mods) {
        StatModifier* mod = StatModifierFactory::CreatStatModifierInstance();
        mod->SetStatModifier(m.value, m.type, m.order);
        // The stat takes over the pooled instance here, so the test does not release it.
        stat.AddModifier(mod);
    }
    EXPECT_EQ(stat.Value(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StatFoldTest, ::testing::ValuesIn(kFoldCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ActorStatTest, CacheFollowsBaseAndModifierChanges) {
    engine::testing::TestDriver driver;
    ActorStat stat(10);
    EXPECT_EQ(stat.Value(), 10);
    stat.BaseValue = 20;  // a direct write needs no flag
    // The value 10 has already been read, so a cache that watched modifier changes alone would
    // still answer 10.
    EXPECT_EQ(stat.Value(), 20);
    int source = 0;
    StatModifier* mod = stat.AddModifier(5, STAT_MODE_TYPE::ADD, &source);
    // With no order passed, an ADD modifier gets 100, the slot the fold table uses for flat
    // values, ahead of ratios at 200 and 300.
    EXPECT_EQ(mod->Order, 100);
    EXPECT_EQ(stat.Value(), 25);
    EXPECT_TRUE(stat.RemoveModifier(mod));
    EXPECT_EQ(stat.Value(), 20);
    EXPECT_FALSE(stat.RemoveModifier(mod));  // already gone: nothing changes
    stat.AddModifier(5, STAT_MODE_TYPE::ADD, &source);
    // Clear drops the modifiers but keeps the base value, hence 20 and not 0 below.
    stat.Clear();
    EXPECT_EQ(stat.Value(), 20);
    EXPECT_TRUE(stat.StatModifiers().empty());
}

TEST(ActorStatTest, RemoveBySourceTakesOnlyThatSourceAndReturnsToPool) {
    engine::testing::TestDriver driver;
    int a = 0, b = 0;
    // The pool manager is one shared instance, so the counts are compared with a starting value
    // instead of zero.
    const size_t usedBefore = InstancePoolManager::Instance().UsedCount<StatModifier>();
    {
        ActorStat stat(100);
        stat.AddModifier(10, STAT_MODE_TYPE::ADD, &a);
        stat.AddModifier(1000, STAT_MODE_TYPE::RATIO_ADD, &b);
        stat.AddModifier(20, STAT_MODE_TYPE::ADD, &a);
        // (100 + 10 + 20) x 1.1 = 143. Taking source a away leaves 100 x 1.1 = 110, and the one
        // modifier of b is what keeps the pool count at usedBefore + 1.
        EXPECT_EQ(stat.Value(), 143);
        EXPECT_TRUE(stat.RemoveAllModifiersFromSource(&a));
        EXPECT_EQ(stat.Value(), 110);
        EXPECT_FALSE(stat.RemoveAllModifiersFromSource(&a));
        EXPECT_EQ(InstancePoolManager::Instance().UsedCount<StatModifier>(), usedBefore + 1);
    }
    // A dying stat gives its modifiers back, so equipping and buffing stay allocation-free.
    EXPECT_EQ(InstancePoolManager::Instance().UsedCount<StatModifier>(), usedBefore);
}

struct DerivedCase {
    const char* name;
    STAT_TYPE main;
    STAT_TYPE added;
    int32_t value;
    STAT_MODE_TYPE mode;
    STAT_TYPE derived;
    int32_t derivedValue;
    STAT_MODE_TYPE derivedMode;
};

// The factors behind the expected numbers: a point of the main attack stat gives 100 units of ATK
// ratio (1 %), another attack stat 10 units (0.1 %), CON and WIS give 50 HP_MAX or MP_MAX, and AGI
// gives 10 to both CRI_RATE and EVADE_RATE. CON carries its own mode over to the derived modifier,
// while the crit row goes in as RATIO_MULTI and comes out as ADD.
const DerivedCase kDerivedCases[] = {
    {"MainAttackStatIsOnePercent", STAT_TYPE::STR, STAT_TYPE::STR, 10, ADD, STAT_TYPE::ATK, 1000, RADD},
    {"OtherAttackStatIsTenthPercent", STAT_TYPE::DEX, STAT_TYPE::STR, 10, ADD, STAT_TYPE::ATK, 100, RADD},
    {"IntAsMain", STAT_TYPE::INT, STAT_TYPE::INT, 3, ADD, STAT_TYPE::ATK, 300, RADD},
    {"ConKeepsMode", STAT_TYPE::NONE, STAT_TYPE::CON, 500, RADD, STAT_TYPE::HP_MAX, 25000, RADD},
    {"WisToMp", STAT_TYPE::NONE, STAT_TYPE::WIS, 2, ADD, STAT_TYPE::MP_MAX, 100, ADD},
    {"AgiToCritAlwaysAdd", STAT_TYPE::NONE, STAT_TYPE::AGI, 5, RMUL, STAT_TYPE::CRI_RATE, 50, ADD},
    {"AgiToEvade", STAT_TYPE::NONE, STAT_TYPE::AGI, 5, ADD, STAT_TYPE::EVADE_RATE, 50, ADD},
};

class DerivedStatTest : public ::testing::TestWithParam<DerivedCase> {
protected:
    engine::testing::TestDriver driver;
};

TEST_P(DerivedStatTest, AddStatAddsDerivedModifierWithSameSource) {
    const DerivedCase& c = GetParam();
    ActorStats stats;
    // Set before AddStat because the main stat decides the factor: 10 STR becomes 1000 on ATK with
    // STR as main, but 100 with DEX.
    stats.SetMainStat(c.main);
    int source = 0;
    stats.AddStat(c.added, c.value, c.mode, &source);
    const auto& own = stats.FindStat(c.added).StatModifiers();
    // ASSERT stops the test here, so own[0] is not read from an empty list.
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0]->Value, c.value);
    EXPECT_EQ(own[0]->Type, c.mode);
    const auto& derived = stats.FindStat(c.derived).StatModifiers();
    ASSERT_EQ(derived.size(), 1u);
    EXPECT_EQ(derived[0]->Value, c.derivedValue);
    EXPECT_EQ(derived[0]->Type, c.derivedMode);
    // The derived modifier has to carry the caller's source, or removal by source would leave it
    // behind.
    EXPECT_EQ(derived[0]->Source, &source);
}

INSTANTIATE_TEST_SUITE_P(Cases, DerivedStatTest, ::testing::ValuesIn(kDerivedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ActorStatsTest, RemoveAgiClearsTheSourceFromAtkCritEvadeAndAgi) {
    engine::testing::TestDriver driver;
    ActorStats stats;
    int src = 0, other = 0;
    stats.AddStat(STAT_TYPE::ATK, 50, STAT_MODE_TYPE::ADD, &src);
    stats.AddStat(STAT_TYPE::AGI, 5, STAT_MODE_TYPE::ADD, &src);
    stats.AddStat(STAT_TYPE::ATK, 7, STAT_MODE_TYPE::ADD, &other);
    // Removing AGI by source also strips that source's flat 50 from ATK, although it was added by
    // a separate call.
    stats.RemoveStat(STAT_TYPE::AGI, &src);
    for (STAT_TYPE t : {STAT_TYPE::ATK, STAT_TYPE::CRI_RATE, STAT_TYPE::EVADE_RATE, STAT_TYPE::AGI})
        for (const StatModifier* m : stats.FindStat(t).StatModifiers()) EXPECT_NE(m->Source, &src);
    EXPECT_EQ(stats.FindStat(STAT_TYPE::ATK).Value(), 7);  // the other source stays
}

TEST(ActorStatsTest, RemoveStatsTakesASourceOffEverySheetSlotAndCallbacksRunInOrder) {
    engine::testing::TestDriver driver;
    ActorStats stats;
    std::vector<int> calls;
    stats.SetOnModifyDelegate([&] { calls.push_back(1); });
    stats.SetOnModifyDelegate([&] { calls.push_back(2); });
    int src = 0;
    stats.AddStat(STAT_TYPE::CON, 2, STAT_MODE_TYPE::ADD, &src);
    stats.AddStat(STAT_TYPE::DEF, 9, STAT_MODE_TYPE::ADD, &src);
    stats.RemoveStats(&src);
    // The 2 CON put 100 on HP_MAX through derivation, so 0 shows that the derived part went too.
    EXPECT_EQ(stats.FindStat(STAT_TYPE::HP_MAX).Value(), 0);
    EXPECT_EQ(stats.FindStat(STAT_TYPE::DEF).Value(), 0);
    // Two AddStat calls and one RemoveStats make three rounds. The CON call changes both CON and
    // HP_MAX yet notifies once.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1, 2, 1, 2}));
    stats.Clear();
    stats.RemoveStats(&src);
    EXPECT_EQ(calls.size(), 6u);  // callbacks dropped by Clear
    EXPECT_EQ(stats.MainStatType, STAT_TYPE::NONE);
}

TEST(ActorStatsTest, CopiedModifiersAreTaggedWithTheSourceStat) {
    engine::testing::TestDriver driver;
    ActorStats sheet;
    int equipment = 0;
    sheet.SetStat(STAT_TYPE::ATK, 100);
    sheet.AddStat(STAT_TYPE::ATK, 20, STAT_MODE_TYPE::ADD, &equipment);
    ActorStats copy;
    copy.SetStat(STAT_TYPE::ATK, sheet.FindStat(STAT_TYPE::ATK));
    EXPECT_EQ(copy.FindStat(STAT_TYPE::ATK).Value(), 120);
    // Removing by the copied sheet (or the original source) finds nothing: the copy's source is the ActorStat.
    copy.RemoveStats(&sheet);
    copy.RemoveStats(&equipment);
    EXPECT_EQ(copy.FindStat(STAT_TYPE::ATK).Value(), 120);
    // The tag is the address of the sheet's own ActorStat, so FindStat has to return a reference
    // to it, and the sheet has to stay in place for the tag to match.
    copy.RemoveStats(&sheet.FindStat(STAT_TYPE::ATK));
    EXPECT_EQ(copy.FindStat(STAT_TYPE::ATK).Value(), 100);
    // A later change of the source sheet does not reach the copy.
    sheet.SetStat(STAT_TYPE::ATK, 5);
    EXPECT_EQ(copy.FindStat(STAT_TYPE::ATK).Value(), 100);
}

TEST(ActorStatsTest, StatTypeRangeCheck) {
    // NONE counts as a valid id, so the range starts there and ends just before MAX.
    EXPECT_TRUE(ActorStats::IsValidStatType(STAT_TYPE::NONE));
    EXPECT_TRUE(ActorStats::IsValidStatType(STAT_TYPE::MP_POTION_RATE));
    EXPECT_FALSE(ActorStats::IsValidStatType(STAT_TYPE::MAX));
    EXPECT_FALSE(ActorStats::IsValidStatType(static_cast<STAT_TYPE>(-1)));
}

TEST(SubStatTest, ImmuneCounterNeverBelowZero) {
    Immune immune;
    immune.Remove();
    EXPECT_FALSE(immune.IsImmun());
    immune.Add();
    immune.Add();
    immune.Remove();
    // If the first Remove had taken the counter to -1, two Adds and a Remove would end at 0 and
    // this would be false. Stopping at zero leaves 1. SubStat below has no such floor: 5 - 8 = -3.
    EXPECT_TRUE(immune.IsImmun());
    SubStat sub;
    sub.Add(5);
    sub.Remove(8);
    EXPECT_EQ(sub.GetValue(), -3);
}

} // namespace

namespace {

TEST(ActorStatsTest, OutOfRangeStatIdsAreSkippedNotIndexed) {
    engine::testing::TestDriver driver;
    ActorStats stats;
    int src = 0;
    const STAT_TYPE bad[] = {STAT_TYPE::MAX, static_cast<STAT_TYPE>(-3), static_cast<STAT_TYPE>(1000)};
    const size_t used = InstancePoolManager::Instance().UsedCount<StatModifier>();
    for (STAT_TYPE t : bad) {
        stats.SetStat(t, 5);
        stats.AddStat(t, 5, STAT_MODE_TYPE::ADD, &src);
        // This overload receives a ready pooled modifier, so refusing the id also means handing
        // that instance back; the count after the loop would otherwise be three higher.
        stats.AddStat(t, StatModifierFactory::CreatStatModifierInstance());
        stats.RemoveStat(t, &src);
        // Lookup returns a reference and has nothing to refer to for a bad id, so it throws where
        // the other calls skip.
        EXPECT_THROW(stats.FindStat(t), std::out_of_range);
    }
    EXPECT_EQ(InstancePoolManager::Instance().UsedCount<StatModifier>(), used);  // refused modifiers went back
    for (const ActorStat& s : stats.Stats) EXPECT_TRUE(s.StatModifiers().empty());
}

} // namespace

#include "data/tables/Tables.h"

namespace {

TEST(ActorStatsTest, TableRowSetsBaseValuesLaterColumnWins) {
    ActorStatusTable::ActorStatusData row{};
    row.stat_0 = StatParam{STAT_TYPE::ATK, 100, 0, CALCULATE_TYPE::MULTI};
    row.stat_1 = StatParam{STAT_TYPE::HP_MAX, 500, 0, CALCULATE_TYPE::MULTI};
    // ATK appears in two columns; the later 150 replaces 100 and is not added to it.
    row.stat_2 = StatParam{STAT_TYPE::ATK, 150, 0, CALCULATE_TYPE::MULTI};
    ActorStats stats;
    stats.SetStat(STAT_TYPE::DEF, 33);
    stats.ApplyTableData(row, 10);
    EXPECT_EQ(stats.FindStat(STAT_TYPE::ATK).Value(), 150);
    EXPECT_EQ(stats.FindStat(STAT_TYPE::HP_MAX).Value(), 500);
    EXPECT_EQ(stats.FindStat(STAT_TYPE::DEF).Value(), 33);  // no column names it
    EXPECT_TRUE(stats.FindStat(STAT_TYPE::ATK).StatModifiers().empty());  // base values derive nothing
}

} // namespace

namespace {

TEST(ActorStatsTest, LargeProductsDoNotOverflowAndResultsInRangeAreUnchanged) {
    // The modifiers come from the run's instance pools.
    engine::testing::TestDriver driver;
    const struct {
        int32_t base;
        int32_t ratio;
        STAT_MODE_TYPE type;
        // The lowest 32-bit value is written as -2147483647 - 1 in the table because 2147483648
        // itself does not fit an int.
        int32_t want;
    } cases[] = {
        {1000, 5000, STAT_MODE_TYPE::RATIO_MULTI, 1500},                 // in range: as before
        {300000, 10000, STAT_MODE_TYPE::RATIO_MULTI, 600000},            // 300000 x 20000 passes 32 bits mid-way
        {2000000000, 10000, STAT_MODE_TYPE::RATIO_ADD, 2147483647},      // a result past the range stops at its end
        {-2000000000, 10000, STAT_MODE_TYPE::RATIO_MULTI, -2147483647 - 1},
    };
    for (const auto& c : cases) {
        ActorStat stat(c.base);
        stat.AddModifier(c.ratio, c.type, nullptr);
        EXPECT_EQ(stat.Value(), c.want) << c.base << " x " << c.ratio;
    }
    ActorStats stats;
    stats.SetMainStat(STAT_TYPE::STR);
    int src = 0;
    // 30000000 x 100 = 3000000000 is past the 32-bit limit, so the derived value stops at
    // 2147483647 instead of wrapping negative.
    stats.AddStat(STAT_TYPE::STR, 30000000, STAT_MODE_TYPE::ADD, &src);
    ASSERT_EQ(stats.FindStat(STAT_TYPE::ATK).StatModifiers().size(), 1u);
    EXPECT_EQ(stats.FindStat(STAT_TYPE::ATK).StatModifiers()[0]->Value, 2147483647) << "30000000 points x 100";
}

} // namespace
