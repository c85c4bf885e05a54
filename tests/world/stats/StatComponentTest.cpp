// The stat component: a snapshot of a sheet, counters reset on attach, modifiers released on removal.
#include <gtest/gtest.h>

#include "engine/testing/TestDriver.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/stats/StatComponent.h"

namespace {

TEST(StatComponent, AppliedSheetIsASnapshotAndCountersStartAtZero) {
    // The modifiers come from the run's instance pools.
    engine::testing::TestDriver driver;
    EcsContexts contexts;
    Entity* e = contexts.GetEntities().CreateEntity();
    auto* stat = e->AddComponent<StatComponent>();
    ActorStats sheet;
    sheet.SetMainStat(STAT_TYPE::STR);
    sheet.SetStat(STAT_TYPE::ATK, 1000);
    int source = 0;
    sheet.AddStat(STAT_TYPE::ATK, 200, STAT_MODE_TYPE::ADD, &source);
    stat->InitializeActorStats();
    stat->ApplyStats(sheet);
    EXPECT_EQ(stat->Stats->FindStat(STAT_TYPE::ATK).Value(), 1200);
    EXPECT_EQ(stat->Stats->MainStatType, STAT_TYPE::STR);
    sheet.SetStat(STAT_TYPE::ATK, 5);
    EXPECT_EQ(stat->Stats->FindStat(STAT_TYPE::ATK).Value(), 1200) << "later changes do not reach the entity";

    stat->GetSubStat(SUB_STAT_TYPE::MP_SHIELD).Add(3000);
    stat->GetImmune(IMMUNE_TYPE::KNOCKBACK).Add();
    EXPECT_THROW(stat->GetSubStat(SUB_STAT_TYPE::MAX), std::out_of_range);
    e->RemoveComponent<StatComponent>();
    EXPECT_TRUE(stat->Stats->FindStat(STAT_TYPE::ATK).StatModifiers().empty()) << "modifiers back to the pool";

    auto* again = contexts.GetEntities().CreateEntity()->AddComponent<StatComponent>();
    ASSERT_EQ(again, stat);
    EXPECT_EQ(again->SubStats[static_cast<size_t>(SUB_STAT_TYPE::MP_SHIELD)].GetValue(), 0);
    EXPECT_FALSE(again->Immunes[static_cast<size_t>(IMMUNE_TYPE::KNOCKBACK)].IsImmun());
    EXPECT_EQ(again->MainStatType, STAT_TYPE::NONE);
}

} // namespace
