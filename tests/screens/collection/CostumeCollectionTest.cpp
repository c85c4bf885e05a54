// The costume collection tab over the sample tables (grade 1 holds group 1, five costumes with bonuses at 2, 4 and
// 5 pieces, and group 6, three heads with a bonus at 3): which groups a grade lists and in what order, each row's
// bonuses and costumes, expanding one row at a time, the two progress bars, the stat grid, the measured row
// heights, and the costume popup's group panels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tables/TableManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"
#include "screens/collection/UiTownCollectionCostumeWindow.h"
#include "screens/inventory/UiLobbyCostumePopupWindow.h"
#include "tests/screens/collection/CollectionTestSupport.h"
#include "ui/framework/UiBaseMenuTab.h"
#include "ui/widgets/UiCollectionWidgets.h"
#include "ui/widgets/UiDetailWidgets.h"
#include "ui/widgets/UiItemSlot.h"

namespace collection_test {
namespace {

class CostumeCollection : public CollectionTest {
protected:
    // A negative `tab` leaves the window on the grade it opens with. The two frames run after the
    // tab click, so that the list has laid out its rows before a test reads its views.
    UiTownCollectionCostumeWindow* OpenGrade(int tab) {
        window->Open();
        UiTownCollectionCostumeWindow* costumes = window->CostumeWindow();
        if (tab >= 0) costumes->OnClickTabIndex(tab);
        driver.Frames(2);
        return costumes;
    }
    // Keeps the window's own order, because the tests compare the sorting and not just the set of
    // groups.
    static std::vector<int32_t> Shown(const UiTownCollectionCostumeWindow& costumes) {
        std::vector<int32_t> groups;
        for (const auto* g : costumes.Groups()) groups.push_back(g->group);
        return groups;
    }
    /// A missing costume's icon is tinted.
    static bool Greyed(const UiItemSlot& slot) {
        // Colour is the only sign of a missing costume that is read here: a plain white icon
        // counts as collected, and any other tint as missing.
        const auto* icon = slot.Owner().Find("imageIcon")->GetComponent<engine::Image>();
        return !(icon->GetColor() == engine::Color::White());
    }
    static std::string LabelText(const engine::Component& c, std::string_view node) {
        return c.Owner().Find(node)->GetComponent<engine::Label>()->Text();
    }
    // One flag per bonus in the row's data order, read from the data and not from the widgets, so
    // it also works for a collapsed row, which has no bonus slots.
    static std::vector<bool> Bonuses(const UiCollectionCostumeData& row) {
        std::vector<bool> active;
        for (const auto& s : row.CollectionSetData) active.push_back(s.IsApply);
        return active;
    }
};

// The group bar covers only the shown grade, and the costume bar covers all grades. One collected
// costume of 25 is 4% even though the shown grade has no groups at all, which gives 0 of 0.
TEST_F(CostumeCollection, OpensOnMythicWhichTheSampleGameLeavesEmpty) {
    Collect({20101});
    UiTownCollectionCostumeWindow* costumes = OpenGrade(-1);
    EXPECT_EQ(costumes->CurrentGrade(), ITEM_GRADE_TYPE::MYTHIC);
    EXPECT_EQ(costumes->GradeTabs()->CurrentTabIndex(), 5);
    EXPECT_TRUE(costumes->Groups().empty());
    EXPECT_EQ(costumes->GroupProgress()->Text(), "0% (0/0)");
    EXPECT_FLOAT_EQ(costumes->GroupProgress()->Value(), 0.f);
    EXPECT_EQ(costumes->CostumeProgress()->Text(), "4% (1/25)") << "collected of every costume, whatever the grade";

    // Another grade is chosen before quitting, so the check after reopening would fail if the last
    // grade were remembered.
    costumes->OnClickTabIndex(1);
    window->Quit();
    window->Open();
    EXPECT_EQ(window->CostumeWindow()->CurrentGrade(), ITEM_GRADE_TYPE::MYTHIC) << "reopened on MYTHIC";
    EXPECT_EQ(window->CostumeWindow()->GradeTabs()->CurrentTabIndex(), 5);
}

// `order` is the expected group order from top to bottom. Group 6 has no list of bonus flags here,
// only its completeness.
struct RowCase {
    const char* name;
    std::vector<int32_t> collected;
    std::vector<int32_t> order;
    std::vector<bool> group1Bonuses;
    bool group1Complete;
    bool group6Complete;
    std::string groupBar;
};

class CostumeRows : public CostumeCollection, public ::testing::WithParamInterface<RowCase> {};

// Incomplete groups are ordered by share, not by count. With only 20101 collected, group 6 stands
// at 1 of 3 and group 1 at 1 of 5, so group 6 leads. With 20102 to 20104, group 1 has 3 of 5
// against 0 of 3 and leads. On a tie, at nothing or at everything, the order is 1 and then 6.
TEST_P(CostumeRows, ListCompleteGroupsFirstThenByShareWithTheirBonusesActiveFromTheirCount) {
    const RowCase& c = GetParam();
    Collect(c.collected);
    UiTownCollectionCostumeWindow* costumes = OpenGrade(0);
    EXPECT_EQ(Shown(*costumes), c.order);
    UiCollectionCostumeController* list = costumes->Controller();
    ASSERT_EQ(list->GetSetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const UiCollectionCostumeData* row = list->Row(i);
        // The rows change places from case to case, so each one is recognised by its group key and
        // not by its index.
        if (row->GroupKey == 1) {
            EXPECT_EQ(Bonuses(*row), c.group1Bonuses);
            EXPECT_EQ(row->IsComplete, c.group1Complete);
        } else {
            EXPECT_EQ(row->IsComplete, c.group6Complete);
        }
    }
    // The group bar counts complete groups only: three of five costumes still give 0 of 2, while
    // all three heads give 1 of 2, or 50%.
    EXPECT_EQ(costumes->GroupProgress()->Text(), c.groupBar);
}

// Group 1 holds 20101..20105, group 6 the heads 20101, 20201 and 20301.
INSTANTIATE_TEST_SUITE_P(
    Cases, CostumeRows,
    ::testing::Values(RowCase{"NothingCollected", {}, {1, 6}, {false, false, false}, false, false, "0% (0/2)"},
                      RowCase{"OneOfGroupOneOnly", {20102}, {1, 6}, {false, false, false}, false, false, "0% (0/2)"},
                      RowCase{"AHeadCountsMoreInTheSmallerGroup", {20101}, {6, 1}, {false, false, false}, false, false, "0% (0/2)"},
                      RowCase{"ThreeOfFive", {20102, 20103, 20104}, {1, 6}, {true, false, false}, false, false, "0% (0/2)"},
                      RowCase{"EveryHead", {20101, 20201, 20301}, {6, 1}, {false, false, false}, false, true, "50% (1/2)"},
                      RowCase{"Everything", {20101, 20102, 20103, 20104, 20105, 20201, 20301}, {1, 6}, {true, true, true}, true, true,
                              "100% (2/2)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Group 1 has 2 of 5 and group 6 has 0 of 3, so group 1 is the first view. Its two-piece bonus is
// already earned, yet no bonus slot may exist while the row is collapsed.
TEST_F(CostumeCollection, ARowShowsCollectedCostumesFirstAndGreysTheOthers) {
    Collect({20102, 20104});
    UiTownCollectionCostumeWindow* costumes = OpenGrade(0);
    std::vector<UiCollectionCostumeSlot*> views = costumes->Controller()->Views();
    ASSERT_EQ(views.size(), 2u);
    UiCollectionCostumeSlot* group1 = views[0];
    ASSERT_EQ(group1->CurrentData()->GroupKey, 1);
    // Only part of the title is compared, so whatever else the row adds to it does not matter
    // here.
    EXPECT_NE(group1->Title().find("일반 의상 수집"), std::string::npos);
    std::vector<std::pair<int32_t, bool>> shown;
    for (UiItemSlot* slot : group1->GetCostumeSlotInstances()) shown.emplace_back(slot->CachedReward().Index, Greyed(*slot));
    // Each collected one went to the front as it came: the later in the table, the earlier shown.
    EXPECT_EQ(shown, (std::vector<std::pair<int32_t, bool>>{{20104, false}, {20102, false}, {20101, true}, {20103, true},
                                                             {20105, true}}));
    EXPECT_TRUE(group1->GetSetSlotInstances().empty()) << "bonuses show only when the row is expanded";
}

TEST_F(CostumeCollection, ExpandingARowShowsItsBonusesAndCollapsesTheOther) {
    Collect({20102, 20103, 20104});
    UiTownCollectionCostumeWindow* costumes = OpenGrade(0);
    UiCollectionCostumeController* list = costumes->Controller();
    // Setting the toggle stands for the player's tap. The frames after it let the list rebuild its
    // cells at their new sizes.
    list->Views()[0]->ExpandToggle()->SetIsOn(true);
    driver.Frames(2);
    EXPECT_TRUE(list->Row(0)->IsExpand);
    // The views are fetched again after the rebuild, because a recycling list is free to show a
    // row in another cell object.
    std::vector<UiCollectionCostumeSlot*> views = list->Views();
    ASSERT_GE(views.size(), 2u);
    std::vector<std::pair<std::string, bool>> bonuses;
    for (UiCollectionSetSlot* slot : views[0]->GetSetSlotInstances()) bonuses.emplace_back(slot->SetOrderText() + "|" + slot->StatText(), slot->IsToggleOn());
    // Three pieces reach the bonus at 2 but not those at 4 and 5. The later bonuses are still
    // listed, with their toggles off.
    EXPECT_EQ(bonuses, (std::vector<std::pair<std::string, bool>>{{"2 피스|공격력 +10 ", true}, {"4 피스|공격력 +20 ", false},
                                                                  {"5 피스|공격력 +25 ", false}}));
    // The list must take the expanded height for this row; with the collapsed one, the bonus slots
    // would run into the next row.
    EXPECT_FLOAT_EQ(list->GetCellSize(0), list->Row(0)->ExpandedSize);

    // Only the second row's toggle is touched, so the first row's collapse must come from the list
    // itself. Its bonus slots have to go as well, not just its flag.
    views[1]->ExpandToggle()->SetIsOn(true);
    driver.Frames(2);
    EXPECT_FALSE(list->Row(0)->IsExpand);
    EXPECT_TRUE(list->Row(1)->IsExpand);
    views = list->Views();
    EXPECT_TRUE(views[0]->GetSetSlotInstances().empty());
    EXPECT_EQ(views[1]->GetSetSlotInstances().size(), 1u);
}

// The window stays on the grade it opens with, which has no groups, so the grid's contents cannot
// come from the shown list.
TEST_F(CostumeCollection, TheStatGridListsEveryActiveBonusOfEveryGradeLastFirst) {
    // Group 1 at two pieces (attack 10), group 6 complete (max HP 100), group 2 at two pieces (attack 20).
    Collect({20101, 20102, 20201, 20301, 20202});
    UiTownCollectionCostumeWindow* costumes = OpenGrade(-1);
    std::vector<std::string> shown;
    for (UiStatSlot* slot : costumes->StatSlots()) shown.push_back(LabelText(*slot, "_lbStats") + " " + LabelText(*slot, "_lbStatsAmount"));
    // Equal stats are added into one line: attack 10 from group 1 and 20 from group 2 make 30. The
    // health bonus of group 6 stands above it because the last stat gathered is shown first.
    EXPECT_EQ(shown, (std::vector<std::string>{"최대 체력 + 100", "공격력 + 30"}));
    driver.Frames(2);
    EXPECT_EQ(costumes->StatGrid()->ConstraintCount(), 2) << "two columns in either orientation";
}

struct HeightCase {
    float width;
    int32_t columns;
    float collapsed;
    float expanded;
};

class CostumeRowHeight : public CostumeCollection, public ::testing::WithParamInterface<HeightCase> {};

// Group 1 has five costumes and three bonuses. The expected columns match the width less 40,
// divided by 130 and rounded down: 960 gives 7, 360 gives 2, 240 gives 1. One line of cells is 56
// + 12 + 12 + 130 = 210. Two columns need three lines: 80 + 3 × 130 + 2 × 12 = 494. One column
// needs five: 80 + 650 + 48 = 778.
TEST_P(CostumeRowHeight, FollowsTheColumnsThatFitAndTheBonusRows) {
    const HeightCase& c = GetParam();
    UiTownCollectionCostumeWindow* costumes = OpenGrade(0);
    engine::SceneObject* object = Build("UiCollectionCostumeSlot");
    auto* view = object->GetComponent<UiCollectionCostumeSlot>();
    // Nothing is collected, so both groups tie at zero and group 1 is the first row. The data
    // comes from the window, while the view that measures it is built separately.
    UiCollectionCostumeData* group1 = costumes->Controller()->Row(0);
    ASSERT_EQ(group1->GroupKey, 1);
    // Template sizes: cells 130 with spacing 12 and side margins 20, a title of 56, row margins 12 and 12; bonus
    // rows of 70 with spacing 8 inside margins of 10 and 10.
    EXPECT_FLOAT_EQ(view->GetCaculateCellSize(group1, c.width), c.collapsed);
    // Measuring also writes the column count and the expanded height into the row's data, so both
    // are read only after the call. A change that made the measuring free of side effects would
    // break them.
    EXPECT_EQ(group1->GridCount, c.columns);
    // In each case expanding adds 254, which is three bonus rows at 70 + 8 plus the two margins of
    // 10.
    EXPECT_FLOAT_EQ(group1->ExpandedSize, c.expanded);
    // The flag is set directly, with no toggle or list involved, to show that the same call picks
    // its result by the flag alone.
    group1->IsExpand = true;
    EXPECT_FLOAT_EQ(view->GetCaculateCellSize(group1, c.width), c.expanded);
}

INSTANTIATE_TEST_SUITE_P(Widths, CostumeRowHeight,
                         ::testing::Values(HeightCase{1000, 7, 210, 464}, HeightCase{400, 2, 494, 748},
                                           HeightCase{280, 1, 778, 1032},
                                           // Narrower than one cell: still one column, never a division by zero.
                                           HeightCase{100, 1, 778, 1032}));

// The popup lists a group once for each membership of the costume, whatever grade a collection
// window would show.
TEST_F(CostumeCollection, TheCostumePopupShowsAPanelPerGroupOfTheCostume) {
    Collect({20101, 20103});
    UiLobbyCostumePopupWindow* popup = root->UiLobbyCostumePopupWindow();
    popup->Open();
    popup->SetCostumeTableData(*TableManager::Instance().CostumeTableData()->TryFindData(20101));
    ASSERT_EQ(popup->CollectionSlots().size(), 2u) << "20101 is in group 1 and in group 6";
    UiCollectionCostumeSingleSlot* group1 = popup->CollectionSlots()[0].Get();
    EXPECT_EQ(group1->TitleText(), "일반 의상 수집 ( 2 / 5 )");
    std::vector<bool> active;
    for (UiCollectionSetSlot* slot : group1->SetSlots()) active.push_back(slot->IsToggleOn());
    EXPECT_EQ(active, (std::vector<bool>{true, false, false}));
    std::vector<int32_t> order;
    for (UiItemSlot* slot : group1->CostumeSlots()) order.push_back(slot->CachedReward().Index);
    // The same front insertion as in the collection rows: 20101 comes first, then 20103 is put
    // before it, and the missing ones follow in table order.
    EXPECT_EQ(order, (std::vector<int32_t>{20103, 20101, 20102, 20104, 20105}));
    EXPECT_EQ(popup->CollectionSlots()[1]->TitleText(), "머리 모음 ( 1 / 3 )");

    // 20405 belongs to a single group. A count of one proves that the two earlier panels were
    // removed first, since adding to them would give three.
    popup->SetCostumeTableData(*TableManager::Instance().CostumeTableData()->TryFindData(20405));
    EXPECT_EQ(popup->CollectionSlots().size(), 1u) << "the panels of the costume before are gone";
    popup->Quit();
    EXPECT_TRUE(popup->CollectionSlots().empty());
}

} // namespace
} // namespace collection_test
