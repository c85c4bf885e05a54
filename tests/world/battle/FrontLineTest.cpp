// Movement against the enemy's front line: where walkers stop, how far a pull in front goes, and the rush that
// catches enemies and carries them along.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "data/tables/SkillTables.h"
#include "tests/support/BattleWorldSupport.h"
#include "world/battle/BattleTargetComponent.h"
#include "world/battle/BattleTargetSortSystem.h"
#include "world/battle/GrabComponent.h"
#include "world/battle/GrabSystem.h"
#include "world/battle/RushMoveComponent.h"
#include "world/battle/RushMoveSystem.h"
#include "world/battle/SkillActiveComponent.h"
#include "world/battle/StanceComponent.h"
#include "world/battle/StanceSystem.h"
#include "world/battle/TerrainMoveComponent.h"
#include "world/battle/TerrainMoveSystem.h"

namespace {

using Pause = TerrainMoveComponent::PAUSE_TYPE;

class FrontLineTest : public battle_world::BattleWorldTest {
protected:
    void SetUp() override {
        BattleWorldTest::SetUp();
        System<BattleTargetSortSystem>();
    }
    /// An actor of `team` at x with a body radius of 50, facing its enemy; walking at `speed` when it is not 0.
    Entity* Fighter(TEAM_TYPE team, int32_t x, int32_t speed = 0) {
        const DIRECTION_TYPE facing = team == TEAM_TYPE::A ? DIRECTION_TYPE::RIGHT : DIRECTION_TYPE::LEFT;
        Entity* e = MakeActor({.team = team, .x = x, .facing = facing, .states = false, .skeleton = false});
        e->AddComponent<BattleTargetComponent>()->SetRadiusSize(50);
        if (speed != 0) {
            auto* move = e->AddComponent<TerrainMoveComponent>();
            move->SetDirection(facing);
            move->SetSpeedRatio(speed);
        }
        return e;
    }
    int32_t WalkUntilStopped(const Entity& e, int maxTicks = 500) {
        for (int i = 0; i < maxTicks; ++i) {
            const int32_t before = X(e);
            Tick();
            if (X(e) == before && i > 2) break;
        }
        return X(e);
    }
};

struct StopCase {
    const char* name;
    TEAM_TYPE walker;
    int32_t from;
    int32_t enemyAt;
    int32_t stopsAt;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class FrontLineStop : public FrontLineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(FrontLineStop, AWalkerStopsAfterTheStepThatTouchedAndARightWalker110Early) {
    const StopCase& c = GetParam();
    System<TerrainMoveSystem>();
    Entity* walker = Fighter(c.walker, c.from, 10000);
    Fighter(c.walker == TEAM_TYPE::A ? TEAM_TYPE::B : TEAM_TYPE::A, c.enemyAt);
    EXPECT_EQ(WalkUntilStopped(*walker), c.stopsAt);
    EXPECT_TRUE(walker->GetComponent<TerrainMoveComponent>()->CheckPause(Pause::COLLISION_ENEMY));
}

// Radii 50. Right: contact once x + 50 + 110 > 300 - 50, so the step to 91 stops it. Left: once x - 50 < 0 + 50,
// so the step to 99 does.
INSTANTIATE_TEST_SUITE_P(Cases, FrontLineStop,
                         ::testing::Values(StopCase{"Right", TEAM_TYPE::A, 0, 300, 91},
                                           StopCase{"Left", TEAM_TYPE::B, 300, 0, 99}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrontLineTest, AWalkerGoesOnOnceItsEnemyMovedAway) {
    System<TerrainMoveSystem>();
    Entity* walker = Fighter(TEAM_TYPE::A, 0, 10000);
    Entity* enemy = Fighter(TEAM_TYPE::B, 300);
    ASSERT_EQ(WalkUntilStopped(*walker), 91);
    enemy->GetComponent<TransformComponent>()->SetPosition(1000, 0);
    Ticks(2); // the sort pass sees the new front line, then the walk resumes
    EXPECT_GT(X(*walker), 91);
    EXPECT_FALSE(walker->GetComponent<TerrainMoveComponent>()->CheckPause(Pause::COLLISION_ENEMY));
}

TEST_F(FrontLineTest, AWalkerMeetsItsEnemyWhereItStandsAfterTheEnemyWalkedEarlierInTheSamePass) {
    System<TerrainMoveSystem>();
    // Listed in this order: the front walker of team A and the one behind it both test their contact with B, the
    // first before B's step of the tick and the second after it. The A walkers barely move (1/10000 a tick).
    Fighter(TEAM_TYPE::A, 0, 1);
    Entity* enemy = Fighter(TEAM_TYPE::B, 400, 10000);
    Entity* behind = Fighter(TEAM_TYPE::A, -100, 1);
    auto* move = behind->GetComponent<TerrainMoveComponent>();
    // The one behind touches once B stands below -100 + 50 + 110 + 50 = 110: B's step to 109 in tick 291.
    Ticks(290);
    ASSERT_EQ(X(*enemy), 110);
    EXPECT_FALSE(move->CheckPause(Pause::COLLISION_ENEMY));
    Tick();
    ASSERT_EQ(X(*enemy), 109);
    EXPECT_TRUE(move->CheckPause(Pause::COLLISION_ENEMY)) << "tested against B's place before its step";
}

TEST_F(FrontLineTest, APullTowardAPullerInFrontStopsAtTheFrontLineEnemy) {
    System<GrabSystem>();
    Entity* grabbed = Fighter(TEAM_TYPE::A, 0, 10000);
    Fighter(TEAM_TYPE::B, 140); // its front line 40 units beyond the grabbed one's
    Entity* puller = Fighter(TEAM_TYPE::B, 500);
    Tick(); // front lines computed
    auto* grab = grabbed->AddComponent<GrabComponent>();
    grab->TargetGuid = puller->Guid();
    grab->DurationTick = 1;
    grab->GrabSpeed = 100;
    Tick();
    EXPECT_EQ(X(*grabbed), 40);
}

TEST_F(FrontLineTest, ARushCatchesTheEnemyItReachesAndCarriesItUntilThePathEnds) {
    System<StanceSystem>();
    System<RushMoveSystem>();
    System<TerrainMoveSystem>();
    Entity* rusher = Fighter(TEAM_TYPE::A, 0);
    Entity* enemy = Fighter(TEAM_TYPE::B, 600, 10000);
    Entity* far = Fighter(TEAM_TYPE::B, 5000, 10000);
    rusher->AddComponent<SkillActiveComponent>();
    rusher->AddComponent<StanceComponent>()->SetStance(TableManager::Instance().SkillStanceTableData()->FindData(1));
    Tick();
    EXPECT_EQ(X(*enemy), 599) << "not reached yet: it walks";
    Tick(); // the rusher at 1000 is past the enemy's back edge
    EXPECT_EQ(X(*enemy), 1100) << "just in front of the rusher";
    EXPECT_TRUE(enemy->GetComponent<TerrainMoveComponent>()->CheckPause(Pause::RUSH_KNOCKBACK));
    Tick();
    EXPECT_EQ(X(*rusher), 2000);
    EXPECT_EQ(X(*enemy), 2100) << "carried along";
    EXPECT_FALSE(enemy->GetComponent<TerrainMoveComponent>()->CheckPause(Pause::RUSH_KNOCKBACK))
        << "released once the path ended";
    EXPECT_EQ(X(*far), 4997) << "out of reach: never caught";
    Tick();
    EXPECT_EQ(X(*enemy), 2099) << "and it walks again";
}

TEST_F(FrontLineTest, EnemiesCaughtByARushCutShortWalkAgain) {
    System<StanceSystem>();
    System<RushMoveSystem>();
    System<TerrainMoveSystem>();
    Entity* rusher = Fighter(TEAM_TYPE::A, 0);
    Entity* enemy = Fighter(TEAM_TYPE::B, 600, 10000);
    rusher->AddComponent<SkillActiveComponent>();
    rusher->AddComponent<StanceComponent>()->SetStance(TableManager::Instance().SkillStanceTableData()->FindData(1));
    Ticks(2);
    ASSERT_TRUE(enemy->GetComponent<TerrainMoveComponent>()->CheckPause(Pause::RUSH_KNOCKBACK));
    rusher->RemoveComponent<SkillActiveComponent>(); // a stun, say, in the middle of the rush
    EXPECT_FALSE(enemy->GetComponent<TerrainMoveComponent>()->CheckPause(Pause::RUSH_KNOCKBACK));
    Tick();
    EXPECT_EQ(X(*enemy), 1099);
}

} // namespace
