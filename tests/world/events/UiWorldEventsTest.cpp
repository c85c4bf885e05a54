// The events the world raises for the battle screen: a bar update never carries the other bar's stale values, a
// raise that leaves a field alone keeps what the previous raise put there, and a tick's hold keeps them until its
// systems are done.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/TestDriver.h"
#include "world/ecs/GameEventManager.h"
#include "world/events/UiEventHold.h"
#include "world/events/UiWorldEvents.h"

namespace {

// Raises screen events through the chained setters of one shared event object per type and checks
// what that object and its observers hold. Fields live on between raises unless Init or a setter
// changes them, so the outcome of a raise depends on the one before it. HeldEvents writes the
// damage and time events into seen as they are delivered, so its tests can compare what a
// UiEventHold keeps back with what goes out at its end.
class UiWorldEventsTest : public ::testing::Test {
protected:
    void SetUp() override { GameEventManager::CreateInstance(); }
    GameEventManager& Bus() { return GameEventManager::Instance(); }
    engine::testing::TestDriver driver;
};

TEST_F(UiWorldEventsTest, InitClearsTheOtherBarOfTheLastRaise) {
    auto& bars = Bus().GetGameEvent<UiUpdateBattleHudEvent>();
    bars.Init().SetEntityGuid(4).SetMp(30).SetMaxMp(100).Notify();
    // Without Init the mana values 30 and 100 of the raise above would still stand beside the new
    // health values.
    UiUpdateBattleHudEvent& again = bars.Init().SetEntityGuid(5).SetHp(10).SetMaxHp(50);
    EXPECT_EQ(&again, &bars) << "the chain works on the one event object";
    EXPECT_EQ(bars.Mp, 0);
    EXPECT_EQ(bars.MaxMp, 0) << "a health-only raise says the mana bar is not part of it";
    EXPECT_EQ(bars.Hp, 10);
}

TEST_F(UiWorldEventsTest, FieldsARaiseLeavesAloneKeepThePreviousValues) {
    auto& hud = Bus().GetGameEvent<UiAddHudEvent>();
    hud.SetGuid(1).SetName("hero").SetActorType(ACTOR_TYPE::PLAYER).SetGuildMark(7).SetGuildName("guild").Notify();
    // No guild setter is called here, so the monster's event still carries the player's guild. A
    // raiser must set each field that its observers may read.
    hud.SetGuid(2).SetName("slime").SetActorType(ACTOR_TYPE::MONSTER).SetIsClient(false).Notify();
    EXPECT_EQ(hud.GuildMark, 7);
    EXPECT_EQ(hud.GuildName, "guild");
    auto& damage = Bus().GetGameEvent<UiDamageEvent>();
    damage.SetEntityGuid(3).SetPosition(1.5f, 2.0f, -1.0f).SetDirectionType(DIRECTION_TYPE::RIGHT).Notify();
    damage.SetEntityGuid(3).SetDamageType(DAMAGE_TYPE::HP_RECOVERY).Notify();
    EXPECT_EQ(damage.Position, (engine::Vector3{1.5f, 2.0f, -1.0f}));
    EXPECT_EQ(damage.DirectionType, DIRECTION_TYPE::RIGHT) << "a recovery number flies the last hit's way";
}

/// Writes what the damage numbers and the remaining time carried when they reached their observers.
class HeldEvents : public UiWorldEventsTest {
protected:
    void SetUp() override {
        UiWorldEventsTest::SetUp();
        // The number in the key tells apart several observers of the same fixture object; the
        // tests below go on with 3 and 4.
        Bus().AddObserver<UiDamageEvent>(
            ObserverKey::Of(this, 1), UiDamageEvent::TypedNotifyCallback([this](UiDamageEvent& e) {
                seen.push_back("damage " + std::to_string(e.EntityGuid) + " " + std::to_string(e.DamageValue));
            }));
        Bus().AddObserver<UiRemainTimeEvent>(ObserverKey::Of(this, 2), UiRemainTimeEvent::TypedNotifyCallback(
            [this](UiRemainTimeEvent& e) { seen.push_back("time " + std::to_string(e.RemainSecond)); }));
    }
    void Damage(uint32_t guid, int32_t value) {
        Bus().GetGameEvent<UiDamageEvent>().SetEntityGuid(guid).SetDamageValue(value).Notify();
    }
    void Time(int32_t seconds) { Bus().GetGameEvent<UiRemainTimeEvent>().SetRemainSecond(seconds).Notify(); }
    std::vector<std::string> seen;
};

TEST_F(HeldEvents, AHoldKeepsTheRaisesAndItsEndRaisesThemInOrderWithTheirOwnValues) {
    Damage(1, 10);
    EXPECT_EQ(seen, std::vector<std::string>{"damage 1 10"}) << "outside a hold an event goes at once";
    seen.clear();
    {
        const UiEventHold outer;
        Damage(2, 20);
        {
            const UiEventHold inner;
            // This is raised under the inner hold but delivered when the outer one ends, between
            // the two damage events: the order holds across event types.
            Time(59);
        }
        EXPECT_TRUE(seen.empty()) << "an inner hold's end raises nothing";
        Damage(3, 30);
        EXPECT_TRUE(seen.empty());
        // The object already shows raise 3 while raise 2 is still waiting, so the hold must keep
        // the values of each raise apart from the object.
        EXPECT_EQ(Bus().GetGameEvent<UiDamageEvent>().EntityGuid, 3u) << "the event object holds the last raise";
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"damage 2 20", "time 59", "damage 3 30"}));
    EXPECT_EQ(Bus().GetGameEvent<UiDamageEvent>().DamageValue, 30) << "and the last delivered once delivered";
}

TEST_F(HeldEvents, ARaiseNobodyHearsIsNotKeptAndOneMadeDuringTheDeliveryGoesAtOnce) {
    int heard = 0;
    {
        const UiEventHold hold;
        // Whether a raise is kept is decided here, at Notify. It has no observer yet and is
        // dropped, although one is registered by the time the hold ends.
        Bus().GetGameEvent<UiBattleProgressEvent>().SetCurrent(1).Notify();
        Bus().AddObserver<UiBattleProgressEvent>(ObserverKey::Of(this, 3), [&] { ++heard; });
        Damage(4, 40);
    }
    Bus().RemoveObserver<UiBattleProgressEvent>(ObserverKey::Of(this, 3));
    EXPECT_EQ(heard, 0) << "an observer that came after the raise hears nothing of it";
    EXPECT_EQ(seen, std::vector<std::string>{"damage 4 40"});
    seen.clear();
    Bus().AddObserver<UiDamageEvent>(ObserverKey::Of(this, 4), [&] {
        // The size check makes this raise happen once: the time entry itself takes seen past one,
        // so the second damage event does not raise it again.
        if (seen.size() == 1) Time(5);
    });
    {
        const UiEventHold hold;
        Damage(5, 50);
        Damage(6, 60);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"damage 5 50", "time 5", "damage 6 60"}))
        << "a raise of an observer during the delivery is not held back behind the rest";
}

} // namespace
