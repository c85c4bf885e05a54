// The list controller: rows and cells per row, the scroll-end test, reloads and resizes in absolute positions,
// entries cleared before they go back to the pool, removal, jumps and the views' reset before reuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/ListControllerFixture.h"

using namespace list_test;

namespace {

// Checks a list controller against a recycling scroll list: tables cover the arithmetic for rows,
// cells across and resized positions, and single scenarios cover behaviour that depends on earlier
// calls. Most scenarios call Initialized, add entries and then ReloadData, because added entries
// count towards the scroll size only once the list is reloaded. The expected positions rest on the
// fixture's measures: entries 100 long, spacing 10, insets of 20 and a viewport of 1000. Entries
// come from a pool shared through a singleton, so pool checks compare counts before and after a
// call.
struct RowsCase {
    const char* name;
    int entries, perRow, rows;
};

class RowsOfEntries : public ListControllerTest, public ::testing::WithParamInterface<RowsCase> {};

// The row count needs just the entries and the cells per row, so it is read here without
// Initialized or a reload.
TEST_P(RowsOfEntries, AreEntriesOverCellsPerRowRoundedUp) {
    const RowsCase& c = GetParam();
    controller->AddEntries(c.entries);
    controller->SetPerCellCount(c.perRow);
    EXPECT_EQ(controller->GetNumberOfCells(*list), c.rows);
}

// 7 by 3 is two full rows and one started, so 3, while 6 by 3 divides evenly and must not gain a
// row. A count of 0 is treated as 1, which keeps it from being a divisor.
INSTANTIATE_TEST_SUITE_P(Table, RowsOfEntries,
                         ::testing::Values(RowsCase{"seven_by_three", 7, 3, 3}, RowsCase{"six_by_three", 6, 3, 2},
                                           RowsCase{"empty", 0, 3, 0}, RowsCase{"one_per_row", 5, 1, 5},
                                           RowsCase{"no_count_is_one_row_each", 5, 0, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// One layout across the scroll direction: the width is shared out for a vertical list, the height
// for a horizontal one.
struct CellsPerRowCase {
    const char* name;
    engine::RecyclingScrollList::ScrollDirection direction;
    engine::Vector2 listSize;
    int insetA, insetB;  // left and right (vertical lists) or top and bottom (horizontal ones)
    float spacing, cellSize;
    int expected;
};

class CellsPerRow : public ListControllerTest, public ::testing::WithParamInterface<CellsPerRowCase> {};

// The count is floor((extent across - insetA - insetB) / (spacing + cellSize)), and never less
// than 1.
TEST_P(CellsPerRow, AreHowManyCellsAndSpacingsFitAcross) {
    const CellsPerRowCase& c = GetParam();
    using Direction = engine::RecyclingScrollList::ScrollDirection;
    rect->SetSizeDelta(c.listSize);
    list->SetDirection(c.direction);
    list->spacing = c.spacing;
    (c.direction == Direction::VERTICAL ? list->paddingLeft : list->paddingTop) = c.insetA;
    (c.direction == Direction::VERTICAL ? list->paddingRight : list->paddingBottom) = c.insetB;
    // 9 differs from every expected value in the table, so it shows whether CalculateLayout wrote
    // a count. The same call is made before and after Initialized, which leaves initialisation as
    // the one difference.
    controller->SetPerCellCount(9);
    controller->CalculateLayout(c.cellSize);
    EXPECT_EQ(controller->PerCellCount(), 9) << "nothing before the list is initialised";
    controller->Initialized();
    controller->CalculateLayout(c.cellSize);
    EXPECT_EQ(controller->PerCellCount(), c.expected);
}

// The narrow list gives (150 - 40) / 190 = 0.57, floored to 0 and raised to 1. In exactly_four,
// 840 / 210 = 4: a spacing is charged for the last cell too, although four cells and three gaps
// take just 830. The horizontal case gives (500 - 20) / 100 = 4.8, so 4, where the width would
// have given 9. With cell size and spacing both 0 the divisor is 0, and the answer is still 1.
INSTANTIATE_TEST_SUITE_P(
    Table, CellsPerRow,
    ::testing::Values(
        // floor((1000 - 20 - 20) / (10 + 180)) = floor(5.05)
        CellsPerRowCase{"five_of_180", engine::RecyclingScrollList::ScrollDirection::VERTICAL, {1000, 1000}, 20, 20, 10, 180, 5},
        CellsPerRowCase{"narrower_than_a_cell", engine::RecyclingScrollList::ScrollDirection::VERTICAL, {150, 1000}, 20, 20, 10, 180, 1},
        CellsPerRowCase{"exactly_four", engine::RecyclingScrollList::ScrollDirection::VERTICAL, {840, 1000}, 0, 0, 10, 200, 4},
        CellsPerRowCase{"horizontal_counts_down_the_height", engine::RecyclingScrollList::ScrollDirection::HORIZONTAL,
                        {1000, 500}, 10, 10, 10, 90, 4},
        CellsPerRowCase{"a_cell_of_no_size_is_one", engine::RecyclingScrollList::ScrollDirection::VERTICAL, {1000, 1000}, 0, 0, 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListControllerTest, ScrollEndIsReachedAtEightyFivePercent) {
    // Without insets and spacing the content is exactly 20 x 100 long, so positions read directly
    // as thousandths of the scroll size.
    list->paddingTop = list->paddingBottom = 0;
    list->spacing = 0;
    controller->Initialized();
    controller->AddEntries(20);  // 2000 long in a 1000 viewport: a scroll size of 1000
    controller->ReloadData(false);
    ASSERT_FLOAT_EQ(list->ScrollSize(), 1000);
    list->SetScrollPosition(849.9f);
    EXPECT_FALSE(controller->IsScrollEnd());
    // 850 / 1000 is exactly the limit and counts as the end, while 849.9 does not: the comparison
    // is inclusive.
    list->SetScrollPosition(850);
    EXPECT_FLOAT_EQ(list->NormalizedScrollPosition(), 0.85f);
    EXPECT_TRUE(controller->IsScrollEnd());
}

TEST_F(ListControllerTest, ReloadStartsOverOrKeepsTheRelativePositionAndStoresItAbsolutely) {
    controller->Initialized();
    controller->AddEntries(20);
    controller->ReloadData(false);
    const float size = list->ScrollSize();  // 20 + 20 x 100 + 19 x 10 + 20 - 1000 = 1230
    ASSERT_FLOAT_EQ(size, 1230);
    // Half of 1230. The reload without keeping drops it to 0, so it has to be set again before the
    // keeping reload below.
    list->SetScrollPosition(615);
    controller->ReloadData(false);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);
    EXPECT_FLOAT_EQ(controller->OldPosition(), 0);
    list->SetScrollPosition(615);
    controller->AddEntries(10);  // the list grows to a scroll size of 2330; half of it is kept
    // The factor is taken against the size from before the growth: 615 / 1230 = 0.5, which lands
    // at 1165. Measured against the new size it would be about 0.26.
    controller->ReloadData(true);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0.5f * 2330);
    EXPECT_FLOAT_EQ(controller->OldPosition(), 0.5f * 2330) << "the position, not the factor 0.5";
}

TEST_F(ListControllerTest, ClearingSkipsPlaceholdersAndReturnsEveryEntryCleared) {
    controller->Initialized();
    controller->AddEntries(3);
    // The placeholder makes 16 entries in the list but 15 pooled objects, hence the 15 in the pool
    // check.
    controller->AddData(nullptr);
    controller->AddEntries(12);
    controller->ReloadData(false);
    // The reload stored 0, so finding 30 in OldPosition afterwards shows that clearing stores the
    // current position itself.
    list->SetScrollPosition(30);
    // The pointers are collected first because clearing empties the list. They are read again
    // after the return, which relies on the pool keeping its free objects allocated.
    std::vector<TestCellData*> entries;
    for (UiBaseCellData* e : controller->DataList())
        if (e) entries.push_back(static_cast<TestCellData*>(e));
    const size_t free = InstancePoolManager::Instance().FreeCount<TestCellData>();
    controller->ClearDataInstance();
    EXPECT_EQ(controller->GetDataCount(), 0);
    EXPECT_FLOAT_EQ(controller->OldPosition(), 30);
    EXPECT_EQ(InstancePoolManager::Instance().FreeCount<TestCellData>(), free + 15);
    for (TestCellData* e : entries) EXPECT_TRUE(e->name.empty());
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 30) << "clearing does not reload";
}

TEST_F(ListControllerTest, ARemovedEntryIsClearedBeforeItGoesBackToThePool) {
    controller->Initialized();
    controller->AddEntries(20);
    controller->ReloadData(false);
    list->SetScrollPosition(500);
    auto* removed = static_cast<TestCellData*>(controller->FindData(4));
    // Taken before the removal: an entry cleared first still sees this count, and one returned
    // first would see one less.
    const long used = static_cast<long>(InstancePoolManager::Instance().UsedCount<TestCellData>());
    controller->RemoveAt(4);
    EXPECT_EQ(removed->usedAtClear, used) << "still handed out when it was cleared";
    EXPECT_EQ(static_cast<long>(InstancePoolManager::Instance().UsedCount<TestCellData>()), used - 1);
    EXPECT_EQ(controller->GetDataCount(), 19);
    EXPECT_EQ(static_cast<TestCellData*>(controller->FindData(4))->name, "entry5");
    // 500 - 100 = 400: the entry's length is taken off, without its spacing.
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 400) << "moved back by the removed entry's length";
    // After the removal the valid indices are 0 to 18, so -1 and 19 sit just outside both ends.
    // They are ignored without an error, unlike a failed Remove by pointer.
    controller->RemoveAt(-1);
    controller->RemoveAt(19);
    EXPECT_EQ(controller->GetDataCount(), 19);
    EXPECT_EQ(controller->FindData(19), nullptr);
    EXPECT_EQ(controller->FindData(-1), nullptr);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ListControllerTest, RemovingAnEntryThatIsNotInTheListLogsAndKeepsTheOthers) {
    controller->Initialized();
    controller->AddEntries(3);
    // Kept as an address to search for. Nothing is taken from the pool before the second Remove,
    // so it cannot have come back into the list.
    UiBaseCellData* second = controller->FindData(1);
    controller->Remove(second);
    EXPECT_EQ(controller->GetDataCount(), 2);
    EXPECT_TRUE(errors.empty());
    controller->Remove(second);
    controller->Remove(nullptr);
    EXPECT_EQ(controller->GetDataCount(), 2);
    // The repeated removal and the null one each log once; this list holds no placeholder that
    // null could match.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Cell Remove failed");
}

/// ResizeScroller sets (P0 - S0) + (T - L), clamped to the new scroll size: P0 the absolute position stored by the
/// last reload, S0 the scroll size from then, T the insets plus (length + spacing) of every non-null entry but the
/// last, L the last entry's length (the default for an empty list or a null last entry).
struct ResizeCase {
    const char* name;
    int entriesAtReload;
    // Set between the two reloads; it becomes P0 if keepScroll is true, otherwise P0 is 0.
    float positionBeforeReload;
    bool keepScroll;
    // Added after the second reload, so S0 does not include them.
    int entriesAppended;
    bool appendNull;
    float expected;
};

class ResizeScroller : public ListControllerTest, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(ResizeScroller, SetsTheDistanceFromTheEndItHadAtTheLastReload) {
    const ResizeCase& c = GetParam();
    controller->Initialized();
    controller->AddEntries(c.entriesAtReload);
    // This reload gives the list a scroll size to move within; the next one stores the P0 and S0
    // that the resize starts from.
    controller->ReloadData(false);
    list->SetScrollPosition(c.positionBeforeReload);
    controller->ReloadData(c.keepScroll);
    controller->AddEntries(c.entriesAppended);
    if (c.appendNull) controller->AddData(nullptr);
    const engine::Vector2 size = rect->SizeDelta();
    controller->ResizeScroller();
    EXPECT_FLOAT_EQ(list->ScrollPosition(), c.expected);
    EXPECT_EQ(rect->SizeDelta(), size) << "the list's own size is put back";
    EXPECT_EQ(list->NumberOfCells(), controller->GetDataCount()) << "the list was reloaded";
}

// Both clamps are covered: at_the_end computes 2680 - 100 = 2580 and is cut to 1780, and
// empty_list is raised from below 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ResizeScroller,
    ::testing::Values(
        // 20 entries: S0 = 1230, P0 = 0; 25 entries: T = 40 + 24 x 110 = 2680, L = 100 -> -1230 + 2580
        ResizeCase{"appended_after_a_reload_at_the_start", 20, 0, false, 5, false, 1350},
        // Kept at 200 of 1230: P0 = 200 (a factor 0.16 would give 1350.16) -> (200 - 1230) + 2580
        ResizeCase{"kept_position_counts_as_absolute", 20, 200, true, 5, false, 1550},
        // At the end of the list (P0 = S0) it lands at T - L, past the new end: clamped to it (1780).
        ResizeCase{"at_the_end_stays_at_the_end", 20, 1230, true, 5, false, 1780},
        // A null last entry: T = 40 + 20 x 110 = 2240 and L = the default 100 -> -1230 + 2140
        ResizeCase{"null_last_entry_takes_the_default_length", 20, 0, false, 0, true, 910},
        // Nothing in the list: T = 40, L = 100, S0 = 0 -> -60, clamped to 0.
        ResizeCase{"empty_list", 0, 0, false, 0, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListControllerTest, JumpToLastShowsTheLastEntryAndDoesNothingOnAnEmptyList) {
    controller->Initialized();
    controller->ReloadData(false);
    controller->JumpToLast();
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);
    controller->AddEntries(20);
    controller->ReloadData(false);
    controller->JumpToLast();
    // The last cell starts at 20 + 19 x 110 = 2110, past the scroll size of 1230. The view from
    // 1230 to 2230 still contains it, so its cell view exists.
    EXPECT_FLOAT_EQ(list->ScrollPosition(), list->ScrollSize()) << "the last cell's start, clamped to the end";
    EXPECT_NE(list->GetCellViewAtDataIndex(19), nullptr);
}

TEST_F(ListControllerTest, AddNewRowScrollsToTheLastEntrysFarEdgeInHalfASecond) {
    controller->Initialized();
    controller->AddEntries(20);
    controller->ReloadData(false);
    controller->AddEntries(1);
    // No reload comes between adding the entry and this call, so it has to bring the new entry
    // into the list itself.
    controller->AddNewRow();
    // Halfway through the move the position lies strictly between start and target, which rules
    // out a jump. The next run takes the total to 0.75 seconds, past the end of the move.
    driver.Frame(0.25);
    EXPECT_GT(list->ScrollPosition(), 0);
    EXPECT_LT(list->ScrollPosition(), 1330);
    driver.RunFor(0.5);
    // The last cell's far edge and one spacing at the viewport's far edge: 20 + 20 x 110 + 100 + 10 - 1000.
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 1330);
}

TEST_F(ListControllerTest, ASlotOffScreenIsScrolledToAndViewsAreResetBeforeReuse) {
    controller->Initialized();
    controller->AddEntries(50);
    controller->ReloadData(false);
    // Entry 30 starts at 20 + 30 x 110 = 3320, far beyond the first 1000, so it has no view until
    // GetScrollSlotInstance scrolls there.
    EXPECT_EQ(list->GetCellViewAtDataIndex(30), nullptr);
    engine::Transform* slot = controller->GetScrollSlotInstance(30);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot, &list->GetCellViewAtDataIndex(30)->GetTransform());
    EXPECT_FLOAT_EQ(list->ScrollPosition(), list->GetScrollPositionForDataIndex(30));
    int resets = 0;
    for (auto* v : list->ActiveCellViews()) resets += static_cast<TestCellView*>(v)->resets;
    EXPECT_GT(resets, 0) << "the views reused for the new cells were reset first";
    // About ten cells of 110 fill the viewport, so a bound of 12 for 50 entries shows that views
    // are reused.
    EXPECT_LE(controller->made, 12);
}

TEST_F(ListControllerTest, InitialisingMakesTheControllerTheListsOnlyHandler) {
    int earlier = 0;
    list->CellViewWillRecycle().AddListener([&](engine::RecyclingCellView&) { ++earlier; });
    controller->Initialized();
    controller->AddEntries(20);
    controller->ReloadData(false);
    // The second reload starts with the first one's cells on show, which gives the recycle event
    // something to report.
    controller->ReloadData(false);
    EXPECT_EQ(earlier, 0);
    EXPECT_EQ(list->CellViewWillRecycle().ListenerCount(), 1u);
}

} // namespace
