// Town walking: the street's ends, the move buttons, the walk to an NPC with its stop point and delayed window, a
// button during the wait (the walk ends, no window), missing and duplicate NPC categories, and pushed moves.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/CostumeWorldSupport.h"
#include "tests/support/LogCapture.h"
#include "world/actors/TownMoveComponent.h"
#include "world/actors/TownStates.h"
#include "world/ecs/ActorStateType.h"
#include "world/ecs/GameEventManager.h"
#include "world/ecs/StateComponent.h"
#include "world/ecs/StateMachineSystem.h"
#include "world/entity/ClientComponent.h"
#include "world/events/TownEvents.h"
#include "world/events/UiWorldEvents.h"
#include "world/town/NpcContext.h"
#include "world/town/TownMoveSystem.h"

namespace {

// Drives town walking through game events and reads the result from the walker's components. The
// fixture registers a recorder for the window event, builds walkers and NPCs on a street, and
// advances time by hand, one Tick at a time. Button and ToNpc notify their event at once, so
// targets and directions can be checked before any tick, while positions change only as the ticks
// run. A walker needs one Tick after its creation to enter its idle state before it is given
// orders. The numbers rest on 30 units a tick for the client and 30 ticks for the window's delay.
struct WindowRecorder {
    std::vector<NPC_CATEGORY_TYPE> opened;
    void On(UiOpenNpcWindowEvent& ev) { opened.push_back(ev.TargetNpc); }
};

class TownMove : public costume_world::CostumeWorldTest {
protected:
    void SetUp() override {
        CostumeWorldTest::SetUp();
        contexts->GetSystems().CreateSystem<StateMachineSystem>();
        moves = &contexts->GetSystems().CreateSystem<TownMoveSystem>();
        // The event manager is a singleton and is given the address of a fixture member, so
        // TearDown has to take the observer out again before the fixture is destroyed.
        GameEventManager::Instance().AddObserver<UiOpenNpcWindowEvent, &WindowRecorder::On>(&windows);
    }
    void TearDown() override {
        GameEventManager::Instance().RemoveObserver<UiOpenNpcWindowEvent, &WindowRecorder::On>(&windows);
        CostumeWorldTest::TearDown();
    }
    Entity* Walker(int32_t x, bool client) {
        Entity* e = contexts->GetEntities().CreateEntity();
        e->AddComponent<TransformComponent>()->Initialize({x, 0});
        auto* states = e->AddComponent<StateComponent>();
        states->SetStateCount(static_cast<int32_t>(ACTOR_STATE_TYPE::MAX));
        states->SetState<TownIdleState>(ACTOR_STATE_TYPE::IDLE);
        states->SetState<TownMoveState>(ACTOR_STATE_TYPE::MOVE);
        // Only the next state is set here; the state machine enters it on the following update,
        // which is why the tests tick once before they send a button or a target.
        states->NextState = static_cast<int32_t>(ACTOR_STATE_TYPE::IDLE);
        if (client) e->AddComponent<ClientComponent>();
        e->AddComponent<TownMoveComponent>();
        return e;
    }
    Entity* Npc(int32_t x, NPC_CATEGORY_TYPE category) {
        Entity* e = contexts->GetEntities().CreateEntity();
        e->AddComponent<TransformComponent>()->Initialize({x, 0});
        contexts->Npc().AddNpc(*e, category);
        return e;
    }
    void Tick() {
        // Delayed actions run before the systems, so an action that a system schedules in this
        // tick is first counted in the next one.
        DelayActionManager::Instance().Execute();
        contexts->GetSystems().Update();
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Tick();
    }
    static void Button(DIRECTION_TYPE direction, bool press) {
        GameEventManager::Instance().GetGameEvent<MoveActionEvent>().SetDirection(direction).SetIsPress(press).Notify();
    }
    static void ToNpc(NPC_CATEGORY_TYPE category) {
        GameEventManager::Instance().GetGameEvent<TownPlayerMoveToNpcEvent>().SetTargetNpc(category).Notify();
    }
    static int32_t X(const Entity* e) { return e->GetComponent<TransformComponent>()->Position().x; }
    static ACTOR_STATE_TYPE State(const Entity* e) {
        return static_cast<ACTOR_STATE_TYPE>(e->GetComponent<StateComponent>()->CurrentState);
    }
    static TownMoveComponent& Move(const Entity* e) { return *e->GetComponent<TownMoveComponent>(); }

    TownMoveSystem* moves = nullptr;
    WindowRecorder windows;
};

TEST_F(TownMove, TheStreetEndsStopTheWalkWhileTheButtonStaysPressed) {
    Entity* me = Walker(11950, true);
    Tick();
    Button(DIRECTION_TYPE::RIGHT, true);
    Ticks(3);
    // At 30 a tick the walk goes 11980, then 12010, which is held at 12000, and the third tick
    // adds nothing.
    EXPECT_EQ(X(me), 12000);
    // Standing at the end does not end the move state; only the release below does.
    EXPECT_EQ(State(me), ACTOR_STATE_TYPE::MOVE);
    Button(DIRECTION_TYPE::RIGHT, false);
    Tick();
    EXPECT_EQ(State(me), ACTOR_STATE_TYPE::IDLE);

    Button(DIRECTION_TYPE::LEFT, true);
    // From 12000 to -500 are 12500 units, or 417 ticks, so 500 ticks are enough to reach the end
    // and push against it.
    Ticks(500);
    EXPECT_EQ(X(me), -500);
}

TEST_F(TownMove, ReleasingTheOtherButtonKeepsTheWalkGoing) {
    Entity* me = Walker(1000, true);
    Tick();
    Button(DIRECTION_TYPE::LEFT, true);
    Button(DIRECTION_TYPE::RIGHT, true);
    // RIGHT was pressed last and is still down, so releasing LEFT must not stop the walk or turn
    // it round.
    Button(DIRECTION_TYPE::LEFT, false);
    Ticks(2);
    EXPECT_EQ(Move(me).Direction, DIRECTION_TYPE::RIGHT);
    EXPECT_EQ(X(me), 1060);
    EXPECT_EQ(State(me), ACTOR_STATE_TYPE::MOVE);
}

TEST_F(TownMove, AWalkToAnNpcStopsShortOfItAndOpensItsWindowASecondLater) {
    Entity* me = Walker(5000, true);
    Npc(2000, NPC_CATEGORY_TYPE::BLACKSMITH);
    Tick();
    ToNpc(NPC_CATEGORY_TYPE::BLACKSMITH);
    // The stop point lies 300 units from the NPC on the side the walker comes from: 2000 + 300
    // when coming from the right. In the next test it is 3500 - 300 = 3200 from the left.
    EXPECT_EQ(Move(me).TargetPosition, 2300);
    EXPECT_EQ(Move(me).Direction, DIRECTION_TYPE::LEFT);
    EXPECT_TRUE(moves->IsWaitWindow());
    // 2700 units at 30 a tick land on the stop point on the 90th step; the walk goes one step on and is put back.
    Ticks(90);
    EXPECT_EQ(X(me), 2300);
    // The ratio is 10000 for each unit a tick: 300000 here is 30 units, and the guest's 20000
    // further down is 2. It is still set on the tick that reaches the stop point, as the arrival
    // is only handled on the next one.
    EXPECT_EQ(Move(me).SpeedRatio, 300000);
    Tick();
    EXPECT_EQ(X(me), 2300);
    EXPECT_EQ(Move(me).SpeedRatio, 0);
    // The delay starts in the tick that stopped the walk. It takes 30 more runs of the delayed
    // actions, so after 29 the window is still closed and the next tick opens it.
    Ticks(29);
    EXPECT_TRUE(windows.opened.empty());
    Tick();
    ASSERT_EQ(windows.opened, std::vector<NPC_CATEGORY_TYPE>{NPC_CATEGORY_TYPE::BLACKSMITH});
    EXPECT_FALSE(moves->IsWaitWindow());
    ToNpc(NPC_CATEGORY_TYPE::BLACKSMITH); // tapped again at the stop point: at once
    // No tick has run since the second tap, so this window came without the delay.
    EXPECT_EQ(windows.opened.size(), 2u);
}

TEST_F(TownMove, AButtonDuringTheWaitEndsTheWalkAndNoWindowOpens) {
    Entity* me = Walker(2900, true);
    Npc(3500, NPC_CATEGORY_TYPE::TAILOR);
    Tick();
    ToNpc(NPC_CATEGORY_TYPE::TAILOR);
    Ticks(12); // 300 units to the stop point at 3200: arrived, the window is pending
    ASSERT_EQ(X(me), 3200);
    Button(DIRECTION_TYPE::LEFT, true);
    // GUEST stands for no target here, and both fields are cleared by the button event itself,
    // before a tick.
    EXPECT_EQ(Move(me).TargetNpc, NPC_CATEGORY_TYPE::GUEST);
    EXPECT_EQ(Move(me).TargetPosition, TownMoveComponent::NoTarget);
    // The walk stopped on the 11th tick, so the window would have been due on the 41st, 29 ticks
    // from here. Forty ticks go well past that.
    Ticks(40);
    EXPECT_TRUE(windows.opened.empty());
    EXPECT_LT(X(me), 3200);
}

TEST_F(TownMove, AButtonDuringTheWalkLeavesTheCharacterWhereItIs) {
    Entity* me = Walker(0, true);
    Npc(3000, NPC_CATEGORY_TYPE::MERCHANT);
    Tick();
    ToNpc(NPC_CATEGORY_TYPE::MERCHANT);
    Ticks(10);
    Button(DIRECTION_TYPE::LEFT, true);
    Tick();
    // Ten ticks bring the character to 300 and the first step to the left takes it to 270. The
    // stop point it was heading for was 3000 - 300 = 2700.
    EXPECT_EQ(X(me), 270) << "no snap to the stop point";
    Ticks(60);
    EXPECT_TRUE(windows.opened.empty());
}

TEST_F(TownMove, CategoriesWithoutAnNpcAreIgnoredAndASecondOneIsRefused) {
    Entity* me = Walker(100, true);
    Entity* first = Npc(2000, NPC_CATEGORY_TYPE::GODDESS);
    Tick();
    ToNpc(NPC_CATEGORY_TYPE::ALCHEMIST);
    Tick();
    EXPECT_EQ(X(me), 100);
    EXPECT_FALSE(moves->IsWaitWindow());

    LogCapture log;
    Entity* second = contexts->GetEntities().CreateEntity();
    EXPECT_FALSE(contexts->Npc().AddNpc(*second, NPC_CATEGORY_TYPE::GODDESS));
    EXPECT_TRUE(log.Contains("GODDESS"));
    // The refused entity has not replaced the first one under its category.
    EXPECT_EQ(contexts->Npc().FindNpc(NPC_CATEGORY_TYPE::GODDESS), first);
    // The same entity is taken as a guest, so the refusal above was about the category and not
    // about the entity.
    EXPECT_TRUE(contexts->Npc().AddNpc(*second, NPC_CATEGORY_TYPE::GUEST)) << "guests are never in the map";
}

TEST_F(TownMove, AGuestWandersAfterThreeSecondsAtTwoUnitsATick) {
    Entity* guest = Walker(4000, false);
    auto* states = guest->GetComponent<StateComponent>();
    // The guest states replace the ones Walker set, before the first tick has entered any of them.
    states->SetState<NpcGuestIdleState>(ACTOR_STATE_TYPE::IDLE);
    states->SetState<NpcGuestMoveState>(ACTOR_STATE_TYPE::MOVE);
    Ticks(90);
    EXPECT_EQ(Move(guest).SpeedRatio, 0);
    Tick();
    const int32_t target = Move(guest).TargetPosition;
    ASSERT_NE(target, TownMoveComponent::NoTarget);
    EXPECT_GE(target, -500);
    // The target is picked within the street, its left end included and its right end not.
    EXPECT_LT(target, 12000);
    EXPECT_EQ(Move(guest).SpeedRatio, 20000);
    // Taken after the tick that picked the target, so that the two ticks below are full steps.
    const int32_t x0 = X(guest);
    Ticks(2);
    EXPECT_EQ(std::abs(X(guest) - x0), 4) << "two units a tick toward the target";
    EXPECT_EQ(X(guest) > x0, target > x0);
}

} // namespace
