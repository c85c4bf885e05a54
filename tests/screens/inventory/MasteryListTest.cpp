// The mastery lists of the overview window: every equipment row or job skill listed, acquired ones first in one
// order whatever the order of the records, a level raised in the equipment popup shown on its cell when the popup
// closes, a skill learned from a cell shown only when the list opens again, and a job without skills.
#include "data/tables/EquipmentTables.h"
#include "tests/screens/inventory/InventoryTestSupport.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "engine/ui/Selectable.h"
#include "records/NetProgressData.h"
#include "screens/inventory/UiLobbyEquipmentPopupWindow.h"
#include "screens/inventory/UiLobbySkillPopupWindow.h"
#include "screens/inventory/UiMasteryWindows.h"
#include "screens/town/UiOverViewWindow.h"
#include "tests/support/LogCapture.h"
#include "ui/framework/MainUiController.h"

using namespace inventory_test;

namespace {

// Sample tables: equipment 10g00k (grade g; k 1 sword of the fighter, 2 bow of the hunter, 3 staff of the mage, 4
// helmet, 5 armour, 6 ring, 7 necklace, 8 earring); fighter skills from 10101.
constexpr int32_t MASTERY_SWORD = 101001, MASTERY_BOW = 101002, MASTERY_STAFF = 101003, MASTERY_HELMET = 101004, EPIC_RING = 104006;
constexpr int32_t FIRST_SKILL = 10101;

// Records a test needs go into the store before OpenTab(): a list already open does not pick up a
// newly learned skill, as the skill test below shows. Ids() covers the data of the whole list
// while ViewOf() sees just the rows on screen, so a row can exist and still have no view.
class MasteryListTest : public InventoryTest {
protected:
    UiOverViewWindow& Overview() {
        auto* overview = root->UiOverViewWindow();
        EXPECT_NE(overview, nullptr);
        return *overview;
    }
    // Open() is skipped while the overview is up, so a test that changes the store between two
    // calls quits the overview first to have the list opened anew. Two frames run before the
    // controller is returned, so that callers can read views as well as data. The cast gives null,
    // and the expectation reports it, when the tab's window is not a mastery window.
    UiMasteryCellController& OpenTab(UiOverViewWindow::TAB_TYPE tab) {
        UiOverViewWindow& overview = Overview();
        if (!overview.IsOpen(false)) overview.Open();
        overview.SetGroupWindowTab(tab);
        driver.Frames(2);
        auto* window = dynamic_cast<UiMasteryWindow*>(overview.CurrentWindow());
        EXPECT_NE(window, nullptr);
        return *window->Controller();
    }
    // Ids in list order, taken from the data and not from the views, so rows scrolled out of view
    // are included. A position in the result is also the index that SetScrollSlotPosition() and
    // FindData() are given.
    static std::vector<int32_t> Ids(const UiMasteryCellController& list) {
        std::vector<int32_t> ids;
        for (const UiBaseCellData* data : list.DataList()) ids.push_back(static_cast<const UiMasteryCellData*>(data)->TableId());
        return ids;
    }
    // Returns null when no view currently holds the id, which is the normal result for a row out
    // of view; scroll to the row and run frames first. A view may hold no data, hence the check
    // before its id is read.
    static UiMasteryCellView* ViewOf(UiMasteryCellController& list, int32_t id) {
        for (UiMasteryCellView* view : list.Views())
            if (view->CurrentData() && view->CurrentData()->TableId() == id) return view;
        return nullptr;
    }
    // AddMastery() is given just the id, so the level is written afterwards into the stored record
    // with that id.
    void Mastery(int32_t id, int32_t level) {
        Store().AddMastery(id);
        for (const auto& m : Store().MasteryDatas)
            if (m->attr_idx == id) m->level = level;
    }
};

TEST_F(MasteryListTest, WithoutMasteriesEveryEquipmentIsListedAtLevelZero) {
    UiMasteryCellController& list = OpenTab(UiOverViewWindow::TAB_TYPE::EQUIPMENT);
    // Compared with the table's own size, so rows added to the sample table do not break the test.
    EXPECT_EQ(list.GetDataCount(), static_cast<int>(TableManager::Instance().EquipmentTableData()->Infos.size()));
    for (const UiBaseCellData* data : list.DataList()) {
        const auto& cell = static_cast<const UiMasteryCellData&>(*data);
        EXPECT_FALSE(cell.IsAquired);
        EXPECT_EQ(cell.MasteryLevel, 0);
    }
    ASSERT_FALSE(list.Views().empty());
    EXPECT_LT(list.Views().size(), 20u) << "only the rows in view hold cells";
    for (UiMasteryCellView* view : list.Views()) {
        EXPECT_TRUE(view->IsDisableShown());
        EXPECT_EQ(view->LevelText(), "0");
        EXPECT_TRUE(view->IsSummaryShown());
        // White marks a step the level has reached, grey one still ahead, so at level 0 no white
        // may appear. The popup test below checks the opposite case, step 25 in white at level 30.
        EXPECT_EQ(view->SummaryText().find("white"), std::string::npos) << "no step reached: " << view->SummaryText();
        EXPECT_NE(view->SummaryText().find("<color=grey>"), std::string::npos);
        EXPECT_GT(view->CurrentData()->CellSize, UiMasteryCellView::CELL_PADDING) << "measured from its summary";
    }
}

TEST_F(MasteryListTest, AcquiredEntriesComeFirstInOneOrderWhateverTheRecordOrder) {
    // Three single-job weapons of one grade and slot order: the job decides; then grade down, slot order up.
    std::vector<int32_t> owned = {MASTERY_SWORD, MASTERY_STAFF, MASTERY_BOW, MASTERY_HELMET, EPIC_RING, 102001, 102008, 103004};
    // Grade 4 (104006) leads, then grade 3 (103004), then grade 2 with slot 1 before slot 8
    // (102001, 102008). In grade 1 the three weapons follow the job order and the helmet comes
    // after them.
    const std::vector<int32_t> expected = {EPIC_RING, 103004, 102001, 102008, MASTERY_SWORD, MASTERY_BOW, MASTERY_STAFF, MASTERY_HELMET};
    // The fixed seed makes the shuffles repeat from run to run, so a failing round can be
    // reproduced; the trace names the round.
    std::mt19937 random(7);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        // Without this the records of earlier rounds would stay, and the order under test would no
        // longer be the shuffled one.
        Store().MasteryDatas.clear();
        std::shuffle(owned.begin(), owned.end(), random);
        for (int32_t id : owned) Mastery(id, 10);
        UiMasteryCellController& list = OpenTab(UiOverViewWindow::TAB_TYPE::EQUIPMENT);
        const std::vector<int32_t> ids = Ids(list);
        ASSERT_GE(ids.size(), expected.size());
        EXPECT_EQ(std::vector<int32_t>(ids.begin(), ids.begin() + static_cast<long>(expected.size())), expected);
        // The row right after the eight expected ones is not acquired, so the acquired block ends
        // exactly there.
        EXPECT_FALSE(static_cast<const UiMasteryCellData*>(list.DataList()[expected.size()])->IsAquired);
        // Closed so that the next OpenTab() goes through Open() again and the list is built from
        // the next round's records.
        Overview().Quit();
    }
}

TEST_F(MasteryListTest, AMasteryRaisedInThePopupShowsOnItsCellWhenThePopupCloses) {
    Mastery(MASTERY_SWORD, 1);
    UiMasteryCellController& list = OpenTab(UiOverViewWindow::TAB_TYPE::EQUIPMENT);
    UiMasteryCellView* cell = ViewOf(list, MASTERY_SWORD);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->LevelText(), "1");
    EXPECT_FALSE(cell->IsDisableShown());
    cell->GetButton()->OnClick().Invoke();
    UiLobbyEquipmentPopupWindow& popup = *root->UiLobbyEquipmentPopupWindow();
    ASSERT_TRUE(popup.IsOpen(false));
    EXPECT_EQ(popup.CurrentEquipmentId(), MASTERY_SWORD);
    EXPECT_EQ(popup.CurrentBagData(), nullptr) << "a table-only view";
    // 29 raises from level 1 give level 30.
    for (int i = 0; i < 29; ++i) popup.OnClickEnhance();
    EXPECT_EQ(cell->LevelText(), "1") << "the cell waits for the popup to close";
    popup.Quit();
    // Looked up again by id, since a view shows whatever data it holds at the moment and the
    // earlier pointer need not still stand for the sword.
    cell = ViewOf(list, MASTERY_SWORD);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->LevelText(), "30");
    EXPECT_FLOAT_EQ(cell->SliderValue(), 0.3f);
    // At level 30 the step at 25 has been reached, so its label has turned white.
    EXPECT_NE(cell->SummaryText().find("<color=white>[Lv.25] </color>"), std::string::npos) << cell->SummaryText();
}

TEST_F(MasteryListTest, SkillsOfTheJobAreListedAndALearnedOneShowsWhenTheListOpensAgain) {
    Player().skill_point = 100;
    UiMasteryCellController& list = OpenTab(UiOverViewWindow::TAB_TYPE::SKILL);
    std::vector<int32_t> ids = Ids(list);
    ASSERT_FALSE(ids.empty());
    // Walking backwards in ascending order means descending from the front. No skill is acquired
    // yet, so the id alone decides the order here.
    EXPECT_TRUE(std::is_sorted(ids.rbegin(), ids.rend())) << "higher skill id first";
    for (int32_t id : ids) EXPECT_NE(TableUtil::FindPlayerSkillTableData(id, JOB_TYPE::FIGHTER), nullptr) << id;

    const auto at = std::find(ids.begin(), ids.end(), FIRST_SKILL);
    ASSERT_NE(at, ids.end());
    const int index = static_cast<int>(at - ids.begin());
    // Higher ids come first, so the first skill may lie below the rows in view.
    list.SetScrollSlotPosition(index);
    driver.Frames(2);
    UiMasteryCellView* cell = ViewOf(list, FIRST_SKILL);
    ASSERT_NE(cell, nullptr);
    cell->GetButton()->OnClick().Invoke();
    UiLobbySkillPopupWindow& popup = *root->UiLobbySkillPopupWindow();
    ASSERT_TRUE(popup.IsOpen(false));
    popup.OnClickAcqire();
    ASSERT_NE(Store().FindSkillData(FIRST_SKILL), nullptr);
    popup.Quit();
    // The same index is read after the popup has closed: finding FIRST_SKILL still there shows
    // that the open list was neither rebuilt nor reordered, although the store already holds the
    // skill.
    const auto* data = static_cast<const UiMasteryCellData*>(list.FindData(index));
    EXPECT_EQ(data->TableId(), FIRST_SKILL);
    EXPECT_FALSE(data->IsAquired) << "a cell not acquired is not told of the popup";
    EXPECT_EQ(cell->LevelText(), "0");

    // Unlike the acquired sword above, whose cell followed the popup's close, this row needs a
    // fresh opening of the list. It then moves from its place by id to index 0, because acquired
    // rows go before the id order.
    Overview().Quit();
    UiMasteryCellController& again = OpenTab(UiOverViewWindow::TAB_TYPE::SKILL);
    const auto* first = static_cast<const UiMasteryCellData*>(again.FindData(0));
    EXPECT_EQ(first->TableId(), FIRST_SKILL) << "acquired first";
    EXPECT_TRUE(first->IsAquired);
    EXPECT_EQ(first->MasteryLevel, 1);
}

TEST_F(MasteryListTest, ASkillWithoutMasteryStepsHidesItsSummary) {
    constexpr int32_t HP_POTION = 1000;  // its three steps are MAX in the sample tables
    UiMasteryCellController& list = OpenTab(UiOverViewWindow::TAB_TYPE::SKILL);
    const std::vector<int32_t> ids = Ids(list);
    const auto at = std::find(ids.begin(), ids.end(), HP_POTION);
    ASSERT_NE(at, ids.end());
    // The potion's id, 1000, is far below the skill ids from 10101, so with higher ids first it
    // sits towards the end and has to be scrolled to before it has a view.
    list.SetScrollSlotPosition(static_cast<int>(at - ids.begin()));
    driver.Frames(2);
    UiMasteryCellView* potion = ViewOf(list, HP_POTION);
    ASSERT_NE(potion, nullptr);
    EXPECT_FALSE(potion->IsSummaryShown());
    EXPECT_EQ(potion->SummaryText(), "");
    UiMasteryCellView* skill = ViewOf(list, FIRST_SKILL);
    ASSERT_NE(skill, nullptr) << "the first skill lies just above the potions";
    EXPECT_TRUE(skill->IsSummaryShown());
    // The row height follows the summary, so a row that hides it must come out lower than one that
    // shows it.
    EXPECT_LT(potion->CurrentData()->CellSize, skill->CurrentData()->CellSize) << "sized by its summary";
}

TEST_F(MasteryListTest, AJobWithoutSkillsIsLoggedAndListsNothing) {
    // Created before the tab opens, because the message is logged while the list is being filled.
    LogCapture log;
    // The list goes by the store's job; the player record still says fighter.
    Store().JobType = JOB_TYPE::NONE;
    UiMasteryCellController& list = OpenTab(UiOverViewWindow::TAB_TYPE::SKILL);
    EXPECT_EQ(list.GetDataCount(), 0);
    EXPECT_TRUE(log.Contains("Job is wrong // NONE"));
}

TEST_F(MasteryListTest, TheCloseButtonClosesTheOverviewWithItsOpenList) {
    for (const auto tab : {UiOverViewWindow::TAB_TYPE::EQUIPMENT, UiOverViewWindow::TAB_TYPE::SKILL}) {
        SCOPED_TRACE(static_cast<int>(tab));
        OpenTab(tab);
        // Kept from before the tap, as the overview gives up its current window on closing and the
        // list could not be asked afterwards.
        UiBaseWindow* list = Overview().CurrentWindow();
        ASSERT_NE(list, nullptr);
        // The tap goes through the probe by path and not through a direct call, so the button
        // itself must be reachable and wired. The second round also shows that the overview opens
        // again after being closed this way.
        engine::testing::UiProbe probe(driver);
        ASSERT_TRUE(probe.Tap(PathOf(&Overview().Owner()) + "/buttonClose")) << probe.LastError();
        EXPECT_FALSE(Overview().IsOpen(false));
        EXPECT_FALSE(list->IsOpen(false)) << "the tab's list closes with it";
        EXPECT_EQ(Overview().CurrentWindow(), nullptr);
    }
}

} // namespace
