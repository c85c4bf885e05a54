// The daily and weekly quest pages: row order and states, quest and box claims with their records, the bar,
// the countdown text, and the resets across a day and a week boundary on the game clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/time/TimeManager.h"
#include "player/quest/QuestManager.h"
#include "screens/quest/UiLobbyQuestPopupWindow.h"
#include "screens/quest/UiQuestRepeatWindow.h"
#include "screens/quest/UiQuestSlot.h"
#include "tests/support/QuestScreenFixture.h"
#include "ui/framework/MainUiController.h"

namespace {

using Tab = UiLobbyQuestPopupWindow::TAB_TYPE;
using State = UiQuestSlot::SLOT_STATE;
using B = QUEST_BOX_STATE;

// These tests cover the two repeating quest pages, which share one window type and differ by tab.
// Progress and expiry times are set in QuestManager, usually before Page opens the popup, and
// claims are then made through the page and its boxes. Points from claimed quests fill the bar and
// open the boxes one after another. For resets the tests move the game clock past an expiry time
// and call OnValueChange, which is what makes the manager act and an open page update.
class QuestRepeatPagesTest : public quest_test::QuestScreenTest {
protected:
    UiQuestRepeatWindow& Page(Tab tab) {
        UiLobbyQuestPopupWindow& popup = *Root().UiLobbyQuestPopupWindow();
        if (!popup.IsOpen(false)) popup.Open();
        // The tab is chosen even when the popup is already open, so one test can go from the
        // weekly page to the daily one.
        popup.OnClickMenuTab(static_cast<int>(tab));
        return *dynamic_cast<UiQuestRepeatWindow*>(popup.CurrentWindow());
    }
    static void Progress(REPEAT_TYPE type, int idx, int progress) {
        QuestManager::Instance().UpdateRepeatQuest(type, idx, progress);
    }
    static std::vector<int> Order(const UiQuestRepeatWindow& page) {
        std::vector<int> order;
        for (const auto& [idx, row] : page.Rows()) order.push_back(idx);
        return order;
    }
    static std::vector<B> Boxes(const UiQuestRepeatWindow& page) {
        std::vector<B> boxes;
        for (const auto& box : page.Boxes()) boxes.push_back(box->State());
        return boxes;
    }
};

// The sample's daily quests: 1 stage 5 times, 2 arena 3 times, 3 to 5 once each; 20 points each; boxes at 20,
// 40, 60, 80 and 100 points.
TEST_F(QuestRepeatPagesTest, ReachedQuestsComeFirstThenMoreProgressAndClaimedOnesMoveToTheEnd) {
    Progress(REPEAT_TYPE::Daily, 1, 3);
    Progress(REPEAT_TYPE::Daily, 2, 1);
    Progress(REPEAT_TYPE::Daily, 4, 1);
    UiQuestRepeatWindow& daily = Page(Tab::DAILY);
    // Quest 4 is reached at 1 of 1 and leads. Quest 1 at 3 of 5 (0.6) comes before quest 2 at 1 of
    // 3 (about 0.33), and the untouched 3 and 5 keep the table order.
    EXPECT_EQ(Order(daily), (std::vector<int>{4, 1, 2, 3, 5}));
    EXPECT_EQ(daily.Rows()[0].second->State(), State::COMPLETE);
    EXPECT_EQ(daily.Rows()[1].second->State(), State::NORMAL);
    EXPECT_FLOAT_EQ(daily.Rows()[1].second->Progress(), 0.6f);

    daily.OnClickCompleteQuest(4);
    // Once claimed, quest 4 drops from first to last, behind even the quests with no progress.
    EXPECT_EQ(Order(daily), (std::vector<int>{1, 2, 3, 5, 4}));
    EXPECT_EQ(daily.Rows().back().second->State(), State::REWARDED);
}

TEST_F(QuestRepeatPagesTest, AClaimRecordsItOnceAndItsPointsOpenTheFirstBoxOnlyAbove20) {
    for (int idx : {3, 4, 5}) Progress(REPEAT_TYPE::Daily, idx, 1);
    UiQuestRepeatWindow& daily = Page(Tab::DAILY);
    Records();
    daily.OnClickCompleteQuest(3);
    // Neither the repeated claim of quest 3 nor the claim of quest 1, which has no progress, may
    // add points or a record, so the total stays at 20.
    daily.OnClickCompleteQuest(3);
    daily.OnClickCompleteQuest(1);
    EXPECT_EQ(RecordsOf(RECORD_TYPE::COMPLETE_DAILY_QUEST).size(), 1u);
    // 20 points are not above the first threshold.
    EXPECT_EQ(Boxes(daily), (std::vector<B>{B::OFF, B::OFF, B::OFF, B::OFF, B::OFF}));
    daily.OnClickCompleteQuest(4);
    // The total is now 40, above 20 but not above 40, so only the first box opens. The bar reads
    // 40 of 100 points.
    EXPECT_EQ(Boxes(daily), (std::vector<B>{B::ON, B::OFF, B::OFF, B::OFF, B::OFF}));
    EXPECT_FLOAT_EQ(daily.BarValue(), 0.4f);
}

TEST_F(QuestRepeatPagesTest, ClaimingTheOpenBoxGrantsItsRewardAndOpensTheNextOnce) {
    for (int idx : {3, 4, 5}) Progress(REPEAT_TYPE::Daily, idx, 1);
    UiQuestRepeatWindow& daily = Page(Tab::DAILY);
    for (int idx : {3, 4, 5}) daily.OnClickCompleteQuest(idx);
    // Three claims give 60 points, which is above both 20 and 40, yet only the first box is ON:
    // the next one waits until the box before it is taken.
    EXPECT_EQ(Boxes(daily), (std::vector<B>{B::ON, B::OFF, B::OFF, B::OFF, B::OFF}));
    Records();
    const int64_t diamonds = Player().diamond;
    // A box claimed out of turn must grant nothing, so the diamonds are compared before the first
    // box is pressed.
    daily.OnClickRewardQuest(3);
    EXPECT_EQ(Player().diamond, diamonds);
    daily.Boxes()[0]->OnClickBox();
    EXPECT_EQ(Player().diamond, diamonds + 10);
    EXPECT_EQ(UserManager::Instance().DailyQuestData->reward_count, 1);
    EXPECT_EQ(RecordsOf(RECORD_TYPE::REWARD_DAILY_QUEST).size(), 1u);
    // Taking the first box lets the second open at once, because the 60 points already exceed its
    // 40. The third stays OFF, as 60 is not above 60.
    EXPECT_EQ(Boxes(daily), (std::vector<B>{B::RECEIVED, B::ON, B::OFF, B::OFF, B::OFF}));
    // A closed box does nothing when pressed.
    daily.Boxes()[2]->OnClickBox();
    EXPECT_EQ(UserManager::Instance().DailyQuestData->reward_count, 1);
}

TEST_F(QuestRepeatPagesTest, TheCountdownReadsDaysAndHoursWithTheSuffix) {
    // Only the two largest units are shown, so the extra minute is dropped from the text. It also
    // leaves room for a little time to pass without the hour falling to 0; the 30 seconds in the
    // daily case do the same for the minutes.
    QuestManager::Instance().SetExpireWeeklyTime(Noon().AddDays(1).AddHours(1).AddMinutes(1));
    UiQuestRepeatWindow& weekly = Page(Tab::WEEKLY);
    EXPECT_EQ(weekly.RemainText(), "1일 1시간 전");
    QuestManager::Instance().SetExpireDailyTime(Noon().AddMinutes(90).AddSeconds(30));
    EXPECT_EQ(Page(Tab::DAILY).RemainText(), "1시간 30분 전");
}

TEST_F(QuestRepeatPagesTest, ADayResetWhileTheDailyPageIsOpenShowsTheToastEmptiesTheBoxesAndCountsToTheNextDay) {
    QuestManager& quests = QuestManager::Instance();
    const DateTime midnight = DateTime(2026, 3, 15, 0, 0, 0, DateTimeKind::Utc);
    quests.SetExpireDailyTime(midnight);
    for (int idx : {3, 4}) Progress(REPEAT_TYPE::Daily, idx, 1);
    UiQuestRepeatWindow& daily = Page(Tab::DAILY);
    for (int idx : {3, 4}) daily.OnClickCompleteQuest(idx);
    ASSERT_EQ(Boxes(daily)[0], B::ON);

    // Five seconds after midnight the next reset is 23 hours, 59 minutes and 55 seconds away,
    // which the countdown shows as 23 hours and 59 minutes.
    SetNow(midnight.AddSeconds(5));
    quests.OnValueChange(true);
    EXPECT_EQ(Toast(), UiQuestDailyWindow::RESET_TEXT);
    EXPECT_EQ(Boxes(daily), (std::vector<B>{B::OFF, B::OFF, B::OFF, B::OFF, B::OFF}));
    for (const auto& [idx, row] : daily.Rows()) EXPECT_NE(row->State(), State::REWARDED) << idx;
    EXPECT_EQ(daily.RemainText(), "23시간 59분 전");
}

TEST_F(QuestRepeatPagesTest, AWeekResetReachesOnlyTheWeeklyPageAndAClosedPageIsNotTold) {
    QuestManager& quests = QuestManager::Instance();
    const DateTime thursday = QuestManager::NextWeeklyReset(Noon());
    quests.SetExpireWeeklyTime(thursday);
    // The daily expiry is pushed to the day after the weekly one. Otherwise both would be due at
    // the same moment, and the toast could not show that only the weekly reset ran.
    quests.SetExpireDailyTime(QuestManager::NextDailyReset(thursday));
    UiQuestRepeatWindow& weekly = Page(Tab::WEEKLY);
    SetNow(thursday.AddSeconds(1));
    quests.OnValueChange(true);
    EXPECT_EQ(Toast(), UiQuestWeeklyWindow::RESET_TEXT);
    EXPECT_EQ(weekly.RemainText(), "6일 23시간 전");

    Root().UiLobbyQuestPopupWindow()->Quit();
    // Two seconds past the following weekly reset, so another reset is due while the popup is
    // closed. The text is read before and after the call, and an unchanged countdown shows that
    // the closed page was not updated.
    SetNow(thursday.AddDays(7).AddSeconds(2));
    const std::string before = weekly.RemainText();
    quests.OnValueChange(true);
    EXPECT_EQ(weekly.RemainText(), before);
}

} // namespace
