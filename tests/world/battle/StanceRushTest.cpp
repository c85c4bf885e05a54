// Stances and the rush: the rush move along its path, its immunities, and the stance ending with the skill
// activity that gave it, however that activity goes.
#include <gtest/gtest.h>

#include <vector>

#include "data/tables/SkillTables.h"
#include "tests/support/BattleWorldSupport.h"
#include "world/battle/BaseStance.h"
#include "world/battle/RushMoveComponent.h"
#include "world/battle/RushMoveSystem.h"
#include "world/battle/SkillActiveComponent.h"
#include "world/battle/StanceComponent.h"
#include "world/battle/StanceSystem.h"
#include "world/battle/TerrainMoveComponent.h"
#include "world/battle/TerrainMoveSystem.h"

namespace {

using Pause = TerrainMoveComponent::PAUSE_TYPE;

// Fixture for stances begun the way a skill activation begins them: a skill activity first, then
// the stance on the same entity. Only the stance and rush systems are added here, so a change of x
// in most of these tests comes from the rush alone; the one test that needs walking adds the
// terrain system itself.
class StanceTest : public battle_world::BattleWorldTest {
protected:
    void SetUp() override {
        BattleWorldTest::SetUp();
        System<StanceSystem>();
        System<RushMoveSystem>();
    }
    /// A rusher with terrain movement that begins the stance of `stanceIdx` with a skill activity, as skill
    /// activation gives it.
    Entity* Rusher(int32_t x, DIRECTION_TYPE facing, int32_t stanceIdx = 1) {
        Entity* e = MakeActor({.x = x, .facing = facing, .states = false, .skeleton = false});
        // Terrain movement has to be there before the stance begins, because beginning a rush sets
        // the RUSH pause on it at once, before any tick.
        e->AddComponent<TerrainMoveComponent>()->SetDirection(facing);
        Begin(*e, stanceIdx);
        return e;
    }
    // The activity is added before the stance because the stance's life hangs on it: removing
    // SkillActiveComponent ends the stance too.
    static void Begin(Entity& e, int32_t stanceIdx) {
        e.AddComponent<SkillActiveComponent>();
        e.AddComponent<StanceComponent>()->SetStance(Row(stanceIdx));
    }
    // The lookup result is dereferenced unchecked, so idx must be a row of the loaded table. These
    // tests use row 1, a rush, and row 2, a defence stance.
    static const SkillStanceTable_SkillStanceData& Row(int32_t idx) {
        return TableManager::Instance().SkillStanceTableData()->FindData(idx);
    }
    static bool Immune(const Entity& e, IMMUNE_TYPE type) {
        return e.GetComponent<StatComponent>()->GetImmune(type).IsImmun();
    }
    // Records x after each tick, so the first entry is the position after one tick and not the
    // starting one.
    std::vector<int32_t> Track(const Entity& e, int ticks) {
        std::vector<int32_t> xs;
        for (int i = 0; i < ticks; ++i) {
            Tick();
            xs.push_back(X(e));
        }
        return xs;
    }
};

// Path values are scaled by 2000 / 10000, so the three points lie 0, 1000 and 2000 units from the
// start. One point is applied per tick, which is why the first tick leaves x at 0. The pause and
// the immunities are checked before any tick because they come with the stance, not with the
// movement.
TEST_F(StanceTest, ARushDrivesItsUserAlongThePathAtDistance2000AndStopsItsWalk) {
    Entity* e = Rusher(0, DIRECTION_TYPE::RIGHT);
    auto* move = e->GetComponent<TerrainMoveComponent>();
    EXPECT_TRUE(move->CheckPause(Pause::RUSH));
    EXPECT_TRUE(Immune(*e, IMMUNE_TYPE::HIT));
    EXPECT_TRUE(Immune(*e, IMMUNE_TYPE::KNOCKBACK));
    // The rush path is (0, 0), (5000, 0), (10000, 0): its end at 10000 is 2000 units.
    EXPECT_EQ(Track(*e, 3), (std::vector<int32_t>{0, 1000, 2000}));
    // The component outlives the tick that applies the last point and goes in the following one,
    // which also lifts the walk pause.
    EXPECT_TRUE(e->HasComponent<RushMoveComponent>());
    Tick();
    EXPECT_FALSE(e->HasComponent<RushMoveComponent>()) << "gone at the start of the tick after the path";
    EXPECT_FALSE(move->CheckPause(Pause::RUSH));
    EXPECT_TRUE(Immune(*e, IMMUNE_TYPE::HIT)) << "the immunities last as long as the stance";
    EXPECT_EQ(X(*e), 2000);
}

TEST_F(StanceTest, ARushFacingLeftGoesLeftAndADeadRusherDoesNothing) {
    Entity* e = Rusher(500, DIRECTION_TYPE::LEFT);
    // The same offsets are subtracted when facing left: 500 - 0 = 500, then 500 - 1000 = -500.
    EXPECT_EQ(Track(*e, 2), (std::vector<int32_t>{500, -500}));
    e->GetComponent<InfoComponent>()->SetAlive(false);
    Tick();
    EXPECT_EQ(X(*e), -500);
    // Two ticks were counted while alive. The third neither moved the dead rusher nor advanced its
    // counter.
    EXPECT_EQ(e->GetComponent<RushMoveComponent>()->DeltaTick, 2);
}

// One way of losing the skill activity. The name becomes the suffix of the generated test, so it
// must be unique and made of letters and digits.
struct CutCase {
    const char* name;
    /// How the skill activity goes: 0 removed, 1 replaced by a skill without a stance, 2 the entity destroyed.
    int how;
};

class StanceEnds : public StanceTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(StanceEnds, WithTheSkillActivityThatGaveItSoNoImmunityOutlivesTheSkill) {
    Entity* e = Rusher(0, DIRECTION_TYPE::RIGHT);
    // One tick puts the rush under way but applies only its first point, so x is still 0. A rush
    // that wrongly went on would show as 1000 after the next tick.
    Tick();
    EcsContexts& world = *contexts;
    // Counted while the stance is running, so exactly one more free RushStance means it was ended
    // and returned once, neither leaked nor released twice.
    const size_t stancesFree = world.Pool().FreeCount<RushStance>();
    switch (GetParam().how) {
    case 0: e->RemoveComponent<SkillActiveComponent>(); break;
    case 1:
        // The new activity is added straight after the old one goes, with no tick between. It
        // brings no stance, so nothing of the old one may carry over to it.
        e->RemoveComponent<SkillActiveComponent>();
        e->AddComponent<SkillActiveComponent>();
        break;
    case 2: world.GetEntities().DestroyEntity(e->Guid()); break;
    }
    EXPECT_EQ(world.Pool().FreeCount<RushStance>(), stancesFree + 1) << "the rush stance ended and went back";
    // The entity is destroyed in this case, so e must not be dereferenced by the checks below.
    if (GetParam().how == 2) return;
    EXPECT_FALSE(e->HasComponent<StanceComponent>());
    EXPECT_FALSE(e->HasComponent<RushMoveComponent>());
    EXPECT_FALSE(Immune(*e, IMMUNE_TYPE::HIT));
    EXPECT_FALSE(Immune(*e, IMMUNE_TYPE::KNOCKBACK));
    EXPECT_FALSE(e->GetComponent<TerrainMoveComponent>()->CheckPause(Pause::RUSH));
    Tick();
    EXPECT_EQ(X(*e), 0) << "no rush goes on";
}

INSTANTIATE_TEST_SUITE_P(Cases, StanceEnds,
                         ::testing::Values(CutCase{"RemovedByStunOrDeath", 0}, CutCase{"ReplacedByAnotherSkill", 1},
                                           CutCase{"EntityDestroyed", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StanceTest, ANewStanceEndsTheOneStillRunning) {
    Entity* e = Rusher(0, DIRECTION_TYPE::RIGHT);
    // Begins a second rush on the same component while the first still runs. If the first were not
    // ended, its immunities would be left behind when the activity is removed, as that ends only
    // the current stance.
    e->GetComponent<StanceComponent>()->SetStance(Row(1));
    e->RemoveComponent<SkillActiveComponent>();
    EXPECT_FALSE(Immune(*e, IMMUNE_TYPE::HIT)) << "one immunity per running stance, not one per stance begun";
}

// The type, duration and option value are still copied from the row, but no behaviour object is
// made. Stance is therefore null for a running stance, and the tick below shows that the stance
// system copes with that.
TEST_F(StanceTest, ADefenceStanceHasNoBehaviour) {
    Entity* e = MakeActor({.states = false, .skeleton = false});
    Begin(*e, 2);
    auto* stance = e->GetComponent<StanceComponent>();
    EXPECT_EQ(stance->StanceType, STANCE_TYPE::DEFENCE);
    EXPECT_EQ(stance->Stance, nullptr);
    EXPECT_EQ(stance->Duration, 50000);
    EXPECT_EQ(stance->OptionValue, 3000);
    Tick();
    EXPECT_FALSE(Immune(*e, IMMUNE_TYPE::HIT));
}

// With both movers running, the pause keeps the walk out of the first three ticks, so they read 0,
// 1000, 2000 as in a rush alone. The fourth tick removes the rush, and the walk resumes within
// that same tick at one unit per tick: 2001, then 2002.
TEST_F(StanceTest, TheRushStopsTheWalkAndTheWalkResumesAfterThePath) {
    System<TerrainMoveSystem>();
    Entity* e = Rusher(0, DIRECTION_TYPE::RIGHT);
    e->GetComponent<TerrainMoveComponent>()->SetSpeedRatio(10000);
    EXPECT_EQ(Track(*e, 5), (std::vector<int32_t>{0, 1000, 2000, 2001, 2002}));
}

} // namespace
