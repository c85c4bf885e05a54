// The tower window: the floor list in reverse table order, the row marks against the current floor, the jump to
// the current floor (clamped into the list), the floor's name and rewards, and the try.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "player/UserManager.h"
#include "screens/tower/UiInfinityTowerWindow.h"
#include "tests/support/SharedUiTestSupport.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiSimpleMessagePopupWindow.h"
#include "player/quest/QuestManager.h"

using namespace ui_test;

namespace {

// The tests set the player's tower step, open the window from the main scene, and compare the
// list, row states, jump index, name and rewards with the table. The current floor is the step
// plus one, and since the list reverses the table, floor f stands at data index floors - f. A step
// has to be set before Open for the window to show it, and tests that look at the visible rows let
// 2.5 seconds run first so the jump can finish. The floor count is read from the table rather than
// fixed, so expected values are worked out from it.
class TowerWindowTest : public SharedUiTest {
protected:
    void SetUp() override {
        SharedUiTest::SetUp();
        QuestManager::CreateInstance();
        root = &LoadMainScene();
        tower = root->UiInfinityTowerWindow();
        ASSERT_NE(tower, nullptr);
        floors = static_cast<int>(TableManager::Instance().InfiniteTowerTableData()->Infos.size());
        ASSERT_GE(floors, 4) << "the sample tower has a few floors";
    }
    // Gives an empty string both when no popup exists and when it is closed, so a matching text
    // also proves that the popup is open, and an empty one that nothing was said.
    std::string Toast() {
        auto* toast = UiSimpleMessagePopupWindow::Instance();
        return toast && toast->IsOpen(false) ? engine::FindNamedDescendant(toast->Owner(), "textMessage")
                                                   ->GetComponent<engine::Label>()
                                                   ->Text()
                                             : "";
    }
    /// The floor ids of the list's entries, in display order.
    std::vector<int> EntryFloors() {
        std::vector<int> ids;
        for (UiBaseCellData* data : tower->Controller()->DataList())
            ids.push_back(static_cast<UiInfinityTowerCellData*>(data)->TowerData->idx);
        return ids;
    }
    /// Every visible row's state, checked against its floor id.
    void ExpectRowStates(int current) {
        auto views = tower->Controller()->ScrollRectEx()->ActiveCellViews();
        // Without this an empty list would skip the loop and pass with no row checked.
        ASSERT_FALSE(views.empty());
        for (engine::RecyclingCellView* view : views) {
            auto* row = static_cast<UiInfinityTowerCellView*>(view);
            // A row view is matched through the data index it currently holds, not through its
            // place among the views, because recycled views can serve any entry.
            const int idx = EntryFloors()[static_cast<size_t>(view->dataIndex)];
            using S = UiInfinityTowerCellView::STATE_TYPE;
            // With current floor 3, floor 2 must be LOWER, floor 3 CURRENT and floor 4 HIGH.
            const S want = idx == current ? S::CURRENT : idx < current ? S::LOWER : S::HIGH;
            EXPECT_EQ(row->State(), want) << "floor " << idx;
            EXPECT_EQ(row->FloorText()->Text(), std::to_string(idx) + " 층");
        }
    }
    MainUiController* root = nullptr;
    UiInfinityTowerWindow* tower = nullptr;
    int floors = 0;
};

TEST_F(TowerWindowTest, TheListShowsTheLastTableRowFirst) {
    tower->Open();
    const std::vector<int> ids = EntryFloors();
    ASSERT_EQ(static_cast<int>(ids.size()), floors);
    EXPECT_EQ(ids.front(), floors);
    EXPECT_EQ(ids.back(), 1);
    EXPECT_TRUE(tower->BattlePointText()->Text().empty());
}

// The cases are built before the table is loaded, so values that depend on the floor count are
// written as markers and resolved in the test. A step below 0 stands for floors - 1, which makes
// the top floor the current one.
struct FloorCase {
    const char* name;
    int step;       // infinite_tower_step; the current floor is step + 1
    int shownFloor; // whose name and rewards the window shows (0: the top floor but one)
    int jumpIndex;  // below 0: counted from the row count (-1 the last data index)
};

class TowerFloorTest : public TowerWindowTest, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(TowerFloorTest, TheCurrentFloorIsMarkedNamedAndScrolledTo) {
    const FloorCase& c = GetParam();
    Player().infinite_tower_step = c.step >= 0 ? c.step : floors - 1;
    tower->Open();
    driver.RunFor(2.5f);
    const int current = UserManager::Instance().GetCurrentInfiniteTowerIndex();
    const int shown = c.shownFloor > 0 ? c.shownFloor : floors - 1;
    // The jump goes one row past the shown floor's own index, clamped to the last row. With 10
    // floors, floor 5 is at index 5 and the jump is 10 - 4 = 6. Floor 1 is at index 9, where one
    // more would leave the list, so it stays 9. On the top floor the window shows floor 9, at
    // index 1, and jumps to 2.
    const int jump = c.jumpIndex >= 0 ? c.jumpIndex : floors + c.jumpIndex;
    EXPECT_EQ(tower->LastJumpIndex(), jump);
    EXPECT_EQ(tower->FloorText()->Text(), TableUtil::FindInfinityTowerData(shown)->name);
    EXPECT_EQ(tower->RewardSlots().size(), TableUtil::FindInfinityTowerData(shown)->reward_list.size());
    EXPECT_NE(tower->Controller()->ScrollRectEx()->GetCellViewAtDataIndex(jump), nullptr) << "the jump target shows";
    ExpectRowStates(current);
}

INSTANTIATE_TEST_SUITE_P(
    Floors, TowerFloorTest,
    ::testing::Values(FloorCase{"NewPlayerSeesTheFirstRowNotPastTheEnd", 0, 1, -1},
                      FloorCase{"AMiddleFloor", 4, 5, -4},
                      FloorCase{"TopFloorShowsTheOneBelowAndCentresIndexTwo", -1, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The same window is quit and opened again with a higher step, so the second Open must refresh the
// marks and the name instead of keeping those of the first. Floor 3 turns from CURRENT to LOWER,
// and the mark moves to floor 4, one data index lower.
TEST_F(TowerWindowTest, AWonBattleMovesTheCurrentMarkOneRowUp) {
    Player().infinite_tower_step = 2;
    tower->Open();
    driver.RunFor(2.5f);
    ExpectRowStates(3);
    tower->Quit();
    Player().infinite_tower_step = 3;
    tower->Open();
    driver.RunFor(2.5f);
    ExpectRowStates(4);
    EXPECT_EQ(tower->FloorText()->Text(), TableUtil::FindInfinityTowerData(4)->name);
}

TEST_F(TowerWindowTest, TheTopFloorRefusesTheTryAndChangesNothing) {
    Player().infinite_tower_step = floors - 1;
    // A different battle is stored first, so that a refused try which still wrote its tower battle
    // would be noticed.
    UserManager::Instance().SetBattleInfo(BATTLE_TYPE::STAGE, 7);
    tower->Open();
    tower->OnClickTryInfinity();
    EXPECT_EQ(Toast(), "최상층에서는 더 이상 진행 할 수 없습니다.");
    EXPECT_EQ(UserManager::Instance().BattleInfo.BattleType, BATTLE_TYPE::STAGE);
    EXPECT_TRUE(tower->IsOpen(false));
}

TEST_F(TowerWindowTest, ATrySetsUpTheCurrentFloorsBattleAndQuits) {
    Player().infinite_tower_step = 2;
    tower->Open();
    tower->OnClickTryInfinity();
    EXPECT_EQ(UserManager::Instance().BattleInfo.BattleType, BATTLE_TYPE::INFINITE_TOWER);
    // Step 2 means floor 3 is current, and the battle takes that floor's id, not the step.
    EXPECT_EQ(UserManager::Instance().BattleInfo.TableId, 3);
    EXPECT_FALSE(tower->IsOpen(false));
    EXPECT_TRUE(Toast().empty());
}

} // namespace
