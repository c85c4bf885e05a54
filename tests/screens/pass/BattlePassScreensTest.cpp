// The event window and the battle pass screens: tabs per running pass, the view each pass gets, the two-track
// header and row states, single claims in order, receive-all with one record per step, the single-track order
// and its next-step claim, the new marks and the badge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tables/QuestTables.h"
#include "data/tables/TableManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSize.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "player/quest/BattlePassClaim.h"
#include "player/battlepass/BattlePassManager.h"
#include "player/notify/NotificationManager.h"
#include "screens/pass/UiBattlePassBannerWindow.h"
#include "screens/pass/UiBattlePassGroupWindow.h"
#include "screens/pass/UiBattlePassWindow.h"
#include "screens/pass/UiEventPopupWindow.h"
#include "tests/support/QuestScreenFixture.h"
#include "ui/framework/MainUiController.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"

namespace {

using EventTab = UiEventPopupWindow::TAB_TYPE;
using RS = UiBattlePassRewardSlot::SLOT_STATE;
using Single = UiBattlePassSingleSlot::SLOT_STATE;
using Fields = std::vector<std::vector<uint32_t>>;

// The sample runs common pass 1 ("시즌 1", steps every 100 points, gold free and diamonds paid) and event pass
// 101 ("모험가의 여정", six steps, only_paid 0).
constexpr int kCommon = 1;
constexpr int kEvent = 101;

// Fixture for the event window and its battle pass page. The helpers prepare player and table
// data, then open a view on it; tests change the data before opening the view, claim through the
// view, and compare the records, the player's balances and the row states.
class BattlePassScreensTest : public quest_test::QuestScreenTest {
protected:
    UiEventPopupWindow& Event() { return *Root().UiEventPopupWindow(); }
    // Can be called with the window open or closed. The tab is chosen explicitly because the
    // window opens on its event tab.
    UiBattlePassWindow& PassPage() {
        if (!Event().IsOpen(false)) Event().Open();
        Event().OnClickTabButton(static_cast<int>(EventTab::BATTLEPASS));
        return *Event().BattlePassPage();
    }
    // Selects the pass through the page, as the screen does, and returns the two-track view. Use
    // it for passes that are not paid-only, since those open the single-track view instead.
    UiBattlePassGroupWindow& Group(int passId) {
        UiBattlePassWindow& page = PassPage();
        page.SetBattlePassData(passId);
        return *page.GroupView();
    }
    // Marks the pass as bought in the player's data. The record is dereferenced unchecked, so the
    // player must already have one for this pass.
    static void SetPaid(int passId) { UserManager::Instance().FindBattlePass(passId)->paid = 1; }
    static void AddPoints(int points) { BattlePassManager::Instance().AddCommonBattlePassPoint(points); }
    // Progress of the event pass is set step by step, unlike the common pass, which has one
    // running total of points.
    static void SetEventProgress(int step, int progress) {
        BattlePassManager::Instance().SetEventBattlePassStep(kEvent, step, progress);
    }
    /// The event pass is paid-only from here on.
    static void MakeEventPaidOnly() {
        // The table manager hands out a const table, hence the cast. The rows are copied, the
        // first one is changed, and SetRows puts the copy in place. Call this before the page is
        // given the pass, since the kind of view is picked from the data at that point.
        auto* table = const_cast<EventBattlePassTable*>(TableManager::Instance().EventBattlePassTableData());
        std::vector<EventBattlePassTable::EventBattlePassData> rows = table->Infos;
        rows.front().only_paid = 1;
        table->SetRows(std::move(rows));
    }
    /// (free state, paid state) of each row.
    static std::vector<std::pair<RS, RS>> States(const UiBattlePassGroupWindow& view) {
        // Reads the first group of each row, so the index in the result is the step minus one when
        // a row holds one step.
        std::vector<std::pair<RS, RS>> states;
        for (const auto& row : view.Rows()) {
            const auto groups = row->Groups();
            states.emplace_back(groups.front().FreeRewardSlot->State(), groups.front().PaidRewardSlot->State());
        }
        return states;
    }
    // Counts reward kinds after merging, not claims: two gold rewards received together take one
    // slot. A missing popup counts as zero.
    int RewardSlotsShown() {
        UiRewardPopupWindow* popup = Root().UiRewardPopupWindow();
        return popup ? static_cast<int>(popup->ItemSlots().size()) : 0;
    }
};

TEST_F(BattlePassScreensTest, TheEventWindowOpensOnItsEventTabAndTheShopTabsShowNoPage) {
    UiEventPopupWindow& event = Event();
    event.Open();
    EXPECT_EQ(event.CurrentTabType(), EventTab::EVENT);
    EXPECT_TRUE(event.EventPage()->IsOpen(false));
    // Refreshing while another tab is showing must not bring the pass page up.
    event.RefreshBattlePass();
    EXPECT_FALSE(event.BattlePassPage()->IsOpen(false));
    event.OnClickTabButton(static_cast<int>(EventTab::PACKAGE));
    EXPECT_EQ(event.CurrentWindow(), nullptr);
    EXPECT_FALSE(event.EventPage()->IsOpen(false));
    event.OnClickTabButton(static_cast<int>(EventTab::BATTLEPASS));
    // The window is closed on the battle pass tab and opened again, to show that it returns to the
    // event tab and does not remember the last one.
    event.Quit();
    event.Open();
    EXPECT_EQ(event.CurrentTabType(), EventTab::EVENT);
    EXPECT_FALSE(event.BattlePassPage()->IsOpen(false));
}

TEST_F(BattlePassScreensTest, TabsListTheRunningPassesLastFirstAndTheLastIsSelected) {
    // With steps every 100 points, 150 points reach step 1 of the common pass. That unclaimed step
    // is what gives its tab the new mark.
    AddPoints(150);
    const std::vector<int> running = BattlePassManager::Instance().GetProcessPassIds();
    // The manager lists the event pass first; the tabs below are expected in the reverse order,
    // with the common pass in front and selected.
    ASSERT_EQ(running, (std::vector<int>{kEvent, kCommon}));
    UiBattlePassWindow& page = PassPage();
    const auto tabs = page.Tabs();
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0].first, kCommon);
    EXPECT_EQ(tabs[0].second->Caption(), "시즌 1");
    EXPECT_TRUE(tabs[0].second->GetToggle()->IsOn());
    EXPECT_TRUE(tabs[0].second->IsNewMark());
    EXPECT_EQ(tabs[1].first, kEvent);
    EXPECT_EQ(tabs[1].second->Caption(), "모험가의 여정");
    EXPECT_FALSE(tabs[1].second->GetToggle()->IsOn());
    // The event pass marks only its paid track, which is not open.
    EXPECT_FALSE(tabs[1].second->IsNewMark());
    EXPECT_EQ(page.CurrentPassId(), kCommon);
    EXPECT_EQ(page.CurrentView(), page.GroupView());

    // Both passes are two-track here, so the page keeps the same view and loads it with the other
    // pass id; just the toggles and the ids change.
    tabs[1].second->GetButton()->OnClick().Invoke();
    EXPECT_EQ(page.CurrentPassId(), kEvent);
    EXPECT_TRUE(tabs[1].second->GetToggle()->IsOn());
    EXPECT_FALSE(tabs[0].second->GetToggle()->IsOn());
    EXPECT_EQ(page.CurrentView(), page.GroupView());
    EXPECT_EQ(page.GroupView()->PassId(), kEvent);
}

TEST_F(BattlePassScreensTest, APaidOnlyEventPassOpensTheSingleTrackView) {
    // Has to come before the page is given the pass; with the sample's only_paid of 0 the
    // two-track view would be chosen.
    MakeEventPaidOnly();
    UiBattlePassWindow& page = PassPage();
    page.SetBattlePassData(kEvent);
    EXPECT_EQ(page.CurrentView(), page.SingleView());
    EXPECT_TRUE(page.SingleView()->IsOpen(false));
    EXPECT_FALSE(page.GroupView()->IsOpen(false));
    EXPECT_EQ(page.SingleView()->BannerText(), "스테이지를 클리어하고 보상을 받으세요!");
    EXPECT_EQ(page.SingleView()->BannerSprite(), "BattlePass/banner_event_pass");
}

TEST_F(BattlePassScreensTest, TheHeaderAndRowsOfANewPassWith250Points) {
    // 250 points are two full steps and 50 points of the next 100, which gives level 2, "50 / 100
    // " and a bar at 0.5.
    AddPoints(250);
    UiBattlePassGroupWindow& view = Group(kCommon);
    EXPECT_EQ(view.LevelText(), "2");
    EXPECT_EQ(view.ExpText(), "50 / 100 ");
    EXPECT_FLOAT_EQ(view.ExpValue(), 0.5f);
    const auto states = States(view);
    ASSERT_GE(states.size(), 3u);
    // Step 1 can be claimed on the free track. Step 2 is reached as well but stays disabled until
    // step 1 is claimed, and step 3 is not reached. The paid side is locked in all three rows
    // because the pass is not bought.
    EXPECT_EQ(states[0], std::make_pair(RS::NORMAL, RS::LOCK));
    EXPECT_EQ(states[1], std::make_pair(RS::DISABLE, RS::LOCK));
    EXPECT_EQ(states[2], std::make_pair(RS::DISABLE, RS::LOCK));
    using Node = UiBattlePassCountSlot::NODE_TYPE;
    // The node type depends on the position in the whole list: the first step, the last step, and
    // the ones between.
    EXPECT_EQ(view.Rows().front()->Groups().front().CountSlot->NodeType(), Node::FIRST);
    EXPECT_EQ(view.Rows()[1]->Groups().front().CountSlot->NodeType(), Node::CENTER);
    EXPECT_EQ(view.Rows().back()->Groups().back().CountSlot->NodeType(), Node::LAST);
    EXPECT_EQ(view.Rows().front()->Groups().front().FreeRewardSlot->Amount(), "2,000");
    // The path values are read after one frame, so that the view has had its update.
    driver.Frame(0.02);
    // Two reached steps out of the number of rows: with ten rows each path stands at 0.2.
    for (float value : view.PathValues()) EXPECT_FLOAT_EQ(value, 2.f / static_cast<float>(view.Rows().size()));
}

TEST_F(BattlePassScreensTest, PointsAtTheLastGoalShowMaxAndAFullBar) {
    // Far past the last goal there is no next step to measure against, so the text is "MAX" and
    // the bar is full instead of showing a remainder.
    AddPoints(5000);
    UiBattlePassGroupWindow& view = Group(kCommon);
    EXPECT_EQ(view.ExpText(), "MAX");
    EXPECT_FLOAT_EQ(view.ExpValue(), 1.f);
}

TEST_F(BattlePassScreensTest, SingleClaimsGoInOrderWithOneRecordAndOnePopupEach) {
    AddPoints(250);
    UiBattlePassGroupWindow& view = Group(kCommon);
    // Takes away the records made while setting up, so the checks below see those of the claims
    // alone. RecordsOf also empties the list, which is why later checks expect only what is new.
    Records();
    const int64_t gold = Player().gold;
    // Step 2 is reached but step 1 is still unclaimed, so this claim is refused and neither gold
    // nor a record results.
    view.OnClickFreeReceive(2);
    EXPECT_EQ(Player().gold, gold);
    EXPECT_TRUE(RecordsOf(RECORD_TYPE::REWARD_BATTLE_PASS).empty());
    // The paid track is locked until the pass is bought.
    view.OnClickPaidReceive(1);
    EXPECT_TRUE(RecordsOf(RECORD_TYPE::REWARD_BATTLE_PASS).empty());

    // Goes through the slot's own button, to show that it leads to the same claim as the view's
    // method.
    view.Rows().front()->Groups().front().FreeRewardSlot->OnClickButton();
    EXPECT_EQ(Player().gold, gold + 2000);
    EXPECT_EQ(RewardSlotsShown(), 1);
    view.OnClickFreeReceive(2);
    // The total since the start: 2000 from step 1 and 4000 from step 2.
    EXPECT_EQ(Player().gold, gold + 6000);
    // The fields are the pass id, the step and the track, where 0 is free and 1 is paid.
    EXPECT_EQ(RecordsOf(RECORD_TYPE::REWARD_BATTLE_PASS), (Fields{{1u, 1u, 0u}, {1u, 2u, 0u}}));
    EXPECT_EQ(States(view)[1].first, RS::COMPLETE);
    // Step 3 is not reached.
    view.OnClickFreeReceive(3);
    EXPECT_TRUE(RecordsOf(RECORD_TYPE::REWARD_BATTLE_PASS).empty());
}

TEST_F(BattlePassScreensTest, ReceiveAllOnBothTracksMakesOneRecordPerStepAndOneMergedPopup) {
    AddPoints(250);
    // Set before the view opens, so its rows are built with the paid track unlocked.
    SetPaid(kCommon);
    UiBattlePassGroupWindow& view = Group(kCommon);
    Records();
    const int64_t gold = Player().gold;
    const int64_t diamonds = Player().diamond;
    view.OnClickAllReceiveButton();
    // The free track is reported in full before the paid one, with steps rising inside each: two
    // reached steps on two tracks make four records.
    EXPECT_EQ(RecordsOf(RECORD_TYPE::REWARD_BATTLE_PASS), (Fields{{1u, 1u, 0u}, {1u, 2u, 0u}, {1u, 1u, 1u}, {1u, 2u, 1u}}));
    EXPECT_EQ(Player().gold, gold + 6000);
    EXPECT_EQ(Player().diamond, diamonds + 60);
    // Four rewards are merged into two slots, one for gold and one for diamonds.
    EXPECT_EQ(RewardSlotsShown(), 2);
    // The player's data keeps the highest claimed step of each track, not a list of steps; both
    // stand at 2 because 250 points reach step 2.
    EXPECT_EQ(UserManager::Instance().FindBattlePass(kCommon)->free_rewarded_step, 2);
    EXPECT_EQ(UserManager::Instance().FindBattlePass(kCommon)->pay_rewarded_step, 2);
    EXPECT_EQ(States(view)[1], std::make_pair(RS::COMPLETE, RS::COMPLETE));
    // Step 3 is not reached. Its paid side reads DISABLE and not LOCK, since the pass has been
    // bought.
    EXPECT_EQ(States(view)[2], std::make_pair(RS::DISABLE, RS::DISABLE));

    view.OnClickAllReceiveButton();
    EXPECT_EQ(Toast(), UiBattlePassGroupWindow::NOTHING_TEXT);
    EXPECT_TRUE(RecordsOf(RECORD_TYPE::REWARD_BATTLE_PASS).empty());
}

TEST_F(BattlePassScreensTest, AnExpiredPassRefusesEveryClaim) {
    AddPoints(250);
    // The view is opened while the pass still runs and the clock is moved afterwards, so the
    // refusal has to come from a check made at the moment of the claim.
    UiBattlePassGroupWindow& view = Group(kCommon);
    // The common pass's claims end with its last week.
    SetNow(Noon().AddDays(7 * 3 + 1));
    Records();
    view.OnClickFreeReceive(1);
    EXPECT_EQ(Toast(), UiBattlePassGroupWindow::EXPIRED_TEXT);
    view.OnClickAllReceiveButton();
    EXPECT_TRUE(RecordsOf(RECORD_TYPE::REWARD_BATTLE_PASS).empty());
}

TEST_F(BattlePassScreensTest, ClaimingTheLastStepOfEveryPassHidesTheMarksAndClearsTheBadge) {
    AddPoints(150);
    UiBattlePassWindow& page = PassPage();
    // The badge is set by hand, so the test can tell that the claim cleared it.
    NotificationManager::Instance().SetUiNotification(UI_NOTIFICATION_TYPE::EVENT_BATTLEPASS, 1);
    // 150 points reach step 1 alone, so after this claim the common pass has nothing left to offer
    // at the moment and its mark goes out.
    page.GroupView()->OnClickFreeReceive(1);
    for (const auto& [id, tab] : page.Tabs()) EXPECT_FALSE(tab->IsNewMark()) << id;
    const auto* badge = NotificationManager::Instance().GetNotification(UI_NOTIFICATION_TYPE::EVENT_BATTLEPASS);
    // No entry and an entry with count 0 are both accepted as a cleared badge.
    EXPECT_TRUE(badge == nullptr || badge->count == 0);
}

TEST_F(BattlePassScreensTest, TheSingleTrackListsTheStepsAfterTheClaimedOneFirstAndClaimsTheNextStepFromAnyRow) {
    MakeEventPaidOnly();
    SetPaid(kEvent);
    // All six steps get enough progress, so the order of the claims is decided by the claimed step
    // and not by what has been reached.
    for (int step = 1; step <= 6; ++step) SetEventProgress(step, 100);
    UiBattlePassWindow& page = PassPage();
    page.SetBattlePassData(kEvent);
    UiBattlePassBannerWindow& single = *page.SingleView();
    std::vector<int> order;
    for (const auto& [step, row] : single.Rows()) order.push_back(step);
    // Nothing is claimed yet, so the steps stand in their natural order.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    Records();
    // The last row's button claims step 1.
    single.Rows().back().second->GetButton()->OnClick().Invoke();
    // Each press takes the step after the last claimed one. With the row's button before, the
    // three presses claim steps 1, 2 and 3, one record each on track 1.
    single.OnClickReceiveButton();
    single.OnClickReceiveButton();
    EXPECT_EQ(RecordsOf(RECORD_TYPE::REWARD_BATTLE_PASS), (Fields{{101u, 1u, 1u}, {101u, 2u, 1u}, {101u, 3u, 1u}}));
    order.clear();
    std::vector<Single> states;
    for (const auto& [step, row] : single.Rows()) {
        order.push_back(step);
        states.push_back(row->CurrentSlotState());
    }
    // With step 3 claimed last, the steps after it come first, then step 3 itself, then the
    // earlier ones.
    EXPECT_EQ(order, (std::vector<int>{4, 5, 6, 3, 1, 2}));
    // Steps 5 and 6 have full progress too, yet just step 4 is NORMAL, because it is the next one
    // in line.
    EXPECT_EQ(states, (std::vector<Single>{Single::NORMAL, Single::NONE, Single::NONE, Single::REWARDED, Single::REWARDED,
                                            Single::REWARDED}));
    // Step 4 needs 5 and has 100; the progress is shown as it is and not cut down to the target.
    EXPECT_EQ(single.Rows().front().second->TargetText(), "100 / 5");
}

TEST_F(BattlePassScreensTest, SingleTrackReceiveAllReportsEveryStepAndThenHasNothingLeft) {
    MakeEventPaidOnly();
    SetPaid(kEvent);
    // Half of the six steps are reached, so receive-all must stop after step 3.
    for (int step = 1; step <= 3; ++step) SetEventProgress(step, 100);
    UiBattlePassWindow& page = PassPage();
    page.SetBattlePassData(kEvent);
    Records();
    page.SingleView()->OnClickAllReceiveButton();
    // Free and paid tracks both move, each step reported on its own so the server pays each.
    EXPECT_EQ(RecordsOf(RECORD_TYPE::REWARD_BATTLE_PASS),
              (Fields{{101u, 1u, 0u}, {101u, 2u, 0u}, {101u, 3u, 0u}, {101u, 1u, 1u}, {101u, 2u, 1u}, {101u, 3u, 1u}}));
    // A second press finds both tracks claimed up to the reached step and answers with the toast.
    page.SingleView()->OnClickAllReceiveButton();
    EXPECT_EQ(Toast(), UiBattlePassGroupWindow::NOTHING_TEXT);
}

TEST_F(BattlePassScreensTest, RotatingTheScreenRebuildsTheRowsInTheListOfTheNewLayout) {
    using O = UiBattlePassGroupWindow::ScreenOrientation;
    // The size is set before the view opens, so the rows are first built in the portrait list.
    engine::ScreenSize::Set(1080, 1920);
    driver.Frame(0.02);
    UiBattlePassGroupWindow& view = Group(kCommon);
    // Reads the first row anew at each call. Rotation rebuilds the rows, so a reference taken
    // before it must not be used after it.
    const auto parentOf = [&] { return view.Rows().front()->Owner().Parent(); };
    EXPECT_EQ(parentOf(), &view.List(O::Portarit)->Content()->Owner());
    EXPECT_EQ(view.Rows().front()->State(), UiBattlePassGroupSlot::SLOT_STATE::PORTRAIT);
    engine::ScreenSize::Set(1920, 1080);
    // The new size takes effect during the frame updates, so a few frames pass before the rows are
    // looked at.
    for (int i = 0; i < 3; ++i) driver.Frame(0.02);
    EXPECT_EQ(parentOf(), &view.List(O::LandScape)->Content()->Owner());
    EXPECT_EQ(view.Rows().front()->State(), UiBattlePassGroupSlot::SLOT_STATE::LANDSCAPE);
    // Still ten rows after the rebuild: the old ones are replaced, not added to.
    EXPECT_EQ(view.Rows().size(), 10u);
}

// Tests the ordering rule by itself, without a scene, which is why it uses no fixture.
TEST(SingleTrackOrder, StepsAfterTheClaimedOneThenItThenTheEarlierOnes) {
    // Each case is the step count, the claimed step and the expected order. For 5 and 3 the steps
    // 4 and 5 lead, then 3, then 1 and 2. A claimed step of 0 or -1 keeps the natural order. For 5
    // and 5 nothing follows the claimed step, so 5 itself leads. No steps give an empty list.
    const std::vector<std::tuple<int, int, std::vector<int>>> cases{
        {5, 3, {4, 5, 3, 1, 2}}, {5, 0, {1, 2, 3, 4, 5}}, {5, -1, {1, 2, 3, 4, 5}}, {5, 5, {5, 1, 2, 3, 4}},
        {1, 1, {1}},             {0, 0, {}}};
    for (const auto& [count, claimed, order] : cases)
        EXPECT_EQ(BattlePassClaim::SingleTrackOrder(count, claimed), order) << count << " " << claimed;
}

} // namespace
