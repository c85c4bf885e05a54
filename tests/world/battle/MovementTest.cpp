// Forced and own movement on the battle line: the walk's speeds and carried remainders, its pause counters, the
// knockback and slide paths, and the grab.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "tests/support/BattleWorldSupport.h"
#include "world/battle/GrabComponent.h"
#include "world/battle/GrabSystem.h"
#include "world/battle/KnockbackComponent.h"
#include "world/battle/KnockbackSystem.h"
#include "world/battle/TerrainMoveComponent.h"
#include "world/battle/TerrainMoveSystem.h"

namespace {

using Pause = TerrainMoveComponent::PAUSE_TYPE;
using battle_world::ActorDef;

// Each test makes just the systems it is about and then calls Tick, so a position changes only
// through those systems. The actors have no states and no skeleton, which leaves nothing else in
// play that would start or stop a move.
class MovementTest : public battle_world::BattleWorldTest {
protected:
    /// An actor with terrain movement (no states) walking `direction` at `speed`.
    Entity* Walker(int32_t x, DIRECTION_TYPE direction, int32_t speed) {
        Entity* e = MakeActor({.x = x, .facing = direction, .states = false, .skeleton = false});
        auto* move = e->AddComponent<TerrainMoveComponent>();
        move->SetDirection(direction);
        move->SetSpeedRatio(speed);
        return e;
    }
    /// x after each of `ticks` ticks.
    std::vector<int32_t> Track(const Entity& e, int ticks) {
        // The position is read after the tick, so the first entry is already one step on from the
        // start and a start position never appears in the list.
        std::vector<int32_t> xs;
        for (int i = 0; i < ticks; ++i) {
            Tick();
            xs.push_back(X(e));
        }
        return xs;
    }
};

// One walk: the start, the speed, the x expected after each tick, and the remainder expected once
// the last of those ticks is over.
struct MoveCase {
    const char* name;
    int32_t x;
    DIRECTION_TYPE direction;
    int32_t speed;
    std::vector<int32_t> xs;
    int32_t carry;
};

// GoogleTest finds this overload by argument lookup and prints the case by its name instead of
// dumping the bytes of the struct.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class TerrainWalk : public MovementTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(TerrainWalk, SpeedsAreTenThousandthsOfAUnitPerTickWithTheRemainderCarried) {
    const MoveCase& c = GetParam();
    System<TerrainMoveSystem>();
    Entity* e = Walker(c.x, c.direction, c.speed);
    // The expected list also sets the number of ticks, so a value added to a case makes the walk
    // one tick longer and changes the carry to expect.
    EXPECT_EQ(Track(*e, static_cast<int>(c.xs.size())), c.xs);
    EXPECT_EQ(e->GetComponent<TerrainMoveComponent>()->MoveDeltaRatio, c.carry);
}

// At 9999 the first tick only stores 9999; the second reaches 19998, which is one unit and 9998
// left over. Going left at 15000 the first tick gives -15000, a step of -1 with -5000 kept, and
// the second gives -20000, a step of -2 with nothing kept: 100, 99, 97. At 25000 the steps are 2,
// 3, 2, 3, as every second tick has 5000 from the one before.
INSTANTIATE_TEST_SUITE_P(
    Cases, TerrainWalk,
    ::testing::Values(MoveCase{"JustBelowOneUnit", 0, DIRECTION_TYPE::RIGHT, 9999, {0, 1}, 9998},
                      MoveCase{"LeftKeepsTheSignOfTheRemainder", 100, DIRECTION_TYPE::LEFT, 15000, {99, 97}, 0},
                      MoveCase{"TwoAndAHalfAlternates", 0, DIRECTION_TYPE::RIGHT, 25000, {2, 5, 7, 10}, 0},
                      MoveCase{"NoSpeedNoStep", 50, DIRECTION_TYPE::RIGHT, 0, {50, 50}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovementTest, PauseReasonsCountSeparatelyAndNeverGoBelowZero) {
    TerrainMoveComponent move;
    EXPECT_TRUE(move.IsMoveable());
    move.Pause(Pause::KNOCKBACK);
    move.Pause(Pause::GRAB);
    // One reason is released and the other still blocks, so the walk is free only when no reason
    // is left.
    move.Play(Pause::KNOCKBACK);
    EXPECT_FALSE(move.IsMoveable());
    move.Play(Pause::GRAB);
    // This release has no pause to match it, and the count has to stay at zero.
    move.Play(Pause::GRAB);
    EXPECT_TRUE(move.IsMoveable());
    // Had the extra release taken the count to -1, this pause would only bring it back to 0 and
    // the check below would find no pause.
    move.Pause(Pause::GRAB);
    EXPECT_TRUE(move.CheckPause(Pause::GRAB)) << "a release below zero did not bank a pause";
}

TEST_F(MovementTest, AGoneContactReleasesItsPauseButAnotherPauseStillHoldsTheWalk) {
    System<TerrainMoveSystem>();
    Entity* e = Walker(0, DIRECTION_TYPE::RIGHT, 10000);
    auto* move = e->GetComponent<TerrainMoveComponent>();
    // The contact is set by hand with no enemy in the world, so the walk pass has to find out for
    // itself that nobody is there. The stun has no such test in the pass and stays until it is
    // released.
    move->Pause(Pause::COLLISION_ENEMY);
    move->Pause(Pause::STUN);
    Tick();
    EXPECT_FALSE(move->CheckPause(Pause::COLLISION_ENEMY)) << "no front-line enemy: no contact";
    EXPECT_EQ(X(*e), 0) << "the stun still holds it";
    move->Play(Pause::STUN);
    Tick();
    // One unit, not two: the tick spent paused added nothing to the remainder.
    EXPECT_EQ(X(*e), 1);
}

TEST_F(MovementTest, EveryWalkerTakesItsOwnStepAsWalkersLeaveAndJoinAnywhereInTheList) {
    System<TerrainMoveSystem>();
    // Walker i walks i + 1 units a tick.
    std::vector<Entity*> walkers;
    // The starts lie 1000 apart and the speeds all differ, so a step given to the wrong walker
    // shows up in the sum.
    for (int32_t i = 0; i < 5; ++i) walkers.push_back(Walker(1000 * i, DIRECTION_TYPE::RIGHT, 10000 * (i + 1)));
    Tick();
    // The second stops walking and walks again, now last in the list; a newcomer joins before it and the fourth
    // loses its place, which takes it out too.
    walkers[1]->RemoveComponent<TerrainMoveComponent>();
    walkers.push_back(Walker(5000, DIRECTION_TYPE::RIGHT, 60000));
    // Adding the component again gives a new one, so the speed has to be set once more.
    auto* again = walkers[1]->AddComponent<TerrainMoveComponent>();
    again->SetSpeedRatio(20000);
    walkers[3]->RemoveComponent<TransformComponent>();
    Tick();
    Tick();
    // Walkers 0 and 2 walk all three ticks, 3 x 1 and 3 x 3. Walker 1 takes 2 in the first tick
    // and 2 + 2 after it came back. The newcomer missed the first tick and takes 2 x 6. The -1 is
    // a filler that is never compared.
    const std::vector<int32_t> expected{0 + 3, 1000 + 2 + 4, 2000 + 9, -1, 4000 + 15, 5000 + 12};
    for (size_t i = 0; i < walkers.size(); ++i) {
        if (i == 3) continue; // no place, so no walk to look at
        EXPECT_EQ(X(*walkers[i]), expected[i]) << "walker " << i;
    }
}

TEST_F(MovementTest, ValuesUpTo200SlideAndAboveKnockBack) {
    KnockbackComponent knockback;
    // 200 is the last value that still slides; 201 below is the first that knocks back.
    knockback.SetKnockbackValue(200);
    EXPECT_EQ(knockback.PathType, PATH_TYPE::SLIDE);
    knockback.SetKnockbackValue(201);
    EXPECT_EQ(knockback.PathType, PATH_TYPE::KNOCKBACK);
    EXPECT_EQ(knockback.DeltaTick, 0);
    // A homerun sets both the path and the value, so the 201 from before does not survive it.
    knockback.SetHomerun();
    EXPECT_EQ(knockback.PathType, PATH_TYPE::HOMERUN);
    EXPECT_EQ(knockback.KnockbackValue, 1500);
}

struct KnockCase {
    const char* name;
    DIRECTION_TYPE facing;
    int32_t value;
    std::vector<int32_t> xs;
};

void PrintTo(const KnockCase& c, std::ostream* os) { *os << c.name; }

class KnockbackPath : public MovementTest, public ::testing::WithParamInterface<KnockCase> {};

TEST_P(KnockbackPath, PushesBackwardsAlongThePathScaledByTheValueOnePointPerTick) {
    const KnockCase& c = GetParam();
    System<KnockbackSystem>();
    Entity* e = MakeActor({.x = 500, .facing = c.facing, .states = false, .skeleton = false});
    e->AddComponent<KnockbackComponent>()->SetKnockbackValue(c.value);
    // The list must hold exactly one x per point of the path: with fewer ticks the component would
    // still be there for the check below.
    EXPECT_EQ(Track(*e, static_cast<int>(c.xs.size())), c.xs);
    EXPECT_FALSE(e->HasComponent<KnockbackComponent>()) << "ended in the tick of its last point";
}

// The knockback path is (1000, 0), (2000, 0), (3000, 0); the slide path (5000, 0), (10000, 0). A point of 1000 at
// value 300 is 1000 x 0.0001 x 300 = 29.999998 in float, a step of 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, KnockbackPath,
    ::testing::Values(KnockCase{"FacingLeftGoesRight", DIRECTION_TYPE::LEFT, 300, {530, 560, 590}},
                      KnockCase{"FacingRightGoesLeft", DIRECTION_TYPE::RIGHT, 300, {470, 440, 410}},
                      KnockCase{"ASlide", DIRECTION_TYPE::RIGHT, 100, {450, 400}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovementTest, TheKnockbackStepSetsYToItsOwnDifference) {
    System<KnockbackSystem>();
    Entity* e = MakeActor({.x = 500, .states = false, .skeleton = false});
    // A height other than 0 is needed to tell a y that is replaced from one that is added to.
    e->GetComponent<TransformComponent>()->SetPosition(500, 40);
    e->AddComponent<KnockbackComponent>()->SetHomerun();
    Tick();
    // (1000, 5000) x 0.0001 x 1500 = (150, 750): y is 750, not 40 + 750.
    EXPECT_EQ(e->GetComponent<TransformComponent>()->Position(), (Vector2Int{350, 750}));
}

TEST_F(MovementTest, TheWalkWaitsForTheKnockbackAndGoesOnAfterIt) {
    System<KnockbackSystem>();
    System<TerrainMoveSystem>();
    Entity* e = Walker(500, DIRECTION_TYPE::RIGHT, 10000);
    // Adding the component pauses the walk at once, before any tick, which the next line checks.
    e->AddComponent<KnockbackComponent>()->SetKnockbackValue(300);
    EXPECT_TRUE(e->GetComponent<TerrainMoveComponent>()->CheckPause(Pause::KNOCKBACK));
    // The third tick does both: the last point takes the actor from 440 to 410 and releases the
    // pause, then the walk adds 1, giving 411. With the walk first, that tick would end at 410.
    EXPECT_EQ(Track(*e, 4), (std::vector<int32_t>{470, 440, 411, 412}))
        << "the knockback runs before the walk: the walk steps in the tick the knockback ended";
}

TEST_F(MovementTest, APullerBehindPullsAtFullSpeedEvenPastIt) {
    System<GrabSystem>();
    Entity* puller = MakeActor({.x = 50, .states = false, .skeleton = false});
    // The walk component is here for its pause counter. No walk system is made in this test, so x
    // changes by the grab alone.
    Entity* e = Walker(100, DIRECTION_TYPE::RIGHT, 10000);
    auto* grab = e->AddComponent<GrabComponent>();
    grab->TargetGuid = puller->Guid();
    grab->DurationTick = 2;
    grab->GrabSpeed = 100;
    EXPECT_TRUE(e->GetComponent<TerrainMoveComponent>()->CheckPause(Pause::GRAB));
    // 100 units toward a puller 50 behind: past it, which puts it in front, where the room to the front-line enemy
    // (none here: 0) limits the pull.
    EXPECT_EQ(Track(*e, 2), (std::vector<int32_t>{0, 0}));
    // Both ticks of the duration are used up, yet the component outlives the second one; the third
    // tick takes it off and releases its pause.
    EXPECT_TRUE(e->HasComponent<GrabComponent>()) << "removed at the start of the next tick";
    Tick();
    EXPECT_FALSE(e->HasComponent<GrabComponent>());
    EXPECT_FALSE(e->GetComponent<TerrainMoveComponent>()->CheckPause(Pause::GRAB));
}

TEST_F(MovementTest, AGrabWhosePullerIsGoneEndsAtTheStartOfTheNextTick) {
    System<GrabSystem>();
    Entity* puller = MakeActor({.x = 0, .states = false, .skeleton = false});
    Entity* e = Walker(100, DIRECTION_TYPE::RIGHT, 10000);
    auto* grab = e->AddComponent<GrabComponent>();
    grab->TargetGuid = puller->Guid();
    // The duration is far longer than the test, so the grab can only end because the puller is
    // gone.
    grab->DurationTick = 30;
    grab->GrabSpeed = 10;
    Tick();
    EXPECT_EQ(X(*e), 90);
    // The grab names its puller by guid, so once the entity is destroyed the next tick can find
    // that nobody answers to it.
    contexts->GetEntities().DestroyEntity(puller->Guid());
    Tick();
    EXPECT_EQ(X(*e), 90) << "nobody pulls";
    // The tick that misses the puller moves nothing and leaves the component in place; the removal
    // comes one tick later.
    EXPECT_TRUE(e->HasComponent<GrabComponent>());
    Tick();
    EXPECT_FALSE(e->HasComponent<GrabComponent>());
}

TEST_F(MovementTest, APullerInFrontWithoutAFrontLineEnemyLeavesNoRoomToPull) {
    System<GrabSystem>();
    Entity* puller = MakeActor({.x = 500, .states = false, .skeleton = false});
    Entity* e = Walker(100, DIRECTION_TYPE::RIGHT, 10000);
    auto* grab = e->AddComponent<GrabComponent>();
    grab->TargetGuid = puller->Guid();
    grab->DurationTick = 2;
    grab->GrabSpeed = 100;
    // At full speed the actor would stand at 200 after the first tick, still well short of the
    // puller at 500, so it is the room of 0 that holds it at 100.
    EXPECT_EQ(Track(*e, 2), (std::vector<int32_t>{100, 100}));
}

} // namespace
