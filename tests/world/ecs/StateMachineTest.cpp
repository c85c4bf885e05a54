// Entity states: the request ranking, one switch per tick, the order of end, begin and update, and removal.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/StateComponent.h"
#include "world/ecs/StateMachineSystem.h"
#include "world/ecs/Systems.h"

namespace {

using A = ACTOR_STATE_TYPE;

// States are built by SetState from their type alone, so a log cannot be handed to them; they
// write through this global instead. Null switches recording off, and the pointer must not outlive
// the vector it names.
std::vector<std::string>* gCalls = nullptr;

/// A state with a fixed order that writes "<name>.begin/update/end"; `onBegin` may request another state.
template <int Order, char Name>
class ProbeState : public EntityState {
public:
    ProbeState() : EntityState(Order) {}
    void BeginState() override {
        Record("begin");
        // Goes through the component of the state's own entity with the interrupt flag set. `next`
        // is not cleared here, so a state with a target asks for it again at each begin.
        if (next >= 0) GetEntity()->GetComponent<StateComponent>()->ChangeState(next, true);
    }
    void UpdateState() override { Record("update"); }
    void EndState() override { Record("end"); }
    // Index of the state to request from BeginState; a negative value means no request.
    int32_t next = -1;

private:
    void Record(const char* what) {
        // For example, ProbeState<5, 'I'> beginning yields "I.begin".
        if (gCalls) gCalls->push_back(std::string(1, Name) + "." + what);
    }
};

// The actor orders: death 0, victory 1, attack 2, skill 3, move 4, idle 5.
using Idle = ProbeState<5, 'I'>;
using Move = ProbeState<4, 'M'>;
using Attack = ProbeState<2, 'A'>;
using Skill = ProbeState<3, 'S'>;
using Death = ProbeState<0, 'D'>;

// Runs a real StateMachineSystem over one entity with five probe states. Tests request a state,
// call Tick, and compare `calls` with the expected sequence.
class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls = &calls;
        contexts.GetSystems().CreateSystem<StateMachineSystem>();
        entity = contexts.GetEntities().CreateEntity();
        states = entity->AddComponent<StateComponent>();
        // Makes a slot for each index below MAX before the states are set. The slots not filled
        // below, VICTORY among them, stay empty, and some tests rely on that.
        states->SetStateCount(static_cast<int32_t>(A::MAX));
        states->SetState<Idle>(A::IDLE);
        states->SetState<Move>(A::MOVE);
        states->SetState<Attack>(A::ATTACK);
        states->SetState<Skill>(A::SKILL);
        states->SetState<Death>(A::DEATH);
    }
    // Members are destroyed in reverse order, so `calls` dies before `contexts`; clearing the
    // pointer keeps a state from writing to a dead vector while the contexts are torn down.
    void TearDown() override { gCalls = nullptr; }
    /// Makes `current` the running state and `pending` the pending one.
    void Arrange(A current, A pending) {
        // Writes the fields directly, past the ranking and the tick, so no begin or end runs and
        // any pair can be set up.
        states->CurrentState = static_cast<int32_t>(current);
        states->NextState = static_cast<int32_t>(pending);
    }
    void Tick() { contexts.GetSystems().Update(); }

    EcsContexts contexts;
    Entity* entity = nullptr;
    StateComponent* states = nullptr;
    std::vector<std::string> calls;
};

// One row of the ranking table: running and pending state, the request, and the expected answer
// with the pending state left afterwards.
struct RankCase {
    const char* name;
    A current;
    A pending;
    A requested;
    // Lets a request displace a stronger pending one. It does not help a request for the state
    // that is both running and pending, nor one for an empty slot.
    bool interrupt;
    bool taken;
    A pendingAfter;
};

class StateRanking : public StateMachineTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(StateRanking, RequestIsTakenOnlyWhenAtLeastAsStrongAsRunningAndPending) {
    const RankCase& c = GetParam();
    Arrange(c.current, c.pending);
    EXPECT_EQ(StateExtensions::ChangeState(*states, c.requested, c.interrupt), c.taken);
    // Checked on refusal too: a refused request must leave the pending state as it was.
    EXPECT_EQ(states->NextState, static_cast<int32_t>(c.pendingAfter));
}

// A lower order is stronger. With idle (5) running, attack (2) passes the running state but loses
// to a pending death (0) unless it interrupts. With attack running and pending, idle fails since 5
// is above 2. The lambda turns `name` into the test name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, StateRanking,
    ::testing::Values(
        RankCase{"WeakerThanPendingDeathRefused", A::IDLE, A::DEATH, A::ATTACK, false, false, A::DEATH},
        RankCase{"InterruptReplacesPendingDeath", A::IDLE, A::DEATH, A::ATTACK, true, true, A::ATTACK},
        RankCase{"SameAsRunningAndPendingRefused", A::ATTACK, A::ATTACK, A::ATTACK, true, false, A::ATTACK},
        RankCase{"WeakerThanRunningRefused", A::ATTACK, A::ATTACK, A::IDLE, false, false, A::ATTACK},
        RankCase{"StrongerThanBothTaken", A::IDLE, A::IDLE, A::ATTACK, false, true, A::ATTACK},
        RankCase{"EqualOrderTaken", A::ATTACK, A::ATTACK, A::DEATH, false, true, A::DEATH},
        // Running SKILL (3) with IDLE (5) pending: SKILL itself is taken and cancels the switch.
        RankCase{"CancelsPendingSwitch", A::SKILL, A::IDLE, A::SKILL, false, true, A::SKILL},
        RankCase{"EmptySlotRefused", A::IDLE, A::IDLE, A::VICTORY, true, false, A::IDLE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StateMachineTest, BeforeTheFirstSwitchAnyValidIndexIsTakenAndOutOfRangeNever) {
    EXPECT_EQ(states->CurrentState, StateComponent::NoneState);
    // Valid indices run from 0 to MAX - 1; both bounds are refused even with the interrupt flag.
    EXPECT_FALSE(states->ChangeState(-1, true));
    EXPECT_FALSE(states->ChangeState(static_cast<int32_t>(A::MAX), true));
    EXPECT_TRUE(StateExtensions::ChangeState(*states, A::IDLE));
    EXPECT_TRUE(StateExtensions::ChangeState(*states, A::MOVE)) << "no running state: order does not matter";
    // There is one pending slot, so the later accepted request replaces the earlier one and IDLE
    // never begins.
    EXPECT_EQ(states->NextState, static_cast<int32_t>(A::MOVE));
}

TEST_F(StateMachineTest, OneSwitchPerTickEndsTheOldBeginsTheNewThenUpdatesIt) {
    StateExtensions::ChangeState(*states, A::IDLE);
    Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"I.begin", "I.update"})) << "nothing to end on the first switch";
    calls.clear();
    StateExtensions::ChangeState(*states, A::ATTACK);
    Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"I.end", "A.begin", "A.update"}));
    // PrevState holds the state just left, not the one before it.
    EXPECT_EQ(states->PrevState, static_cast<int32_t>(A::IDLE));
    calls.clear();
    // No request is waiting now, so the running state is only updated; a second begin here would
    // mean the switch was not consumed.
    Tick();
    EXPECT_EQ(calls, std::vector<std::string>{"A.update"});
}

TEST_F(StateMachineTest, ARequestMadeWhileBeginningWaitsForTheNextTick) {
    // The cast is unchecked and must match the type SetUp placed in this slot.
    static_cast<Attack*>(states->FindState(static_cast<int32_t>(A::ATTACK)))->next = static_cast<int32_t>(A::DEATH);
    StateExtensions::ChangeState(*states, A::ATTACK);
    Tick();
    // The death request made inside A.begin does not cut in: attack still gets its update in this
    // tick and stays current until the next one.
    EXPECT_EQ(calls, (std::vector<std::string>{"A.begin", "A.update"}));
    EXPECT_EQ(states->CurrentState, static_cast<int32_t>(A::ATTACK));
    calls.clear();
    Tick();
    // The death state begins properly: it is never made current without its begin.
    EXPECT_EQ(calls, (std::vector<std::string>{"A.end", "D.begin", "D.update"}));
}

TEST_F(StateMachineTest, RemovingTheComponentReturnsTheStatesWithoutEndingThem) {
    StateExtensions::ChangeState(*states, A::IDLE);
    Tick();
    // Drops the records of the first tick, so anything found below could come only from the
    // removal.
    calls.clear();
    entity->RemoveComponent<StateComponent>();
    EXPECT_TRUE(calls.empty());
    // Idle was running and Death never began, yet both return to the pool; each count is 1 because
    // the fixture made one of each.
    EXPECT_EQ(contexts.Pool().FreeCount<Idle>(), 1u);
    EXPECT_EQ(contexts.Pool().FreeCount<Death>(), 1u);
}

TEST_F(StateMachineTest, AnEntityThatGainsStatesDuringThePassWaitsForTheNextTick) {
    Entity* late = nullptr;
    static_cast<Idle*>(states->FindState(static_cast<int32_t>(A::IDLE)))->next = -1;
    struct Spawner : EntityState {
        Spawner() : EntityState(5) {}
        Entities* store = nullptr;
        Entity** made = nullptr;
        void BeginState() override {}
        void UpdateState() override {
            // Spawns once; without this guard each tick would add another entity and overwrite
            // `made`.
            if (*made) return;
            *made = store->CreateEntity();
            auto* s = (*made)->AddComponent<StateComponent>();
            s->SetStateCount(1);
            s->SetState<Idle>(0);
            // Sets the pending state by hand, so the new entity is ready to begin at the first
            // pass that reaches it.
            s->NextState = 0;
        }
        void EndState() override {}
    };
    // Replaces the fixture's Idle in this slot. Spawner writes no records, so any "I." line must
    // come from the spawned entity. Its pointers are filled in afterwards because SetState takes
    // no arguments.
    auto* spawner = states->SetState<Spawner>(A::IDLE);
    spawner->store = &contexts.GetEntities();
    spawner->made = &late;
    StateExtensions::ChangeState(*states, A::IDLE);
    Tick();
    // Without this check the empty `calls` below would also pass if nothing had been spawned.
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(calls.empty()) << "the spawned entity is not updated in the pass that made it";
    Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"I.begin", "I.update"}));
}

/// A state that notes "<tag>" at each update and may destroy another entity from there.
class TaggedState : public EntityState {
public:
    TaggedState() : EntityState(5) {}
    void BeginState() override {}
    void UpdateState() override {
        // Recorded before the destroy, so the destroyer shows up in its own tick even when it is
        // the victim.
        if (gCalls) gCalls->push_back(tag);
        // The victim is cleared before the destroy, which makes it happen once. The victim may be
        // this state's own entity, so no member is touched after the call.
        if (Entity* gone = std::exchange(victim, nullptr)) store->DestroyEntity(gone->Guid());
    }
    void EndState() override {}
    std::string tag;
    Entities* store = nullptr;
    Entity* victim = nullptr;
};

// `destroyer` and `victim` are positions in the list a, b, c, d; `firstTick` is the tags expected
// in the tick where the destroy happens.
struct LeaveCase {
    const char* name;
    int destroyer;
    int victim;
    std::vector<std::string> firstTick;
};

class StateMachineLeave : public ::testing::TestWithParam<LeaveCase> {};

// The walk keeps the components beside the entity list; an entity destroyed mid-pass must move both alike, so the
// pass reaches exactly the entities the plain walk over the entity list reaches (the one after a removed earlier
// entity moves into the place just done and waits for the next tick).
TEST_P(StateMachineLeave, AnEntityLeavingMidPassMovesTheWalkAsTheEntityListMoves) {
    const LeaveCase& c = GetParam();
    std::vector<std::string> seen;
    // `seen` is declared before `contexts` and so outlives it. This suite has no fixture to set or
    // clear the pointer.
    gCalls = &seen;
    EcsContexts contexts;
    contexts.GetSystems().CreateSystem<StateMachineSystem>();
    std::vector<Entity*> entities;
    std::vector<TaggedState*> tagged;
    for (const char* tag : {"a", "b", "c", "d"}) {
        Entity* e = contexts.GetEntities().CreateEntity();
        auto* states = e->AddComponent<StateComponent>();
        states->SetStateCount(1);
        TaggedState* state = states->SetState<TaggedState>(0);
        state->tag = tag;
        state->store = &contexts.GetEntities();
        states->NextState = 0;
        entities.push_back(e);
        tagged.push_back(state);
    }
    tagged[static_cast<size_t>(c.destroyer)]->victim = entities[static_cast<size_t>(c.victim)];
    contexts.GetSystems().Update();
    EXPECT_EQ(seen, c.firstTick);
    seen.clear();
    // The victim was cleared in the first tick, so nothing is destroyed now; an entity skipped
    // then gets its begin and first update here.
    contexts.GetSystems().Update();
    std::vector<std::string> survivors;
    for (int i = 0; i < 4; ++i)
        if (i != c.victim) survivors.push_back(std::string(1, static_cast<char>('a' + i)));
    EXPECT_EQ(seen, survivors) << "the next tick walks the survivors in order";
    gCalls = nullptr;
}

// When b (1) destroys a (0), the list becomes b, c, d and the walk goes on at position 2, which is
// d, so c is skipped. When b destroys itself, a, c, d remain and position 2 is again d. When b
// destroys c, d moves up to position 2 and nobody alive is skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, StateMachineLeave,
    ::testing::Values(LeaveCase{"EarlierOneSkipsTheNext", 1, 0, {"a", "b", "d"}},
                      LeaveCase{"ItselfSkipsTheNext", 1, 1, {"a", "b", "d"}},
                      LeaveCase{"LaterOneIsNotReached", 1, 2, {"a", "b", "d"}},
                      LeaveCase{"TheLastOne", 0, 3, {"a", "b", "c"}}),
    [](const auto& info) { return std::string(info.param.name); });

/// A state that leaves UpdateState as EntityState has it, and one derived from it that steps after all.
class NoStepState : public EntityState {
public:
    NoStepState() : EntityState(5) {}
    void BeginState() override {
        if (gCalls) gCalls->push_back("N.begin");
    }
    void EndState() override {
        if (gCalls) gCalls->push_back("N.end");
    }
};
class SteppingAfterAllState : public NoStepState {
public:
    void UpdateState() override {
        if (gCalls) gCalls->push_back("S.update");
    }
};

/// Declares an empty step only to silence the idle probe's, and says so.
class SilencedIdleState : public Idle {
public:
    using EmptyStepOf = SilencedIdleState;
    void UpdateState() override {}
};
class SteppingAgainState : public SilencedIdleState {
public:
    void UpdateState() override {
        if (gCalls) gCalls->push_back("R.update");
    }
};

TEST_F(StateMachineTest, OnlyStatesWithAStepOfTheirOwnAreUpdatedAndTheSlotsKnowWhich) {
    states->SetState<NoStepState>(A::STUN);
    states->SetState<SteppingAfterAllState>(A::WAIT);
    EXPECT_TRUE(states->StepsEachTick(static_cast<int32_t>(A::IDLE)));
    EXPECT_FALSE(states->StepsEachTick(static_cast<int32_t>(A::STUN)));
    EXPECT_TRUE(states->StepsEachTick(static_cast<int32_t>(A::WAIT))) << "an override below a class without one";
    EXPECT_FALSE(states->StepsEachTick(static_cast<int32_t>(A::VICTORY))) << "an empty slot";

    StateExtensions::ChangeState(*states, A::STUN, true);
    Tick();
    Tick();
    StateExtensions::ChangeState(*states, A::WAIT, true);
    Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"N.begin", "N.end", "N.begin", "S.update"}))
        << "begin and end still run for a state without a step";

    // A slot refilled, and a slot cut off and grown again, forget what stood there.
    states->SetState<NoStepState>(A::WAIT);
    EXPECT_FALSE(states->StepsEachTick(static_cast<int32_t>(A::WAIT)));
    states->SetStateCount(static_cast<int32_t>(A::IDLE) + 1);
    states->SetStateCount(static_cast<int32_t>(A::MAX));
    EXPECT_FALSE(states->StepsEachTick(static_cast<int32_t>(A::MOVE)));
    EXPECT_TRUE(states->StepsEachTick(static_cast<int32_t>(A::IDLE)));

    // An empty step silencing the one it derives from counts as none; a class below it stepping again has one.
    states->SetState<SilencedIdleState>(A::VICTORY);
    EXPECT_FALSE(states->StepsEachTick(static_cast<int32_t>(A::VICTORY)));
    states->SetState<SteppingAgainState>(A::VICTORY);
    EXPECT_TRUE(states->StepsEachTick(static_cast<int32_t>(A::VICTORY)));
}

/// How a request reaches an entity whose state machine has had nothing to do for some ticks.
enum class Reach { ChangeState, NextStateWritten, CurrentStateWritten, SteppingStateSet };

struct IdleCase {
    const char* name;
    Reach reach;
    std::vector<std::string> next;
};

class StateMachineIdle : public StateMachineTest, public ::testing::WithParamInterface<IdleCase> {};

// A machine that passes over entities with nothing to do must still hear of every way their state can change.
TEST_P(StateMachineIdle, AnEntityLeftAloneForTicksStillTakesWhatReachesIt) {
    const IdleCase& c = GetParam();
    states->SetState<NoStepState>(A::STUN);
    StateExtensions::ChangeState(*states, A::STUN, true);
    for (int t = 0; t < 3; ++t) Tick();
    calls.clear();
    switch (c.reach) {
    case Reach::ChangeState: StateExtensions::ChangeState(*states, A::ATTACK, true); break;
    case Reach::NextStateWritten: states->NextState = static_cast<int32_t>(A::MOVE); break;
    case Reach::CurrentStateWritten: states->CurrentState = static_cast<int32_t>(A::IDLE); break;
    case Reach::SteppingStateSet: states->SetState<SteppingAfterAllState>(A::STUN); break;
    }
    Tick();
    EXPECT_EQ(calls, c.next);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StateMachineIdle,
    ::testing::Values(IdleCase{"ARequest", Reach::ChangeState, {"N.end", "A.begin", "A.update"}},
                      IdleCase{"APendingIndexWritten", Reach::NextStateWritten, {"N.end", "M.begin", "M.update"}},
                      // The running index moved away from the pending one: a switch back to it.
                      IdleCase{"ARunningIndexWritten", Reach::CurrentStateWritten, {"I.end", "N.begin"}},
                      IdleCase{"ARunningStateThatSteps", Reach::SteppingStateSet, {"S.update"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Past the first 64 entities the machine's marks span several words; entities leaving before others must move the
// marks of everyone behind them, or a request to one of those is lost or lands on its neighbour.
TEST(StateMachineMany, RequestsReachTheRightEntitiesAfterEarlierOnesLeft) {
    std::vector<std::string> seen;
    gCalls = &seen;
    EcsContexts contexts;
    contexts.GetSystems().CreateSystem<StateMachineSystem>();
    constexpr int kCount = 150;
    std::vector<Entity*> entities;
    for (int i = 0; i < kCount; ++i) {
        Entity* e = contexts.GetEntities().CreateEntity();
        auto* states = e->AddComponent<StateComponent>();
        states->SetStateCount(2);
        states->SetState<NoStepState>(0);
        TaggedState* tagged = states->SetState<TaggedState>(1);
        tagged->tag = std::to_string(i);
        states->NextState = 0;
        entities.push_back(e);
    }
    contexts.GetSystems().Update();
    contexts.GetSystems().Update();
    seen.clear();
    // Leavers in the first and second words and one at a word's last place.
    for (int gone : {3, 63, 70, 127}) contexts.GetEntities().DestroyEntity(entities[static_cast<size_t>(gone)]->Guid());
    std::vector<std::string> expected;
    for (int asked : {2, 4, 64, 65, 71, 128, 149}) {
        entities[static_cast<size_t>(asked)]->GetComponent<StateComponent>()->ChangeState(1, true);
        expected.push_back("N.end");
        expected.push_back(std::to_string(asked));
    }
    contexts.GetSystems().Update();
    EXPECT_EQ(seen, expected);
    seen.clear();
    contexts.GetSystems().Update();
    std::vector<std::string> stepping;
    for (int asked : {2, 4, 64, 65, 71, 128, 149}) stepping.push_back(std::to_string(asked));
    EXPECT_EQ(seen, stepping) << "the switched entities step each tick, the others stay idle";
    gCalls = nullptr;
}

} // namespace
