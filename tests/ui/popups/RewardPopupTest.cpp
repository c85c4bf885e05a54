// The reward popups: merging equal rewards, pooled slots that accumulate until the popup quits, and the stage
// titles.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "screens/notices/UiEconomyNotices.h"
#include "screens/notices/UiSocialNotices.h"
#include "tests/support/SharedUiTestSupport.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
#include "ui/widgets/UiItemSlot.h"

using namespace ui_test;

namespace {

// ---- merging ----

struct MergeCase {
    // Becomes the last part of the generated test's name, so it must be unique within the suite
    // and free of spaces.
    const char* name;
    std::vector<Reward> rewards;
    // Handed to SortRewards as its second argument: true merges equal pairs, false leaves the list
    // as it came.
    bool isSort;
    // Compared as a whole vector, so the order and the number of entries count as much as the
    // amounts.
    std::vector<Reward> merged;
};

// Goes through Reward::FromRecord and not through the normalising constructor, so a case can hand
// over a currency with index 7 or an item with amount 0 and leave the tidying to the code being
// tested.
Reward Raw(REWARD_TYPE type, int32_t index, int32_t amount) { return Reward::FromRecord(type, index, amount); }

class MergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeTest, EqualPairsMergeInFirstAppearanceOrder) {
    EXPECT_EQ(UiLobbyRewardPopupWindow::SortRewards(GetParam().rewards, GetParam().isSort), GetParam().merged);
}

// In the first case gold gives 100 + 50 = 150 and item 101 gives 2 + 1 = 3, because its second
// entry of 0 counts as one. In DifferentIndexesStayApart item 101 sums to 1 + 4 = 5 and keeps its
// place before item 111, since a merged entry stays where its type and index first appeared.
INSTANTIATE_TEST_SUITE_P(
    Rewards, MergeTest,
    ::testing::Values(
        MergeCase{"GoldAndItemsMergeAZeroCountsOne",
                  {Raw(REWARD_TYPE::GOLD, 0, 100), Raw(REWARD_TYPE::ITEM, 101, 2), Raw(REWARD_TYPE::GOLD, 0, 50),
                   Raw(REWARD_TYPE::ITEM, 101, 0)},
                  true,
                  {Raw(REWARD_TYPE::GOLD, 0, 150), Raw(REWARD_TYPE::ITEM, 101, 3)}},
        MergeCase{"UnsortedKeepsDuplicatesInOrder",
                  {Raw(REWARD_TYPE::GOLD, 0, 100), Raw(REWARD_TYPE::GOLD, 0, 50)},
                  false,
                  {Raw(REWARD_TYPE::GOLD, 0, 100), Raw(REWARD_TYPE::GOLD, 0, 50)}},
        // Kept as the game has it: the normalising constructor drops the first one's amount, so two equal
        // pieces of equipment show as one slot of 1.
        MergeCase{"TwoEqualEquipmentsMakeOneOfOne",
                  {Raw(REWARD_TYPE::EQUIPMENT, 101001, 0), Raw(REWARD_TYPE::EQUIPMENT, 101001, 0)},
                  true,
                  {Raw(REWARD_TYPE::EQUIPMENT, 101001, 1)}},
        MergeCase{"DifferentIndexesStayApart",
                  {Raw(REWARD_TYPE::ITEM, 101, 1), Raw(REWARD_TYPE::ITEM, 111, 1), Raw(REWARD_TYPE::ITEM, 101, 4)},
                  true,
                  {Raw(REWARD_TYPE::ITEM, 101, 5), Raw(REWARD_TYPE::ITEM, 111, 1)}},
        MergeCase{"CurrenciesLoseTheirIndex", {Raw(REWARD_TYPE::DIAMOND, 7, 3)}, true, {Raw(REWARD_TYPE::DIAMOND, 0, 3)}},
        MergeCase{"NothingGivesNothing", {}, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Gives each test a freshly loaded main scene, from which the popups are fetched through root.
class RewardPopupTest : public SharedUiTest {
protected:
    // The base fixture is set up first because LoadMainScene is inherited from it and relies on
    // what it prepares.
    void SetUp() override {
        SharedUiTest::SetUp();
        root = &LoadMainScene();
    }
    /// The counts the popup's slots show ("" for a hidden count), in slot order.
    static std::vector<std::string> Counts(const UiLobbyRewardPopupWindow& popup) {
        std::vector<std::string> out;
        // The label's own active flag decides, so text left behind in a hidden label is reported
        // as "" and not as a visible count.
        for (const auto& slot : popup.ItemSlots())
            out.push_back(slot->CountLabel()->Owner().ActiveSelf() ? slot->CountLabel()->Text() : "");
        return out;
    }
    // Points into the scene that SetUp loaded; the fixture does not own it, and it is null before
    // SetUp has run.
    MainUiController* root = nullptr;
};

TEST_F(RewardPopupTest, SlotsAccumulateUntilThePopupQuitsAndThenGoBackToThePool) {
    UiRewardPopupWindow* popup = root->UiRewardPopupWindow();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Owner().Parent(), &root->PopupFixedSizeCanvas()->Owner());
    const std::vector<Reward> first{Raw(REWARD_TYPE::GOLD, 0, 1500), Raw(REWARD_TYPE::ITEM, 101, 2),
                                    Raw(REWARD_TYPE::GOLD, 0, 500)};
    // Merged on the way in: the two gold entries become one slot of 1500 + 500 = 2000, followed by
    // the item's slot.
    popup->SetItemRewards(&first, true);
    // A null list must be accepted and add no slot, which the count of three below confirms.
    popup->SetItemRewards(nullptr, true);
    popup->SetItemReward(Raw(REWARD_TYPE::EQUIPMENT, 103001, 0));
    // This only queues the popup; the frame that follows is what opens it.
    popup->AddOpenEvent();
    driver.Frame();
    EXPECT_TRUE(popup->IsOpen(false)) << "the queue was empty, so it opens at once";
    // The slots of the separate calls stand side by side in call order. The equipment came with
    // amount 0 and shows no count, hence the empty string at the end.
    EXPECT_EQ(Counts(*popup), (std::vector<std::string>{"2000", "2", ""}));
    ASSERT_EQ(popup->ItemSlots().size(), 3u);
    // The raw pointer is kept past the quit on purpose. It stays usable because the slot is
    // returned to the pool and not destroyed.
    UiItemSlot* firstSlot = popup->ItemSlots()[0].Get();
    EXPECT_EQ(firstSlot->IconImage()->Sprite(), "CommonIcon/quorel");
    EXPECT_EQ(popup->ItemSlots()[2]->SlotImage()->Sprite(), "ItemGradeBg/grade_3");

    // Pressing the button takes the same way out as a player does, so the checks below also cover
    // the button's link to quitting.
    popup->Owner().Find("contentSizeFilter/rootLayoutgroup/buttonOk")->GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(popup->IsOpen(false));
    EXPECT_TRUE(popup->ItemSlots().empty());
    EXPECT_FALSE(firstSlot->Owner().ActiveSelf()) << "back in the pool";
    EXPECT_EQ(firstSlot->CachedReward().RewardType, REWARD_TYPE::NONE) << "cleared on the way back";
    // Closing must also leave the event queue empty, or a finished popup would hold up the ones
    // queued after it.
    EXPECT_TRUE(Registry().IsEmptyEventWindow());

    // The next showing reuses the pooled slot.
    popup->SetItemReward(Raw(REWARD_TYPE::DIAMOND, 0, 7));
    // The same address shows that the slot came out of the pool; an equal but newly built slot
    // would fail here.
    EXPECT_EQ(popup->ItemSlots()[0].Get(), firstSlot);
}

// Merged, these would be one slot of 1000. Left apart they are 999 and 1, and the count of 1 is
// hidden, so the second reads "".
TEST_F(RewardPopupTest, WithoutSortingEqualRewardsKeepSlotsOfTheirOwn) {
    UiRewardPopupWindow* popup = root->UiRewardPopupWindow();
    const std::vector<Reward> many{Raw(REWARD_TYPE::GOLD, 0, 999), Raw(REWARD_TYPE::GOLD, 0, 1)};
    popup->SetItemRewards(&many, false);
    EXPECT_EQ(Counts(*popup), (std::vector<std::string>{"999", ""}));
}

TEST_F(RewardPopupTest, ThePopupGrowsWithItsSlotsUpToTheScreensHeight) {
    UiRewardPopupWindow* popup = root->UiRewardPopupWindow();
    const auto* box = popup->Owner().Find("contentSizeFilter")->GetComponent<engine::RectTransform>();
    // Fills, opens, measures and quits once for each slot count. The quit matters: slots
    // accumulate until then, so without it the call for eight would measure twelve.
    const auto heightFor = [&](int slots) {
        const std::vector<Reward> rewards(static_cast<size_t>(slots), Raw(REWARD_TYPE::GOLD, 0, 10));
        popup->SetItemRewards(&rewards, false);
        popup->Open();
        // The toolkit lays the popup out at the end of the frame.
        driver.Frame();
        // Read before Quit, while the slots being measured are still in the popup.
        const float height = box->GetRect().height;
        popup->Quit();
        return height;
    };
    // Four slots fill one row and eight fill two, so the difference is one row plus one gap: 160 +
    // 20 = 180.
    const float oneRow = heightFor(4), twoRows = heightFor(8);
    // A row of slots is 160 high with 20 between rows.
    EXPECT_FLOAT_EQ(twoRows - oneRow, 180);
    // Two rows must stay below the maximum; otherwise the difference above would have been
    // measured on a clamped height.
    EXPECT_LT(twoRows, 1600);
    // Forty slots make ten rows, more than a screen: the popup stops at its maximum.
    EXPECT_FLOAT_EQ(heightFor(40), 1600);
    EXPECT_LE(box->GetRect().width, 1000);
}

// With merging, 5 + 5 gives one slot of 10; without it, the same list gives two slots of 5.
TEST_F(RewardPopupTest, EconomyRepliesQueueTheRewardPopupMergedOrAsTheyCame) {
    UiEconomyNotices notices;
    const std::vector<Reward> rewards{Raw(REWARD_TYPE::ITEM, 201, 5), Raw(REWARD_TYPE::ITEM, 201, 5)};
    notices.ShowRewardPopup(rewards, true);
    driver.Frame();
    UiRewardPopupWindow* popup = root->UiRewardPopupWindow();
    EXPECT_TRUE(popup->IsOpen(false));
    EXPECT_EQ(Counts(*popup), std::vector<std::string>{"10"});
    // Empties the slots, so the second call does not add to the merged one.
    popup->Quit();
    notices.ShowRewardPopup(rewards, false);
    // No frame is needed before this check: the slots are filled during the call itself, and only
    // the opening waits for the queue.
    EXPECT_EQ(Counts(*popup), (std::vector<std::string>{"5", "5"}));
}

// The arena result opens its popup during the call, while ShowRewardPopup goes through the queue
// and needs a frame. The greeting's rewards merge to 2 + 3 = 5.
TEST_F(RewardPopupTest, AnArenaResultOpensTheClearOrFailPopupAtOnceAndAGreetingQueuesItsRewards) {
    // The battle is set before the result is reported because the stage title follows it; an arena
    // battle gives an empty title.
    UserManager::Instance().BattleInfo = {BATTLE_TYPE::ARENA, 1};
    UiSocialNotices notices;
    UiLobbyStageClearRewardPopupWindow* clear = root->UiLobbyStageClearRewardPopupWindow();
    UiLobbyStageFailPopupWindow* fail = root->UiLobbyStageFailPopupWindow();
    notices.OpenArenaBattleResult(true);
    EXPECT_TRUE(clear->IsOpen(false)) << "no frame passes: opened, not queued";
    EXPECT_TRUE(clear->ItemSlots().empty());
    EXPECT_EQ(clear->Owner().Find("contentSizeFilter/rootLayoutgroup/textStageName")->GetComponent<engine::Label>()->Text(), "");
    EXPECT_FALSE(fail->IsOpen(false));
    // Closed before the failing result is reported, so that the next checks can tell which of the
    // two popups that call opened.
    clear->Quit();
    notices.OpenArenaBattleResult(false);
    EXPECT_TRUE(fail->IsOpen(false));
    EXPECT_FALSE(clear->IsOpen(false));
    fail->Quit();

    const std::vector<Reward> greeted{Raw(REWARD_TYPE::ITEM, 201, 2), Raw(REWARD_TYPE::ITEM, 201, 3)};
    notices.ShowRewardPopup(greeted, true);
    driver.Frame();
    UiRewardPopupWindow* popup = root->UiRewardPopupWindow();
    EXPECT_TRUE(popup->IsOpen(false));
    EXPECT_EQ(Counts(*popup), std::vector<std::string>{"5"});
}

struct TitleCase {
    const char* name;
    BATTLE_TYPE type;
    // Together with the type this selects the battle whose name is expected, as in STAGE with 1
    // giving "1-1 평원".
    int32_t tableId;
    const char* title;
};

// The parameter comes through WithParamInterface because RewardPopupTest is already a gtest Test;
// TestWithParam would bring in a second Test base.
class StageTitleTest : public RewardPopupTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(StageTitleTest, TheBattlesName) {
    // Has to come before the popups are filled, since both take their title from the current
    // battle and not from an argument.
    UserManager::Instance().BattleInfo = {GetParam().type, GetParam().tableId};
    UiLobbyStageClearRewardPopupWindow* clear = root->UiLobbyStageClearRewardPopupWindow();
    ASSERT_NE(clear, nullptr);
    const std::vector<Reward> rewards{Raw(REWARD_TYPE::GOLD, 0, 600), Raw(REWARD_TYPE::EXP, 0, 250)};
    clear->SetStageClearInfo(&rewards);
    EXPECT_EQ(clear->Owner().Find("contentSizeFilter/rootLayoutgroup/textStageName")->GetComponent<engine::Label>()->Text(),
              GetParam().title);
    // Gold and experience are different types, so each keeps a slot of its own.
    EXPECT_EQ(clear->ItemSlots().size(), 2u);
    UiLobbyStageFailPopupWindow* fail = root->UiLobbyStageFailPopupWindow();
    ASSERT_NE(fail, nullptr);
    fail->SetStageFail();
    // The fail popup keeps its title under another path than the clear popup, but the text must be
    // the same for the same battle.
    EXPECT_EQ(fail->Owner().Find("panel/content/textStageName")->GetComponent<engine::Label>()->Text(), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Battles, StageTitleTest,
                         ::testing::Values(TitleCase{"Stage", BATTLE_TYPE::STAGE, 1, "1-1 평원"},
                                           TitleCase{"Tower", BATTLE_TYPE::INFINITE_TOWER, 1, "1층"},
                                           TitleCase{"ArenaHasNoTitle", BATTLE_TYPE::ARENA, 1, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
