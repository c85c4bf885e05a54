// The events the world raises for the battle screen: a bar update never carries the other bar's stale values, and a
// raise that leaves a field alone keeps what the previous raise put there.
#include <gtest/gtest.h>

#include "engine/testing/TestDriver.h"
#include "world/ecs/GameEventManager.h"
#include "world/events/UiWorldEvents.h"

namespace {

class UiWorldEventsTest : public ::testing::Test {
protected:
    GameEventManager& Bus() { return GameEventManager::Instance(); }
    engine::testing::TestDriver driver;
};

TEST_F(UiWorldEventsTest, InitClearsTheOtherBarOfTheLastRaise) {
    auto& bars = Bus().GetGameEvent<UiUpdateBattleHudEvent>();
    bars.Init().SetEntityGuid(4).SetMp(30).SetMaxMp(100).Notify();
    UiUpdateBattleHudEvent& again = bars.Init().SetEntityGuid(5).SetHp(10).SetMaxHp(50);
    EXPECT_EQ(&again, &bars) << "the chain works on the one event object";
    EXPECT_EQ(bars.Mp, 0);
    EXPECT_EQ(bars.MaxMp, 0) << "a health-only raise says the mana bar is not part of it";
    EXPECT_EQ(bars.Hp, 10);
}

TEST_F(UiWorldEventsTest, FieldsARaiseLeavesAloneKeepThePreviousValues) {
    auto& hud = Bus().GetGameEvent<UiAddHudEvent>();
    hud.SetGuid(1).SetName("hero").SetActorType(ACTOR_TYPE::PLAYER).SetGuildMark(7).SetGuildName("guild").Notify();
    hud.SetGuid(2).SetName("slime").SetActorType(ACTOR_TYPE::MONSTER).SetIsClient(false).Notify();
    EXPECT_EQ(hud.GuildMark, 7);
    EXPECT_EQ(hud.GuildName, "guild");
    auto& damage = Bus().GetGameEvent<UiDamageEvent>();
    damage.SetEntityGuid(3).SetPosition(1.5f, 2.0f, -1.0f).SetDirectionType(DIRECTION_TYPE::RIGHT).Notify();
    damage.SetEntityGuid(3).SetDamageType(DAMAGE_TYPE::HP_RECOVERY).Notify();
    EXPECT_EQ(damage.Position, (engine::Vector3{1.5f, 2.0f, -1.0f}));
    EXPECT_EQ(damage.DirectionType, DIRECTION_TYPE::RIGHT) << "a recovery number flies the last hit's way";
}

} // namespace
