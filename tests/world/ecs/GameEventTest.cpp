// The game event bus: one object per type, subscription order, re-entrant raises, removal by key, clearing.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/testing/TestDriver.h"
#include "world/ecs/GameEventManager.h"
#include "world/events/BattleEvents.h"
#include "world/events/UiWorldEvents.h"

namespace {

/// Event types by the hundred, to fill the bus's key table past its first size.
template <int N>
class NumberedEvent : public GameEvent<NumberedEvent<N>> {};

// Asks the bus for one event per number. A braced list is evaluated from left to right, so
// position i belongs to type number i and two results can be compared directly.
template <int... N>
std::vector<IGenericObservable*> MakeNumbered(GameEventManager& bus, std::integer_sequence<int, N...>) {
    return {&bus.GetGameEvent<NumberedEvent<N>>()...};
}
// Only asks whether each event exists and must not create it, or the check after a clear would be
// pointless.
template <int... N>
std::vector<bool> HaveNumbered(GameEventManager& bus, std::integer_sequence<int, N...>) {
    return {bus.HasGameEvent<NumberedEvent<N>>()...};
}

// Gives each test its own bus, created in SetUp, and a list in which observers note that they were
// called. Tests subscribe under keys made from the address of `owner` and a number, raise an event
// by filling the shared object and calling Notify, then compare `heard`. `owner` only lends its
// address.
class GameEventTest : public ::testing::Test {
protected:
    void SetUp() override { GameEventManager::CreateInstance(); }
    GameEventManager& Bus() { return GameEventManager::Instance(); }
    engine::testing::TestDriver driver;
    std::vector<std::string> heard;
    int owner = 0;
};

TEST_F(GameEventTest, OneObjectPerTypeUntilClearedThenANewOneWithoutObservers) {
    ActorDeathEvent& first = Bus().GetGameEvent<ActorDeathEvent>();
    EXPECT_EQ(&Bus().GetGameEvent<ActorDeathEvent>(), &first);
    Bus().AddObserver<ActorDeathEvent>(ObserverKey::Of(&owner, 1), [&] { heard.push_back("x"); });
    Bus().Clear();
    EXPECT_FALSE(Bus().HasGameEvent<ActorDeathEvent>());
    ActorDeathEvent& again = Bus().GetGameEvent<ActorDeathEvent>();
    EXPECT_EQ(again.ObserverCount(), 0u);
    // Raises the new object to show that the observer from before the clear is really gone, not
    // merely uncounted.
    again.SetGuid(3).Notify();
    EXPECT_TRUE(heard.empty());
}

TEST_F(GameEventTest, ObserversRunInSubscriptionOrderTypedOnesSeeTheFields) {
    Bus().AddObserver<ActorDamageEvent>(ObserverKey::Of(&owner, 1), [&] { heard.push_back("plain"); });
    // The callback's parameter decides its kind: this one receives the event and can read its
    // fields, the one above is just called.
    Bus().AddObserver<ActorDamageEvent>(ObserverKey::Of(&owner, 2), [&](ActorDamageEvent& e) {
        heard.push_back("typed " + std::to_string(e.DamagedTarget) + " " + std::to_string(e.DamageValue));
    });
    Bus().AddObserver<ActorDamageEvent>(ObserverKey::Of(&owner, 3), ActorDamageEvent::NotifyCallback{});
    Bus().GetGameEvent<ActorDamageEvent>().SetDamagedTarget(4).SetAttackedTarget(0).SetDamageValue(89).SetDamageType(
        DAMAGE_TYPE::NORMAL).Notify();
    EXPECT_EQ(heard, (std::vector<std::string>{"plain", "typed 4 89"}));
    EXPECT_EQ(Bus().GetGameEvent<ActorDamageEvent>().ObserverCount(), 2u) << "an empty callback adds nothing";
}

// There is a single object per type, so the inner raise overwrites 10 with 9 for everyone. The
// order is a10, then the inner a9 and b9, and when the outer notification resumes, the second
// observer reads 9 as well.
TEST_F(GameEventTest, ARaiseFromAnObserverRefillsTheSharedObjectForTheObserversAfterIt) {
    Bus().AddObserver<UiRemainTimeEvent>(ObserverKey::Of(&owner, 1), [&](UiRemainTimeEvent& e) {
        heard.push_back("a" + std::to_string(e.RemainSecond));
        // Raises again only for 10; without the condition the inner call would raise once more and
        // never end.
        if (e.RemainSecond == 10) Bus().GetGameEvent<UiRemainTimeEvent>().SetRemainSecond(9).Notify();
    });
    Bus().AddObserver<UiRemainTimeEvent>(ObserverKey::Of(&owner, 2),
                                         [&](UiRemainTimeEvent& e) { heard.push_back("b" + std::to_string(e.RemainSecond)); });
    Bus().GetGameEvent<UiRemainTimeEvent>().SetRemainSecond(10).Notify();
    EXPECT_EQ(heard, (std::vector<std::string>{"a10", "a9", "b9", "b9"}));
}

TEST_F(GameEventTest, ObserversAddedOrRemovedDuringANotificationFollowTheListAsItChanges) {
    const ObserverKey late = ObserverKey::Of(&owner, 9);
    const ObserverKey second = ObserverKey::Of(&owner, 2);
    // Notification goes by position. At place 0 this observer appends "late" and removes itself,
    // leaving second, third, late; place 1 is now "third" and place 2 "late".
    Bus().AddObserver<ActorDeathEvent>(ObserverKey::Of(&owner, 1), [&] {
        heard.push_back("first");
        Bus().AddObserver<ActorDeathEvent>(late, [&] { heard.push_back("late"); });
        Bus().RemoveObserver<ActorDeathEvent>(ObserverKey::Of(&owner, 1));
    });
    Bus().AddObserver<ActorDeathEvent>(second, [&] { heard.push_back("second"); });
    Bus().AddObserver<ActorDeathEvent>(ObserverKey::Of(&owner, 3), [&] { heard.push_back("third"); });
    Bus().GetGameEvent<ActorDeathEvent>().Notify();
    // Removing the running observer moves the others a place forward: "second" is skipped this time.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "third", "late"}));
    heard.clear();
    // The first observer is gone, so nothing changes the list this time and "late" is not added
    // again.
    Bus().GetGameEvent<ActorDeathEvent>().Notify();
    EXPECT_EQ(heard, (std::vector<std::string>{"second", "third", "late"}));
}

TEST_F(GameEventTest, RemovalTakesTheFirstWrapperOfAKeyAndMemberCallbacksAreKeyedByObjectAndFunction) {
    const ObserverKey key = ObserverKey::Of(&owner, 1);
    Bus().AddObserver<ActorDeathEvent>(key, [&] { heard.push_back("one"); });
    // Unlike delayed actions, a key already in use is accepted again; each removal then takes away
    // one wrapper, the oldest.
    Bus().AddObserver<ActorDeathEvent>(key, [&] { heard.push_back("two"); });
    Bus().RemoveObserver<ActorDeathEvent>(key);
    Bus().RemoveObserver<UiRemainTimeEvent>(key); // no such event: nothing
    Bus().GetGameEvent<ActorDeathEvent>().Notify();
    EXPECT_EQ(heard, std::vector<std::string>{"two"});

    struct Listener {
        std::vector<std::string>* out;
        void OnDeath(ActorDeathEvent& e) { out->push_back("death " + std::to_string(e.Guid)); }
        void OnAny() { out->push_back("any"); }
    } a{&heard}, b{&heard};
    heard.clear();
    Bus().AddObserver<ActorDeathEvent, &Listener::OnDeath>(&a);
    Bus().AddObserver<ActorDeathEvent, &Listener::OnDeath>(&b);
    Bus().AddObserver<ActorDeathEvent, &Listener::OnAny>(&a);
    // Takes away only this pair of object and function: the same function on `b` and the other
    // function on `a` stay. "two" is still subscribed from the first half of the test.
    Bus().RemoveObserver<ActorDeathEvent, &Listener::OnDeath>(&a);
    Bus().GetGameEvent<ActorDeathEvent>().SetGuid(5).Notify();
    EXPECT_EQ(heard, (std::vector<std::string>{"two", "death 5", "any"}));
}

TEST_F(GameEventTest, ClearingTheBusFromAnObserverEndsThatNotificationSafely) {
    Bus().AddObserver<ActorDeathEvent>(ObserverKey::Of(&owner, 1), [&] {
        heard.push_back("clears");
        // Clears the bus while its own Notify is still under way, so the notification must stop
        // without reaching the second observer.
        Bus().Clear();
    });
    Bus().AddObserver<ActorDeathEvent>(ObserverKey::Of(&owner, 2), [&] { heard.push_back("after"); });
    Bus().GetGameEvent<ActorDeathEvent>().Notify();
    EXPECT_EQ(heard, std::vector<std::string>{"clears"});
    // The lookup creates a new event here, which starts without observers.
    EXPECT_EQ(Bus().GetGameEvent<ActorDeathEvent>().ObserverCount(), 0u);
}

TEST_F(GameEventTest, WrappersAreReusedSoAddingAndRemovingDoesNotGrow) {
    for (int i = 0; i < 100; ++i) {
        Bus().AddObserver<ActorDeathEvent>(ObserverKey::Of(&owner, 1), [] {});
        Bus().RemoveObserver<ActorDeathEvent>(ObserverKey::Of(&owner, 1));
    }
    auto& event = Bus().GetGameEvent<ActorDeathEvent>();
    ObserverDelegator<ActorDeathEvent>* a = event.TakeDelegator({});
    ObserverDelegator<ActorDeathEvent>* b = event.TakeDelegator({});
    // Neither has been returned yet, so the two must be different objects. Once `a` is given back,
    // the next take hands out that same one.
    EXPECT_NE(a, b);
    event.ReturnDelegator(a);
    EXPECT_EQ(event.TakeDelegator({}), a);
}

TEST_F(GameEventTest, HundredsOfEventTypesKeepTheirOwnObjectsAsTheKeyTableGrowsAndAllGoOnClear) {
    constexpr auto kTypes = std::make_integer_sequence<int, 300>{};
    const std::vector<IGenericObservable*> made = MakeNumbered(Bus(), kTypes);
    // The second pass must give the same pointers in the same order, though the table has grown
    // since the first objects were made.
    EXPECT_EQ(MakeNumbered(Bus(), kTypes), made) << "each type finds the object made for it";
    // Compares every pair, because two types sharing one object would pass the check above.
    for (size_t i = 0; i < made.size(); ++i)
        for (size_t j = i + 1; j < made.size(); ++j) ASSERT_NE(made[i], made[j]) << i << " and " << j;
    EXPECT_EQ(HaveNumbered(Bus(), kTypes), std::vector<bool>(300, true));
    Bus().Clear();
    EXPECT_EQ(HaveNumbered(Bus(), kTypes), std::vector<bool>(300, false));
}

} // namespace
