// Grid lists (slots per row, re-layout only when the count across changes, every active row's slots back to the
// pool on a clear, 10,000 entries on a bounded set of rows) and expandable lists (one entry open at a time, the
// toggled cell keeping its place on screen).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/platform/OrientationManager.h"
#include "core/pools/BaseDynamicPool.h"
#include "engine/pool/SpawnPool.h"
#include "engine/pool/SpawnTemplate.h"
#include "engine/templates/WindowTemplate.h"
#include "engine/ui/LayoutGroup.h"
#include "tests/support/ListControllerFixture.h"
#include "tests/support/TestGridList.h"
#include "ui/widgets/BaseExpandCellView.h"
#include "ui/widgets/BaseExpandableCellController.h"
#include "ui/widgets/UiBaseExpandCellData.h"
#include "ui/widgets/UiRewardCellController.h"

using namespace grid_fixture;

namespace {

// Parses a grid row afresh on each call and returns null if parsing fails. The horizontal anchors
// run from 0 to 1 with a width of 0, so a row takes the full width of its parent. The layout group
// neither sizes nor stretches its children, so the slots keep their own size.
engine::SpawnTemplatePtr RowTemplate() {
    engine::TemplateParseResult r = engine::ParseWindowTemplate(R"({"name": "GridRow",
        "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 250]},
        "components": [{"kind": "HorizontalLayoutGroup", "childAlignment": "UPPER_CENTER", "childControlWidth": false,
                        "childControlHeight": false, "childForceExpandWidth": false, "childForceExpandHeight": false},
                       {"kind": "UiCellGridGroup"}]})",
                                                                "GridRow.json");
    return r ? engine::SpawnTemplate::FromTemplate(r.value) : nullptr;
}

/// A grid of slot width 200 and row height 250 on a list 1000 x 1000, spacing 10 and no insets.
class GridListTest : public ui_test::UiTest {
protected:
    // Templates and the UI pool come first because the grid's slots are spawned from that pool.
    // The asserts end the set-up if either step fails.
    void SetUp() override {
        UiTest::SetUp();
        engine::ScreenSize::Set(1080, 1920);
        ASSERT_TRUE(CacheGridTemplates());
        ASSERT_TRUE(CreateUiPool(driver));
        engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        engine::SceneObject* view = engine::SceneObject::Create("Grid", canvas);
        // The object stays inactive until the spacing, slot size and row template are set, so
        // nothing that runs on activation meets a half-configured grid. Initialized comes last,
        // once the object is active.
        view->SetActive(false);
        rect = view->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({1000, 1000});
        view->AddComponent<engine::RectMask>();
        engine::SceneObject* content = engine::SceneObject::Create("Content", view);
        view->AddComponent<engine::ScrollRect>()->SetContent(content->AddComponent<engine::RectTransform>());
        list = view->AddComponent<engine::RecyclingScrollList>();
        list->spacing = 10;
        grid = view->AddComponent<TestGridCellController>();
        grid->GridCellSize = {200, 250};
        grid->_uiMultipleCellGroup = RowTemplate();
        view->SetActive(true);
        grid->Initialized();
    }

    /// The spawn pool of the UI slots.
    engine::SpawnPool& SlotPool() { return *GameObjectPoolManager::Instance().Pool(GameObjectPoolIds::Ui)->spawnPool; }

    /// The numbers the active rows show, row by row.
    std::vector<std::vector<int>> Shown() {
        // Reads rows in the order the list holds its active views. The cast is unchecked, so it
        // holds only while every row comes from a template with a UiCellGridGroup, as
        // RowTemplate's does.
        std::vector<std::vector<int>> rows;
        for (engine::RecyclingCellView* view : list->ActiveCellViews()) {
            auto& row = rows.emplace_back();
            for (auto& slot : static_cast<UiCellGridGroup*>(view)->SlotInstnaces) row.push_back(ShownNumber(*slot));
        }
        return rows;
    }

    // The list's own rectangle. Tests resize it to provoke a new count across.
    engine::RectTransform* rect = nullptr;
    engine::RecyclingScrollList* list = nullptr;
    TestGridCellController* grid = nullptr;
};

TEST_F(GridListTest, FourSlotsOf200FitAThousandWideListInRowsOf250) {
    // floor(1000 / (200 + 10)) = 4
    EXPECT_EQ(grid->PerCellCount(), 4);
    EXPECT_FLOAT_EQ(grid->DefaultCellSize(), 250);
    // Ten entries at four a row need three rows, and the last row holds only the two that remain
    // instead of being padded with empty slots.
    grid->AddNumbers(10);
    grid->ReloadData(false);
    EXPECT_EQ(list->NumberOfCells(), 3);
    EXPECT_EQ(Shown(), (std::vector<std::vector<int>>{{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9}}));
    auto* row = static_cast<UiCellGridGroup*>(list->ActiveCellViews().front());
    EXPECT_FLOAT_EQ(row->CellSize, 250);
    // The width comes from the row's stretched anchors on the 1000-wide list, the height from the
    // slot height of 250.
    EXPECT_EQ(row->GetRectTransform()->RectSize(), (engine::Vector2{1000, 250}));
    EXPECT_EQ(list->Container()->Owner().GetComponent<engine::VerticalLayoutGroup>()->ChildAlignment(),
              engine::TextAnchor::UPPER_CENTER);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The recycle counter tells a reload from a mere recount, so it is read after the first load and
// compared after each resize. At 600 wide, two slots fit and the 40 entries need 20 rows.
TEST_F(GridListTest, AWidthChangeResizesOnlyWhenTheCountAcrossChanges) {
    grid->AddNumbers(40);
    grid->ReloadData(false);
    const int recycled = grid->rowsRecycled;
    rect->SetSizeDelta({900, 1000});  // floor(900 / 210) = 4: the same count
    EXPECT_EQ(grid->PerCellCount(), 4);
    EXPECT_EQ(grid->rowsRecycled, recycled) << "no reload";
    rect->SetSizeDelta({600, 1000});  // floor(600 / 210) = 2
    EXPECT_EQ(grid->PerCellCount(), 2);
    EXPECT_GT(grid->rowsRecycled, recycled) << "resized and reloaded";
    EXPECT_EQ(list->NumberOfCells(), 20);
    for (engine::RecyclingCellView* view : list->ActiveCellViews()) {
        const auto& slots = static_cast<UiCellGridGroup*>(view)->SlotInstnaces;
        ASSERT_EQ(slots.size(), 2u);
        // With two slots a row, row 3 must start at entry 6. This shows that the rows were filled
        // again for the new count and not just trimmed.
        EXPECT_EQ(ShownNumber(*slots[0]), view->dataIndex * 2);
    }
}

TEST_F(GridListTest, AnOrientationChangeRecountsAfterTheFrame) {
    grid->AddNumbers(40);
    grid->ReloadData(false);
    // Forces a count that does not suit the width. The list stays 1000 wide throughout, so a
    // return to 4 can only come from the recount that the orientation change triggers; 40 entries
    // then make 10 rows.
    grid->SetPerCellCount(1);
    engine::ScreenSize::Set(1920, 1080);  // the orientation manager raises its change after this frame's updates
    driver.Frame();
    driver.Frame();
    EXPECT_EQ(grid->PerCellCount(), 4);
    EXPECT_EQ(list->NumberOfCells(), 10) << "resized once the count changed back";
    // The screen size is set through a static call and not through the fixture, so the portrait
    // size is put back before the test ends.
    engine::ScreenSize::Set(1080, 1920);
}

// Rows start every 260 units, at 0, 260, 520 and 780, and the next would start at 1040, outside
// the viewport. Four rows of four slots give the 16 spawned slots that the clear has to bring down
// to 0.
TEST_F(GridListTest, ClearingReturnsTheSlotsOfEveryActiveRowTheLastOneIncluded) {
    grid->AddNumbers(40);
    grid->ReloadData(false);
    // A copy, so the rows can still be examined after the clear, when the list may no longer count
    // them as active.
    const std::vector<engine::RecyclingCellView*> rows = list->ActiveCellViews();
    ASSERT_EQ(rows.size(), 4u) << "1000 units show rows 0 to 3";
    ASSERT_EQ(SlotPool().SpawnedCount(), 16u);
    grid->ClearDataInstance();
    EXPECT_EQ(SlotPool().SpawnedCount(), 0u);
    for (engine::RecyclingCellView* row : rows) EXPECT_EQ(static_cast<UiCellGridGroup*>(row)->GetCellGroupCount(), 0);
    EXPECT_EQ(grid->GetDataCount(), 0);
    // Null stands for no row at all; the call has to return without touching anything.
    grid->ClearGroupInstance(nullptr);
}

// Scrolls through 2,500 rows and checks two things along the way: each visible slot shows the
// entry its row and column call for, and the numbers of rows made and slots spawned stay small
// however long the list is.
TEST_F(GridListTest, TenThousandEntriesScrollEndToEndOnABoundedSetOfRowsEachShowingItsEntries) {
    constexpr int kEntries = 10000;
    grid->AddNumbers(kEntries);
    grid->ReloadData(false);
    ASSERT_EQ(list->NumberOfCells(), kEntries / 4);
    std::vector<bool> shown(kEntries, false);
    size_t mostSlotsOut = 0;
    // Steps of 400 are shorter than the 1000-unit viewport, so neighbouring positions overlap and
    // no row is skipped. The exit test comes after the checks, so the last pass still examines the
    // end of the list.
    for (float position = 0;; position += 400) {
        list->SetScrollPosition(position);
        for (engine::RecyclingCellView* view : list->ActiveCellViews()) {
            const auto& slots = static_cast<UiCellGridGroup*>(view)->SlotInstnaces;
            ASSERT_EQ(slots.size(), 4u);
            for (size_t k = 0; k < slots.size(); ++k) {
                const int number = ShownNumber(*slots[k]);
                // Row 7, slot 2 must show 7 x 4 + 2 = 30. A row reused without being refilled
                // would still show the numbers of its former index.
                ASSERT_EQ(number, view->dataIndex * 4 + static_cast<int>(k)) << "row " << view->dataIndex;
                shown[static_cast<size_t>(number)] = true;
            }
        }
        mostSlotsOut = std::max(mostSlotsOut, SlotPool().SpawnedCount());
        if (position >= list->ScrollSize()) break;
    }
    // No flag left false means that every entry was on screen at some position.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), false), 0);
    // A 1000-unit viewport over rows of 250 + 10 shows at most 5 rows at once.
    EXPECT_LE(grid->rowsMade, 6);
    // Five visible rows of four slots make 20. The limit on spawned and waiting slots together is
    // 24, which allows for the slots of one more row.
    EXPECT_LE(mostSlotsOut, 20u);
    EXPECT_LE(SlotPool().SpawnedCount() + SlotPool().WaitingCount(), 24u) << "slot copies are reused";
}

// ---- the reward list ----

/// A reward list on a 1000 x 1000 recycling list, its rows from `row`.
class RewardListTest : public ui_test::UiTest {
protected:
    // Builds a separate canvas and list on each call, and `list` then points to the newest one.
    // The row template must be assigned before Initialized; it may be null, which one test uses to
    // ask for a row without any template.
    UiRewardCellController* MakeList(engine::SpawnTemplatePtr row) {
        engine::ScreenSize::Set(1080, 1920);
        engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        engine::SceneObject* view = engine::SceneObject::Create("Rewards", canvas);
        view->AddComponent<engine::RectTransform>()->SetSizeDelta({1000, 1000});
        view->AddComponent<engine::RectMask>();
        engine::SceneObject* content = engine::SceneObject::Create("Content", view);
        view->AddComponent<engine::ScrollRect>()->SetContent(content->AddComponent<engine::RectTransform>());
        list = view->AddComponent<engine::RecyclingScrollList>();
        auto* rewards = view->AddComponent<UiRewardCellController>();
        rewards->uiMultipleCellGroup = std::move(row);
        rewards->Initialized();
        return rewards;
    }
    void AddRewards(UiRewardCellController& rewards, int count) {
        for (int i = 0; i < count; ++i) {
            // The entry comes from the controller, and its contents are then overwritten as a
            // whole by the assignment. CellSize therefore has to be set after that line, or the
            // assignment would replace it.
            auto* entry = rewards.GetInstance<UiRewardCellData>();
            *entry = UiRewardCellData(REWARD_TYPE::ITEM, 101 + i, 1);
            entry->CellSize = 250;
            rewards.AddData(entry);
        }
    }
    engine::RecyclingScrollList* list = nullptr;
};

TEST_F(RewardListTest, RowsComeFromTheRowTemplateAndTheListReloadsFromItsStart) {
    UiRewardCellController* rewards = MakeList(RowTemplate());
    AddRewards(*rewards, 12);
    rewards->SetDataInfos();
    ASSERT_FALSE(list->ActiveCellViews().empty());
    for (engine::RecyclingCellView* view : list->ActiveCellViews()) EXPECT_NE(dynamic_cast<UiCellGridGroup*>(view), nullptr);
    // Moves away from the top first, so the second SetDataInfos has a position to reset.
    list->SetScrollPosition(500);
    rewards->SetDataInfos();
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0) << "a new set of rewards starts at the top";
}

// The first template parses and has a component, but of kind UiMultipleCellGroup and not the grid
// row the controller needs. That and a missing template both have to yield null rather than a row
// that cannot hold slots.
TEST_F(RewardListTest, ARowTemplateWithoutAGridRowGivesNoRows) {
    engine::TemplateParseResult plain = engine::ParseWindowTemplate(
        R"({"name": "PlainRow", "rect": {"size": [0, 250]}, "components": [{"kind": "UiMultipleCellGroup"}]})", "PlainRow.json");
    ASSERT_TRUE(plain);
    UiRewardCellController* rewards = MakeList(engine::SpawnTemplate::FromTemplate(plain.value));
    EXPECT_EQ(rewards->SetCellView(0), nullptr);
    EXPECT_EQ(MakeList(nullptr)->SetCellView(0), nullptr);
}

// Index and count go to INT32_MIN and not to 0, because 0 is an index real rewards use, as the
// gold entry here does.
TEST(RewardCellData, AClearedEntryNamesNoReward) {
    UiRewardCellData entry(REWARD_TYPE::GOLD, 0, 500);
    entry.ClearData();
    EXPECT_EQ(entry.RewardType, REWARD_TYPE::NONE);
    EXPECT_EQ(entry.RewardIdx, INT32_MIN);
    EXPECT_EQ(entry.RewardCount, INT32_MIN);
}

// Expandable lists.

class ExpandData : public UiBaseExpandCellData {};

class TestExpandView : public BaseExpandCellView {};

// A minimal expandable list that creates its cells in code, with no row template, and passes each
// cell's toggle on to the base controller.
class TestExpandableController : public BaseExpandableCellController {
public:
    engine::RecyclingCellView* SetCellView(int) override {
        auto* view = static_cast<TestExpandView*>(ScrollRectEx()->GetCellView("cell", [](engine::SceneObject& parent) {
            engine::SceneObject* o = engine::SceneObject::Create("Cell", &parent);
            o->AddComponent<engine::RectTransform>();
            return o->AddComponent<TestExpandView>();
        }));
        // The view keeps this callback, so it captures a Ref that is tested before use instead of
        // a bare pointer; a toggle after the controller is gone then does nothing. The callback is
        // assigned on every SetCellView, for new and reused views alike.
        engine::Ref<TestExpandableController> self(this);
        view->InitializeTween = [self](int dataIndex, int cellIndex) {
            if (self) self->InitializeTween(dataIndex, cellIndex);
        };
        return view;
    }
    // Only the open size is set on the entry. The closed size is the controller's default, 100 in
    // these tests, so opening adds 200.
    void AddEntries(int count) {
        for (int i = 0; i < count; ++i) {
            auto* entry = GetInstance<ExpandData>();
            entry->ExpandedSize = 300;
            AddData(entry);
        }
    }
    void SetDefaultCellSize(float size) { _defalutCellSize = size; }
};

/// 30 entries of 100 (300 when open) with spacing 10 in a list 1000 high.
class ExpandableListTest : public list_test::ListControllerTest {
protected:
    // With both paddings at 0, cell i starts at exactly 110 x i while nothing is open, and the
    // positions in the tests rest on that. The default cell size is set before the entries are
    // loaded because the list's layout depends on it.
    void SetUp() override {
        ListControllerTest::SetUp();
        list->paddingTop = list->paddingBottom = 0;
        engine::SceneObject& view = rect->Owner();
        // The fixture's plain controller steps aside: the expandable one becomes the list's delegate.
        controller->SetEnabled(false);
        expandable = view.AddComponent<TestExpandableController>();
        expandable->SetDefaultCellSize(100);
        expandable->Initialized();
        expandable->AddEntries(30);
        expandable->ReloadData(false);
        driver.Frame();
    }
    // An unchecked cast: the index must name one of the 30 ExpandData entries, not the null or
    // plain ones that a later test appends.
    ExpandData& Entry(int i) { return *static_cast<ExpandData*>(expandable->FindData(i)); }
    /// Where the cell's near edge is, measured from the viewport's start.
    float OnScreen(int cell) { return list->GetScrollPositionForCellViewIndex(cell) - list->ScrollPosition(); }

    TestExpandableController* expandable = nullptr;
};

TEST_F(ExpandableListTest, LooksAThousandUnitsAheadOnEachSide) {
    EXPECT_FLOAT_EQ(list->lookAheadBefore, 1000);
    EXPECT_FLOAT_EQ(list->lookAheadAfter, 1000);
    // The window reaches from 1100 - 1000 = 100 to 2100 + 1000 = 3100. Cell 0 ends exactly at 100
    // and still counts.
    list->SetScrollPosition(1100);
    // Cells 0 to 28 lie within 1000 units of the viewport 1100..2100 (cell i starts at 110 x i).
    EXPECT_EQ(list->StartCellViewIndex(), 0);
    // Cell 28 starts at 3080, inside the window; cell 29 starts at 3190, beyond it.
    EXPECT_EQ(list->EndCellViewIndex(), 28);
}

TEST_F(ExpandableListTest, OneEntryIsOpenAtATimeAndTheToggledCellKeepsItsPlaceOnScreen) {
    list->SetScrollPosition(500);
    const float at8 = OnScreen(8);
    // This entry is opened through its cell view; the later toggles call the controller directly.
    // Opening cell 8 moves only the cells after it, so its own start at 880 does not change.
    static_cast<BaseExpandCellView*>(list->GetCellViewAtDataIndex(8))->FinishExpand();
    EXPECT_TRUE(Entry(8).IsExpand);
    EXPECT_FLOAT_EQ(expandable->GetCellSize(8), 300);
    EXPECT_FLOAT_EQ(OnScreen(8), at8);
    EXPECT_FLOAT_EQ(Entry(8).SizeDifference(), 200);

    // With cell 8 open, cell 12 starts at 12 x 110 + 200 = 1520. Opening 12 closes 8 and pulls
    // that start back to 1320, so the scroll position must drop by 200 as well for the cell to
    // stay put on screen.
    const float at12 = OnScreen(12);
    expandable->InitializeTween(12, 12);
    EXPECT_TRUE(Entry(12).IsExpand);
    EXPECT_FALSE(Entry(8).IsExpand) << "the first one closed";
    EXPECT_FLOAT_EQ(OnScreen(12), at12);

    expandable->InitializeTween(12, 12);
    EXPECT_FALSE(Entry(12).IsExpand) << "toggling the open one closes it";
    EXPECT_FLOAT_EQ(OnScreen(12), at12);
    EXPECT_FLOAT_EQ(expandable->GetCellSize(12), 100);
}

TEST_F(ExpandableListTest, EntriesThatAreNotExpandableAreLeftAloneAndClearingCloses) {
    // The null lands at index 30 and the plain entry at 31, so with 99 the three toggles cover a
    // missing entry, one of another type and an index past the end.
    expandable->AddData(nullptr);
    auto* plain = expandable->GetInstance<list_test::TestCellData>();
    expandable->AddData(plain);
    expandable->InitializeTween(30, 30);
    expandable->InitializeTween(31, 31);
    expandable->InitializeTween(99, 99);
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(Entry(i).IsExpand);
    expandable->InitializeTween(3, 3);
    // The reference is taken before the clear, since the entry can no longer be looked up by index
    // once the list has been emptied.
    ExpandData& open = Entry(3);
    expandable->ClearDataInstance();
    EXPECT_FALSE(open.IsExpand);
}

TEST_F(ExpandableListTest, AResizeReloadsKeepingTheRelativePosition) {
    list->SetScrollPosition(1000);
    // Counts the views the list is about to recycle, which is how the test sees that a reload took
    // place.
    int recycled = 0;
    list->CellViewWillRecycle().AddListener([&](engine::RecyclingCellView&) { ++recycled; });
    rect->SetSizeDelta({1000, 800});
    EXPECT_GT(recycled, 0) << "reloaded";
    // The 30 closed cells and 29 gaps make 3290 units; less the new height of 800, that leaves
    // 2490 to scroll.
    EXPECT_FLOAT_EQ(list->ScrollSize(), 30 * 100 + 29 * 10 - 800);
    // The relative position is read against the new viewport, so the view stays where it was.
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 1000);
}

} // namespace
