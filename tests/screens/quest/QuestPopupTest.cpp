// The quest popup and its main page: the tab it opens on, the row order, claims and their records, removal of a
// finished group, and the shortcut of each quest kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tables/QuestTables.h"
#include "data/tables/TableManager.h"
#include "engine/ui/Selectable.h"
#include "player/quest/QuestManager.h"
#include "player/quest/QuestUtil.h"
#include "screens/quest/UiLobbyQuestPopupWindow.h"
#include "screens/quest/UiQuestMainWindow.h"
#include "screens/quest/UiQuestSlot.h"
#include "tests/support/QuestScreenFixture.h"
#include "ui/framework/MainUiController.h"

namespace {

using Tab = UiLobbyQuestPopupWindow::TAB_TYPE;
using State = UiQuestSlot::SLOT_STATE;

// The tests act on the quest popup as a player would and compare what the page shows with what
// QuestManager, the player and the records hold. Progress is written to QuestManager, not to the
// page, so a page that is already open shows it only after a refresh or a claim. MainPage brings
// the popup to its main tab, and ReachGroup completes the goal of whichever quest a group is on. A
// claim then moves the group to its next quest, or drops its row after the last one.
class QuestPopupTest : public quest_test::QuestScreenTest {
protected:
    UiLobbyQuestPopupWindow& Popup() {
        UiLobbyQuestPopupWindow* popup = Root().UiLobbyQuestPopupWindow();
        // EXPECT is used because GoogleTest's ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    UiQuestMainWindow& MainPage() {
        UiLobbyQuestPopupWindow& popup = Popup();
        // Open comes before the tab click because opening selects the daily tab; in the other
        // order the main page would not stay selected. An already open popup is only switched.
        if (!popup.IsOpen(false)) popup.Open();
        popup.OnClickMenuTab(static_cast<int>(Tab::MAIN));
        return *dynamic_cast<UiQuestMainWindow*>(popup.CurrentWindow());
    }
    /// The sample's first group asks for stage 3 to be cleared.
    static void ReachGroup(int group) {
        QuestManager& quests = QuestManager::Instance();
        // The sequence is read at each call, so calling this again after a claim completes the
        // group's next quest and not the one already claimed.
        const int sequence = quests.GetMainQuestSequence(group);
        const auto& row = TableManager::Instance().MainQuestTableData()->FindData(group, sequence);
        quests.UpdateMainQuestProgress(group, sequence, row.target_value);
    }
};

TEST_F(QuestPopupTest, TheQuickSlotOpensThePopupOnTheDailyTabWhateverTabWasShownLast) {
    UiLobbyQuestPopupWindow& popup = Popup();
    ASSERT_NE(Root().WindowByKey("UiLobbyQuestPopupWindow"), nullptr);
    Root().WindowByKey("UiLobbyQuestPopupWindow")->Open();
    EXPECT_TRUE(popup.IsOpen(false));
    EXPECT_EQ(popup.CurrentTabType(), Tab::DAILY);
    popup.OnClickMenuTab(static_cast<int>(Tab::WEEKLY));
    // The page is kept past Quit to show two things: closing the popup closes its page too, and
    // reopening does not bring the weekly page back.
    UiBaseWindow* weekly = popup.CurrentWindow();
    EXPECT_EQ(weekly, popup.Page(Tab::WEEKLY));
    popup.Quit();
    EXPECT_FALSE(weekly->IsOpen(false));
    popup.Open();
    EXPECT_EQ(popup.CurrentTabType(), Tab::DAILY);
    EXPECT_TRUE(popup.Page(Tab::DAILY)->IsOpen(false));
    EXPECT_FALSE(weekly->IsOpen(false));
}

// The third group is reached before the second, so an order based on when goals were met would
// fail. With groups 0, 1, 2, 3 in the table, the expected list is 1, 2, 0, 3: reached ones first,
// each part in table order.
TEST_F(QuestPopupTest, ReachedGroupsAreListedFirstAndEachKindKeepsTheTableOrder) {
    const auto& groups = QuestManager::Instance().MainQuestGroups();
    ASSERT_GE(groups.size(), 3u);
    ReachGroup(groups[2].GroupId);
    ReachGroup(groups[1].GroupId);
    std::vector<int> order;
    std::vector<State> states;
    for (const auto& [group, row] : MainPage().Rows()) {
        order.push_back(group);
        states.push_back(row->State());
    }
    std::vector<int> expected{groups[1].GroupId, groups[2].GroupId, groups[0].GroupId};
    for (size_t i = 3; i < groups.size(); ++i) expected.push_back(groups[i].GroupId);
    EXPECT_EQ(order, expected);
    EXPECT_EQ(states[0], State::COMPLETE);
    EXPECT_EQ(states[1], State::COMPLETE);
    EXPECT_EQ(states[2], State::NORMAL);
}

TEST_F(QuestPopupTest, AClaimBelowTheGoalGrantsNothingAndAReachedClaimAdvancesTheGroupWithOneRecord) {
    const int group = QuestManager::Instance().MainQuestGroups().front().GroupId;
    UiQuestMainWindow& page = MainPage();
    Records();
    const int64_t diamonds = Player().diamond;
    page.OnClickCompleteQuest(group);
    EXPECT_EQ(QuestManager::Instance().GetMainQuestSequence(group), 1);
    EXPECT_EQ(Player().diamond, diamonds);
    EXPECT_TRUE(RecordsOf(RECORD_TYPE::REWARD_MAIN_QUEST).empty());

    ReachGroup(group);
    // The goal was met behind the page's back, so the list is refreshed before the row is expected
    // to show COMPLETE.
    page.RefreshQuestList();
    UiQuestSlot* row = nullptr;
    for (const auto& [id, shown] : page.Rows())
        if (id == group) row = shown;
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->State(), State::COMPLETE);
    ASSERT_NE(row->GetCompleteButton(), nullptr);
    // This claim goes through the button's own click event, which also proves that the button is
    // wired to the page; the earlier one called the page directly.
    row->GetCompleteButton()->OnClick().Invoke();
    EXPECT_EQ(QuestManager::Instance().GetMainQuestSequence(group), 2);
    EXPECT_EQ(Player().diamond, diamonds + 10);
    // The comparison is with the whole list, so a second record for the same claim would fail as
    // well as a wrong one.
    EXPECT_EQ(RecordsOf(RECORD_TYPE::REWARD_MAIN_QUEST), (std::vector<std::vector<uint32_t>>{{1u, 1u}}));
    // The row now shows the group's next quest.
    const auto& next = TableManager::Instance().MainQuestTableData()->FindData(group, 2);
    // The slot found before the claim is read again here, so the page must keep the same slot for
    // the group and only change its contents.
    EXPECT_EQ(row->Title(), QuestUtil::GetQuestTypeText(next.type, next.target_value, next.param_1, next.param_2).value());
}

TEST_F(QuestPopupTest, ClaimingTheLastQuestOfAGroupRemovesItsRowAtTheRefresh) {
    QuestManager& quests = QuestManager::Instance();
    const auto& group = quests.MainQuestGroups().front();
    UiQuestMainWindow& page = MainPage();
    const size_t rows = page.Rows().size();
    // One claim advances the group by one quest, so a group of n quests needs n rounds of reaching
    // and claiming. The row count was taken before the loop and must drop by exactly one, not once
    // per claim.
    for (size_t i = 0; i < group.Rows.size(); ++i) {
        ReachGroup(group.GroupId);
        page.OnClickCompleteQuest(group.GroupId);
    }
    EXPECT_EQ(page.Rows().size(), rows - 1);
    for (const auto& [id, row] : page.Rows()) EXPECT_NE(id, group.GroupId);
}

// No fixture is needed because the mapping is a static function that depends only on the quest
// kind. An empty result means there is no tab to open, as for NONE and MAX.
TEST(QuestShortcut, EachQuestKindOpensItsLobbyTab) {
    using T = UiLobbyTabType;
    const std::vector<std::pair<QUEST_TYPE, std::optional<T>>> cases{
        {QUEST_TYPE::IDLE_GOLD, T::STAGE},          {QUEST_TYPE::STAGE_CLEAR, T::STAGE},
        {QUEST_TYPE::FRIEND_GREET_TRY, T::STAGE},   {QUEST_TYPE::BIND_ACCOUNT, T::STAGE},
        {QUEST_TYPE::ARENA_TRY, T::EXPLORE},        {QUEST_TYPE::SKILL_ENHANCE_LEVEL, T::CHARACTER},
        {QUEST_TYPE::GUILD_RAID_TRY, T::TOWN},      {QUEST_TYPE::GACHA_TRY, T::TOWN},
        {QUEST_TYPE::MASTERY_ENHANCE_LEVEL, T::TOWN}, {QUEST_TYPE::NONE, std::nullopt},
        {QUEST_TYPE::MAX, std::nullopt}};
    for (const auto& [type, tab] : cases) EXPECT_EQ(UiQuestMainWindow::ShortcutTab(type), tab) << static_cast<int>(type);
}

TEST_F(QuestPopupTest, TheShortcutClosesThePopupAndAMissingRowKeepsItOpen) {
    UiQuestMainWindow& page = MainPage();
    // Group 999 must not exist in the table. The missing row is tried first because the valid
    // shortcut closes the popup, after which staying open could no longer be checked.
    page.OnClickQuickButton(999, 1);
    EXPECT_TRUE(Popup().IsOpen(false));
    page.OnClickQuickButton(QuestManager::Instance().MainQuestGroups().front().GroupId, 1);
    EXPECT_FALSE(Popup().IsOpen(false));
}

TEST_F(QuestPopupTest, TheRowBarIsEmptyForNoProgressOrAGoalOfZeroAndFullPastTheGoal) {
    engine::SceneObject* built = Build("UiQuestSlot");
    ASSERT_NE(built, nullptr);
    UiQuestSlot* row = built->GetComponent<UiQuestSlot>();
    ASSERT_NE(row, nullptr);
    // Each case is goal, progress, expected bar. A goal of 0 with progress 5 must give 0 and not a
    // division by zero, 5 of 10 gives 0.5, and 20 of 10 is held at 1.
    const std::vector<std::tuple<int, int, float>> cases{{0, 0, 0.f}, {0, 5, 0.f}, {10, 0, 0.f}, {10, 5, 0.5f}, {10, 20, 1.f}};
    for (const auto& [goal, progress, bar] : cases) {
        row->SetPrgoress(goal, progress);
        EXPECT_FLOAT_EQ(row->Progress(), bar) << goal << " " << progress;
    }
}

} // namespace
