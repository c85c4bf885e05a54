// The stat component: a snapshot of a sheet, counters reset on attach, modifiers released on removal, a status row
// applied at a level.
#include <gtest/gtest.h>

#include "data/tables/TableKeyNotFound.h"
#include "engine/testing/TestDriver.h"
#include "tests/support/PlayerFixture.h"
#include "world/driver/WorldContexts.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/stats/StatComponent.h"

namespace {

// Exercises the stat component on entities of a fresh WorldContexts in each test. A sheet is built
// or loaded, handed to the component, and read back through its Find and Get accessors, so the
// checks cover both the component's own counters and the ActorStats behind its Stats pointer. The
// modifiers and the component itself are pooled, which is why a removed component is still looked
// at and then expected to come back from the next AddComponent. The last test runs on the player
// fixture instead, because it needs table rows.
TEST(StatComponent, AppliedSheetIsASnapshotAndCountersStartAtZero) {
    // The modifiers come from the run's instance pools.
    engine::testing::TestDriver driver;
    // Declared after the driver and so destroyed before it: the entities go while the pools they
    // draw on still stand.
    WorldContexts contexts;
    Entity* e = contexts.GetEntities().CreateEntity();
    auto* stat = e->AddComponent<StatComponent>();
    ActorStats sheet;
    sheet.SetMainStat(STAT_TYPE::STR);
    sheet.SetStat(STAT_TYPE::ATK, 1000);
    int source = 0;
    sheet.AddStat(STAT_TYPE::ATK, 200, STAT_MODE_TYPE::ADD, &source);
    stat->InitializeActorStats();
    stat->ApplyStats(sheet);
    // The base of 1000 plus the ADD modifier of 200.
    EXPECT_EQ(stat->Stats->FindStat(STAT_TYPE::ATK).Value(), 1200);
    EXPECT_EQ(stat->Stats->MainStatType, STAT_TYPE::STR);
    // Without a copy in ApplyStats the entity would now read 5 + 200 = 205.
    sheet.SetStat(STAT_TYPE::ATK, 5);
    EXPECT_EQ(stat->Stats->FindStat(STAT_TYPE::ATK).Value(), 1200) << "later changes do not reach the entity";

    stat->GetSubStat(SUB_STAT_TYPE::MP_SHIELD).Add(3000);
    stat->GetImmune(IMMUNE_TYPE::KNOCKBACK).Add();
    // MAX is the count of sub stats, one past the last valid index, so the lookup has to throw and
    // not read beyond the array.
    EXPECT_THROW(stat->GetSubStat(SUB_STAT_TYPE::MAX), std::out_of_range);
    e->RemoveComponent<StatComponent>();
    EXPECT_TRUE(stat->Stats->FindStat(STAT_TYPE::ATK).StatModifiers().empty()) << "modifiers back to the pool";

    auto* again = contexts.GetEntities().CreateEntity()->AddComponent<StatComponent>();
    // The pool hands the same instance out again. This has to hold first, as the checks below only
    // show a reset if they look at the object that was dirtied above.
    ASSERT_EQ(again, stat);
    EXPECT_EQ(again->SubStats[static_cast<size_t>(SUB_STAT_TYPE::MP_SHIELD)].GetValue(), 0);
    EXPECT_FALSE(again->Immunes[static_cast<size_t>(IMMUNE_TYPE::KNOCKBACK)].IsImmun());
    EXPECT_EQ(again->MainStatType, STAT_TYPE::NONE);
}

TEST(StatComponent, TheMainStatTypeReachesTheSheetAndItsDerivations) {
    engine::testing::TestDriver driver;
    WorldContexts contexts;
    auto* stat = contexts.GetEntities().CreateEntity()->AddComponent<StatComponent>();
    stat->SetMainStatType(STAT_TYPE::DEX);
    ASSERT_NE(stat->Stats, nullptr);
    EXPECT_EQ(stat->Stats->MainStatType, STAT_TYPE::DEX);
    // Only the base is written; the value read below is derived from it and from the attack stats
    // on the sheet.
    stat->FindStat(STAT_TYPE::ATK).BaseValue = 1000;
    int source = 0;
    // A main-stat point is +1 % attack, another attack stat's +0.1 %.
    stat->Stats->AddStat(STAT_TYPE::DEX, 10, STAT_MODE_TYPE::ADD, &source);
    EXPECT_EQ(stat->FindStat(STAT_TYPE::ATK).Value(), 1100);
    stat->Stats->AddStat(STAT_TYPE::STR, 10, STAT_MODE_TYPE::ADD, &source);
    // The percentages are summed before they are applied: 10 DEX give 10 % and 10 STR give 1 %, so
    // 1000 becomes 1110. Applied one after the other they would give 1111.
    EXPECT_EQ(stat->FindStat(STAT_TYPE::ATK).Value(), 1110);
    EXPECT_EQ(&stat->GetMainStat(), &stat->FindStat(STAT_TYPE::DEX));
    EXPECT_EQ(stat->GetMainStatValue(), 10);
}

TEST(StatComponent, SubStatsHaveNoFloorAndImmunitiesCountDownToZero) {
    engine::testing::TestDriver driver;
    WorldContexts contexts;
    auto* stat = contexts.GetEntities().CreateEntity()->AddComponent<StatComponent>();
    stat->FindSubStat(SUB_STAT_TYPE::BARRIER).Add(5);
    stat->FindSubStat(SUB_STAT_TYPE::BARRIER).Remove(8);
    EXPECT_EQ(stat->GetSubStatValue(SUB_STAT_TYPE::BARRIER), -3);
    EXPECT_FALSE(stat->IsImmune(IMMUNE_TYPE::RUSH));
    stat->FindImmune(IMMUNE_TYPE::RUSH).Add();
    stat->FindImmune(IMMUNE_TYPE::RUSH).Add();
    stat->FindImmune(IMMUNE_TYPE::RUSH).Remove();
    EXPECT_TRUE(stat->IsImmune(IMMUNE_TYPE::RUSH)) << "added twice, removed once";
    stat->FindImmune(IMMUNE_TYPE::RUSH).Remove();
    // The count has gone 1, 2, 1, 0 and this removal finds it at 0. Were it to drop to -1, the Add
    // below would only bring it back to 0 and the entity would not be immune.
    stat->FindImmune(IMMUNE_TYPE::RUSH).Remove();
    EXPECT_FALSE(stat->IsImmune(IMMUNE_TYPE::RUSH));
    stat->FindImmune(IMMUNE_TYPE::RUSH).Add();
    EXPECT_TRUE(stat->IsImmune(IMMUNE_TYPE::RUSH)) << "a removal at 0 stayed 0";
    EXPECT_THROW(stat->FindImmune(IMMUNE_TYPE::MAX), std::out_of_range);
}

/// The sample tables, for the status rows.
using StatRoutines = PlayerFixture;

TEST_F(StatRoutines, AStatTableRowIsAppliedToTheComponentsSheetAtTheLevel) {
    using Extensions::ApplyStatTable;
    WorldContexts contexts;
    auto* stat = contexts.GetEntities().CreateEntity()->AddComponent<StatComponent>();
    ApplyStatTable(*stat, 1, 1);
    // Copied out as a number, since the second application changes the same component's stat.
    const int32_t atLevelOne = stat->FindStat(STAT_TYPE::HP_MAX).BaseValue;
    EXPECT_GT(atLevelOne, 0);
    ApplyStatTable(*stat, 1, 10);
    EXPECT_GT(stat->FindStat(STAT_TYPE::HP_MAX).BaseValue, atLevelOne) << "the row's value grows with the level";
    EXPECT_THROW(ApplyStatTable(*stat, 999999, 1), TableKeyNotFound);
}

} // namespace
