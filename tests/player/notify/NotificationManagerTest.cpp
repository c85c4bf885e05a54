// Badge counts and the idle-reward local notification: one pending notification, timed from the last claim.
#include <gtest/gtest.h>

#include <memory>

#include "core/time/DateTime.h"
#include "core/time/DeviceClock.h"
#include "engine/services/MobileServices.h"
#include "engine/services/ServiceDoubles.h"
#include "engine/testing/TestDriver.h"
#include "player/notify/NotificationManager.h"
#include "tests/support/PlayerFixture.h"

namespace {

class NotificationTest : public ::testing::Test {
protected:
    // Ownership of the double moves to MobileServices, so the raw pointer has to be taken before
    // the move. It may be used until TearDown resets the services.
    void SetUp() override {
        auto double_ = std::make_unique<engine::testing::MemoryLocalNotifications>();
        notifications = double_.get();
        engine::MobileServices::SetNotifications(std::move(double_));
        // Its creation initialises the device's notifications, so it comes after their double.
        NotificationManager::CreateInstance();
    }
    void TearDown() override { engine::MobileServices::Reset(); }
    engine::testing::TestDriver driver;
    engine::testing::MemoryLocalNotifications* notifications = nullptr;
};

// Two claims two hours apart must leave a single pending notification whose time comes from the
// later claim.
TEST_F(NotificationTest, TwoClaimsLeaveOneNotificationTimedFromTheSecond) {
    NotificationManager& manager = NotificationManager::Instance();
    EXPECT_EQ(notifications->initializeCalls, 1);
    // With this flag the double holds back its answer to the pending query until AnswerPending is
    // called. The test can then check that each claim leaves exactly one query waiting.
    notifications->deferPending = true;
    const DateTime first(2024, 5, 1, 10, 0, 0, DateTimeKind::Utc);
    const DateTime second(2024, 5, 1, 12, 0, 0, DateTimeKind::Utc);
    manager.AddIdleRewardNotification(first, 180);
    EXPECT_EQ(notifications->AnswerPending(), 1);
    manager.AddIdleRewardNotification(second, 240);
    EXPECT_EQ(notifications->AnswerPending(), 1);
    ASSERT_EQ(notifications->pending.size(), 1u);
    const auto& p = notifications->pending[0];
    // Ticks are 100 ns units, so 10,000,000 of them make a second; subtracting the epoch first
    // gives Unix seconds in UTC.
    const int64_t secondUtc = (second.Ticks() - DateTime::UnixEpochTicks) / 10'000'000;
    // The expected time is on the local clock, hence the device offset. The delay is in minutes:
    // 12:00 UTC plus 240 * 60 seconds is 16:00 UTC before the offset.
    EXPECT_EQ(p.fireAtLocalSeconds, secondUtc + DeviceClock::LocalOffsetSeconds() + 240 * 60);
    EXPECT_EQ(p.content.title, "쿼렐미스 온라인");
    EXPECT_EQ(p.content.body, "보상상자가 곧 가득찹니다! 지금 바로 획득하세요");
    EXPECT_EQ(p.content.categoryIdentifier, "notification.category.idlerewardcomplete");
}

// A claim stored in the player data store schedules the notice for the player's level.
class IdleClaimNotificationTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        auto double_ = std::make_unique<engine::testing::MemoryLocalNotifications>();
        notifications = double_.get();
        engine::MobileServices::SetNotifications(std::move(double_));
    }
    // Tears down in the reverse order of SetUp, so the notification double goes before the player
    // state the base fixture built.
    void TearDown() override {
        engine::MobileServices::Reset();
        PlayerFixture::TearDown();
    }
    engine::testing::MemoryLocalNotifications* notifications = nullptr;
};

TEST_F(IdleClaimNotificationTest, AStoredClaimSchedulesTheNoticeAfterTheIdleRewardsMaximum) {
    UserManager& store = ApplyFixture();
    // The division is between integers: 12 / 5 is 2, so the maximum is 2 * 60 + 180 = 300 minutes,
    // and a claim at 10:00 UTC is due at 15:00 UTC.
    store.PlayerData->level = 12; // 12 / 5 * 60 + 180 minutes
    const DateTime claim(2024, 5, 1, 10, 0, 0, DateTimeKind::Utc);
    store.SetIdleRewardTime(claim);
    ASSERT_EQ(notifications->pending.size(), 1u);
    const int64_t claimUtc = (claim.Ticks() - DateTime::UnixEpochTicks) / 10'000'000;
    EXPECT_EQ(notifications->pending[0].fireAtLocalSeconds, claimUtc + DeviceClock::LocalOffsetSeconds() + 300 * 60);
    EXPECT_EQ(store.PlayerData->last_idle_reward_date, claim);
}

// SetUiNotification returns whether something changed. A first record counts as a change even with
// a count of 0, as TOWN_GACHA shows, while repeating the same count does not.
TEST_F(NotificationTest, CountsAreSetOnceAndClearedByTheRefreshPass) {
    NotificationManager& manager = NotificationManager::Instance();
    EXPECT_TRUE(manager.SetUiNotification(UI_NOTIFICATION_TYPE::TOWN_SHOP, 2));
    EXPECT_FALSE(manager.SetUiNotification(UI_NOTIFICATION_TYPE::TOWN_SHOP, 2)) << "the same count twice";
    EXPECT_TRUE(manager.SetUiNotification(UI_NOTIFICATION_TYPE::TOWN_GACHA, 0));
    EXPECT_EQ(manager.GetUiPrevNotificationCount(UI_NOTIFICATION_TYPE::TOWN_SHOP), 2);
    manager.RemoveNotification(UI_NOTIFICATION_TYPE::TOWN_SHOP);
    EXPECT_EQ(manager.GetNotification(UI_NOTIFICATION_TYPE::TOWN_SHOP), nullptr);
    // The ready call opens a pass in which records have to be set again to survive. Nothing is set
    // before the execute call, so the gacha record is dropped and the result is true; a second
    // execute finds nothing to do.
    manager.ReadyNotificationUpdate();
    EXPECT_TRUE(manager.ExecuteNotificationUpdate()) << "the gacha record was never refreshed";
    EXPECT_EQ(manager.GetNotification(UI_NOTIFICATION_TYPE::TOWN_GACHA), nullptr);
    EXPECT_FALSE(manager.ExecuteNotificationUpdate());
}

} // namespace
