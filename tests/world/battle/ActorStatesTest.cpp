// Actor states: the idle delay before walking, the walk's speed and animation, ranged attacks, stuns, death, and
// the end-of-battle states.
#include <gtest/gtest.h>

#include <ostream>

#include "data/tables/SkillTables.h"
#include "tests/support/BattleWorldSupport.h"
#include "world/battle/AttackComponent.h"
#include "world/battle/BattleTargetComponent.h"
#include "world/battle/BattleTargetSearchComponent.h"
#include "world/battle/KnockbackComponent.h"
#include "world/battle/SkillActiveComponent.h"
#include "world/battle/TerrainMoveComponent.h"
#include "world/battle/TerrainMoveSystem.h"
#include "world/ecs/StateMachineSystem.h"
#include "world/events/BattleEvents.h"
#include "world/physics/Box2DComponent.h"
#include "world/physics/Box2dCollisionSystem.h"

namespace {

using A = ACTOR_STATE_TYPE;
using Pause = TerrainMoveComponent::PAUSE_TYPE;
using battle_world::ActorDef;

// Actors are driven through their states by requests that the state machine system carries out
// during a tick, and the tests check what entering or leaving a state does to the actor's
// components and animation. A request changes nothing until the next tick, so the order of
// request, added component and tick matters throughout. Passing true with a request lets it
// interrupt a state that would otherwise refuse it. Tests that need real movement or physics add
// those systems themselves.
class ActorStatesTest : public battle_world::BattleWorldTest {
protected:
    void SetUp() override {
        BattleWorldTest::SetUp();
        System<StateMachineSystem>();
    }
    // Leaves idle requested but not yet entered; the first tick of the test enters it and counts
    // as the first idle update.
    Entity* Actor(ActorDef def = {}) {
        Entity* e = MakeActor(def);
        Request(*e, A::IDLE);
        return e;
    }
    static TerrainMoveComponent* Move(const Entity& e) { return e.GetComponent<TerrainMoveComponent>(); }
};

TEST_F(ActorStatesTest, AnIdleActorAsksToWalkAtItsSeventhUpdateAndWalksFromTheEighth) {
    Entity* e = Actor();
    Tick();
    EXPECT_EQ(State(*e), A::IDLE);
    EXPECT_TRUE(e->HasComponent<BattleTargetSearchComponent>()) << "idle starts the target search";
    // With the tick above this makes seven updates. The seventh only sets NextState to MOVE, and
    // the switch itself waits for the eighth.
    Ticks(6);
    EXPECT_EQ(State(*e), A::IDLE);
    EXPECT_EQ(e->GetComponent<StateComponent>()->NextState, static_cast<int32_t>(A::MOVE));
    Tick();
    EXPECT_EQ(State(*e), A::MOVE);
}

TEST_F(ActorStatesTest, ARunningKnockbackKeepsAnIdleActorIdle) {
    Entity* e = Actor();
    e->AddComponent<KnockbackComponent>();
    // Far more than the eight ticks a free actor needs, so still being idle is due to the
    // knockback.
    Ticks(20);
    EXPECT_EQ(State(*e), A::IDLE);
    e->RemoveComponent<KnockbackComponent>();
    // The idle delay has long passed, so two ticks suffice: one to ask for the walk and one to
    // switch to it.
    Tick();
    Tick();
    EXPECT_EQ(State(*e), A::MOVE);
}

// The animation speed is the move speed divided by 40000: 40000 gives 1.0, 20000 gives 0.5 and
// 60000 gives 1.5.
struct WalkCase {
    const char* name;
    int32_t moveSpeed;
    float animationSpeed;
};

// GoogleTest finds this by argument lookup and prints the case by its name instead of dumping its
// bytes.
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class ActorWalk : public ActorStatesTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(ActorWalk, TheWalkTakesTheMoveSpeedAndTheAnimationPlaysAtAQuarterOfIt) {
    // Made without the Actor helper so that the walk is the first state asked for and no idle
    // delay comes before it.
    Entity* e = MakeActor({.facing = DIRECTION_TYPE::LEFT, .moveSpeed = GetParam().moveSpeed});
    Request(*e, A::MOVE);
    Tick();
    ASSERT_TRUE(Move(*e));
    EXPECT_EQ(Move(*e)->SpeedRatio, GetParam().moveSpeed);
    EXPECT_EQ(Move(*e)->Direction, DIRECTION_TYPE::LEFT) << "made facing the actor's way";
    EXPECT_FLOAT_EQ(SkeletonOf(*e)->GetAnimationSpeed(), GetParam().animationSpeed);
}

INSTANTIATE_TEST_SUITE_P(Cases, ActorWalk,
                         ::testing::Values(WalkCase{"Normal", 40000, 1.0f}, WalkCase{"Half", 20000, 0.5f},
                                           WalkCase{"Fast", 60000, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActorStatesTest, AStunStopsTheWalkAndTheSearchAndTheActorWalksAgainAfterIt) {
    // Needed for the position to change at all; the state machine alone sets up the walk but does
    // not move the actor.
    System<TerrainMoveSystem>();
    Entity* e = Actor({.moveSpeed = 10000});
    // Eight ticks, as the idle delay requires, bring the actor into its walk.
    Ticks(8);
    ASSERT_EQ(State(*e), A::MOVE);
    e->AddComponent<SkillActiveComponent>();
    Request(*e, A::STUN, true);
    Tick();
    EXPECT_EQ(State(*e), A::STUN);
    EXPECT_TRUE(Move(*e)->CheckPause(Pause::STUN));
    EXPECT_FALSE(e->HasComponent<BattleTargetSearchComponent>());
    EXPECT_FALSE(e->HasComponent<SkillActiveComponent>()) << "a stun cancels the skill in progress";
    // Taken after the tick that entered the stun, so a step made earlier in that tick does not
    // count as walking while stunned.
    const int32_t stunnedAt = X(*e);
    Ticks(5);
    EXPECT_EQ(X(*e), stunnedAt);
    // Stun is left by an interrupting request. Leaving it frees the pause in the same tick, and
    // the actor moves on although its state is idle.
    Request(*e, A::IDLE, true);
    Tick();
    EXPECT_FALSE(Move(*e)->CheckPause(Pause::STUN));
    EXPECT_GT(X(*e), stunnedAt) << "the walk is free again";
    // The tick above was the first idle update, so these six end at the seventh, still idle; the
    // eighth switches to the walk.
    Ticks(6);
    EXPECT_EQ(State(*e), A::IDLE);
    Tick();
    EXPECT_EQ(State(*e), A::MOVE) << "and the walk state comes back after the idle delay";
}

TEST_F(ActorStatesTest, ARangedAttackPausesTheWalkOnceAndOneMoveReleasesIt) {
    Entity* e = Actor();
    e->AddComponent<TerrainMoveComponent>();
    // Skill row 1 pauses the walk while attacking; row 2, used in the melee test, does not.
    e->AddComponent<AttackComponent>()->SetAttackSkill(&TableManager::Instance().SkillTableData()->FindData(1));
    Tick();
    Request(*e, A::ATTACK);
    Tick();
    EXPECT_EQ(Move(*e)->PauseFlags[static_cast<size_t>(Pause::ATTACK)], 1);
    // Going back to idle does not release the attack's pause, so the second attack below starts
    // with the flag still at 1.
    Request(*e, A::IDLE, true);
    Tick();
    Request(*e, A::ATTACK);
    Tick();
    EXPECT_EQ(Move(*e)->PauseFlags[static_cast<size_t>(Pause::ATTACK)], 1) << "not paused twice";
    // A single walk has to free the actor. Had the second attack raised the flag to 2, one release
    // would leave it at 1 and the actor stuck.
    Request(*e, A::MOVE, true);
    Tick();
    EXPECT_TRUE(Move(*e)->IsMoveable());
}

TEST_F(ActorStatesTest, AMeleeAttackLeavesTheWalkAloneAndTheAttacksEndRemovesTheSkill) {
    Entity* e = Actor();
    e->AddComponent<TerrainMoveComponent>();
    e->AddComponent<AttackComponent>()->SetAttackSkill(&TableManager::Instance().SkillTableData()->FindData(2));
    Tick();
    Request(*e, A::ATTACK);
    // Added before the tick that enters the attack, so it stands for a skill running during the
    // attack and is still there for the attack's end to remove.
    e->AddComponent<SkillActiveComponent>();
    Tick();
    EXPECT_TRUE(Move(*e)->IsMoveable());
    EXPECT_FALSE(StateExtensions::ChangeState(*e->GetComponent<StateComponent>(), A::IDLE))
        << "idle does not interrupt an attack";
    // The same change that was just refused goes through when it interrupts, and leaving the
    // attack is what removes the active skill.
    Request(*e, A::IDLE, true);
    Tick();
    EXPECT_FALSE(e->HasComponent<SkillActiveComponent>());
}

TEST_F(ActorStatesTest, DeathOutranksAnAttackAndTakesTheFightingComponentsAway) {
    System<Box2dCollisionSystem>();
    Entity* e = Actor();
    e->AddComponent<TerrainMoveComponent>();
    e->AddComponent<BattleTargetComponent>();
    e->AddComponent<AttackComponent>();
    e->AddComponent<Box2DComponent>();
    std::vector<uint32_t> deaths;
    GameEventManager::Instance().AddObserver<ActorDeathEvent>(
        ObserverKey::Of(this, 1), ActorDeathEvent::TypedNotifyCallback([&](auto& ev) { deaths.push_back(ev.Guid); }));
    Tick();
    Request(*e, A::ATTACK);
    Tick();
    e->AddComponent<SkillActiveComponent>();
    // Accepted without the interrupt flag, unlike idle. The actor still reads as attacking until
    // the state machine's next run.
    EXPECT_TRUE(StateExtensions::ChangeState(*e->GetComponent<StateComponent>(), A::DEATH));
    EXPECT_EQ(State(*e), A::ATTACK);
    Tick();
    EXPECT_EQ(State(*e), A::DEATH);
    EXPECT_TRUE(e->GetComponent<InfoComponent>()->IsDead());
    // The target search was not added by this test; the first idle tick brought it in. The other
    // components were added above, so none of these checks passes for want of a component.
    for (EntityComponentIds id : {EntityComponentIds::SkillActive, EntityComponentIds::TerrainMove,
                                  EntityComponentIds::BattleTarget, EntityComponentIds::BattleTargetSearch,
                                  EntityComponentIds::Attack, EntityComponentIds::Box2D})
        EXPECT_FALSE(e->HasComponent(id)) << static_cast<int>(id);
    EXPECT_TRUE(e->HasComponent<HpComponent>()) << "the corpse keeps what the rest of the world reads";
    EXPECT_EQ(deaths, std::vector<uint32_t>{e->Guid()});
    EXPECT_EQ(SkeletonOf(*e)->GetAnimationName(), "dead");
    EXPECT_FALSE(SkeletonOf(*e)->IsLoop());
    // Death is final: even the end-of-battle state is refused afterwards.
    EXPECT_FALSE(StateExtensions::ChangeState(*e->GetComponent<StateComponent>(), A::VICTORY));
}

struct EndCase {
    const char* name;
    A state;
    const char* animation;
};

class ActorEnd : public ActorStatesTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ActorEnd, TheEndOfABattleStopsTheWalkAndLoopsItsAnimation) {
    Entity* e = Actor();
    e->AddComponent<TerrainMoveComponent>();
    Tick();
    Request(*e, GetParam().state);
    Tick();
    EXPECT_EQ(State(*e), GetParam().state);
    // The walk component is removed outright, not just paused as in a stun.
    EXPECT_FALSE(e->HasComponent<TerrainMoveComponent>());
    EXPECT_EQ(SkeletonOf(*e)->GetAnimationName(), GetParam().animation);
    EXPECT_TRUE(SkeletonOf(*e)->IsLoop());
}

// Waiting has no animation of its own here and loops "idle".
INSTANTIATE_TEST_SUITE_P(Cases, ActorEnd,
                         ::testing::Values(EndCase{"Victory", A::VICTORY, "victory"}, EndCase{"Wait", A::WAIT, "idle"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
