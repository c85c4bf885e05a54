// The collection window and its shared widgets: the tab it opens on and the header it shows, the job tab, the
// progress bar's percentage (rounded up, a zero maximum shown empty) and the set bonus row's texts and look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pools/GameObjectPoolManager.h"
#include "screens/collection/UiTownCollectionCostumeWindow.h"
#include "screens/collection/UiTownCollectionMonsterCardWindow.h"
#include "screens/lobby/UiUtilHeader.h"
#include "tests/screens/collection/CollectionTestSupport.h"
#include "ui/framework/UiBaseMenuTab.h"
#include "ui/widgets/UiCollectionWidgets.h"

namespace collection_test {
namespace {

using TAB = UiTownCollectionWindow::TAB_TYPE;

// The second half matters as much as the first: the window is left on the monster card tab and
// must still come back on the costume tab, so no tab choice may survive Quit.
TEST_F(CollectionTest, OpensOnTheCostumeTabUnderItsHeaderWhateverTabWasLeft) {
    window->Open();
    EXPECT_EQ(window->CurrentTabType(), TAB::COSTUME);
    EXPECT_TRUE(window->CostumeWindow()->IsOpen(false));
    ASSERT_TRUE(UiUtil::CurrentHeaderData().has_value());
    EXPECT_EQ(*UiUtil::CurrentHeaderData(), HeaderData(RESOURCE_COIN_FLAG::NONE, "컬렉션"));

    // Menu index 1 stands for MONSTERCARD, as 0 does for COSTUME and 2 for JOB. The click must
    // both open the new tab window and close the one before it.
    window->OnClickMenuTab(1);
    EXPECT_EQ(window->CurrentTabType(), TAB::MONSTERCARD);
    EXPECT_TRUE(window->MonsterCardWindow()->IsOpen(false));
    EXPECT_FALSE(window->CostumeWindow()->IsOpen(false));
    window->Quit();
    EXPECT_FALSE(window->MonsterCardWindow()->IsOpen(false)) << "no tab window outlives the window";
    EXPECT_EQ(window->CurrentWindow(), nullptr);
    EXPECT_FALSE(UiUtil::CurrentHeaderData().has_value()) << "the header returns";

    window->Open();
    EXPECT_EQ(window->CurrentTabType(), TAB::COSTUME);
    // The tab strip keeps its own index, so it is checked beside the window's type; a reset of
    // only one would highlight a tab whose window is closed.
    EXPECT_EQ(window->MenuTab()->CurrentTabIndex(), 0);
    EXPECT_TRUE(window->CostumeWindow()->IsOpen(false));
    EXPECT_FALSE(window->MonsterCardWindow()->IsOpen(false));
}

// The tab is set by type here, not through a menu click, so the menu index of 2 shows that
// SetGroupWindowTab also moves the tab strip.
TEST_F(CollectionTest, TheJobTabShowsItsEmptyWindowAndClosesTheTabBefore) {
    window->Open();
    window->SetGroupWindowTab(TAB::JOB);
    EXPECT_TRUE(window->JobWindow()->IsOpen(false));
    EXPECT_FALSE(window->CostumeWindow()->IsOpen(false));
    EXPECT_EQ(window->MenuTab()->CurrentTabIndex(), 2);
    // A value past the tabs opens nothing and keeps the job tab, so one tab window stays open.
    window->SetGroupWindowTab(TAB::MAX);
    EXPECT_TRUE(window->JobWindow()->IsOpen(false));
}

// The text holds the rounded percentage, while the bar holds the exact share, so the two can
// differ for the same counts.
struct ProgressCase {
    int32_t current;
    int32_t max;
    std::string text;
    float bar;
};

class CollectionProgress : public CollectionTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(CollectionProgress, ShowsThePercentageRoundedUpAndTheCounts) {
    const ProgressCase& c = GetParam();
    window->Open();
    UiCollectionProgressSlot* bar = window->CostumeWindow()->CostumeProgress();
    // The format's {0} is the percentage, {1} the current count and {2} the maximum. For 1 of 3
    // the share is 33.3 percent, which is rounded up to "34% (1/3)", while the bar stays at one
    // third.
    bar->SetProgress(c.current, c.max, "{0}% ({1}/{2})");
    EXPECT_EQ(bar->Text(), c.text);
    EXPECT_FLOAT_EQ(bar->Value(), c.bar);
}

// The edges are the reason for these rows: 1 of 300 shows 1% and not 0%, and 299 of 300 already
// reads 100% though the bar is not full. With 0 of 0 there is no share to divide, and both text
// and bar must show zero.
INSTANTIATE_TEST_SUITE_P(Cases, CollectionProgress,
                         ::testing::Values(ProgressCase{0, 0, "0% (0/0)", 0.f}, ProgressCase{1, 3, "34% (1/3)", 1.f / 3.f},
                                           ProgressCase{1, 300, "1% (1/300)", 1.f / 300.f},
                                           ProgressCase{299, 300, "100% (299/300)", 299.f / 300.f},
                                           ProgressCase{3, 3, "100% (3/3)", 1.f}, ProgressCase{0, 25, "0% (0/25)", 0.f}));

struct SetSlotCase {
    const char* name;
    std::vector<Stat> stats;
    int32_t pieces;
    bool active;
    std::string statText;
    std::string pieceText;
};

class CollectionSetSlotText : public CollectionTest, public ::testing::WithParamInterface<SetSlotCase> {};

TEST_P(CollectionSetSlotText, ShowsEachStatThePieceCountAndWhetherItIsActive) {
    const SetSlotCase& c = GetParam();
    // The row comes from the object pool under the main canvas, as no window is opened here. The
    // null check has to come before Owner() is read.
    engine::Transform* spawned = GameObjectPoolManager::Instance().SpawnUiPrefab("UiCollectionSetSlot", UiUtil::MainCanvas());
    ASSERT_NE(spawned, nullptr);
    engine::SceneObject* object = &spawned->Owner();
    auto* slot = object->GetComponent<UiCollectionSetSlot>();
    slot->SetStat(c.stats);
    slot->SetSetIndex(c.pieces);
    if (c.active) slot->SetComleteState();
    else slot->SetNoneState();
    EXPECT_EQ(slot->StatText(), c.statText);
    EXPECT_EQ(slot->SetOrderText(), c.pieceText);
    EXPECT_EQ(slot->State(), c.active ? UiCollectionSetSlot::SLOT_STATE::COMPLETE : UiCollectionSetSlot::SLOT_STATE::NONE);
    EXPECT_EQ(slot->IsToggleOn(), c.active);
    // The two state objects exclude each other: exactly one is active after either setter.
    EXPECT_EQ(object->Find("stateComplete")->ActiveSelf(), c.active);
    EXPECT_EQ(object->Find("stateNone")->ActiveSelf(), !c.active);
}

// Each stat is written as name, plus sign, value and a trailing blank, so two stats join without a
// separator and the last blank stays in the text. An empty stat list gives an empty text but keeps
// its piece count.
INSTANTIATE_TEST_SUITE_P(
    Cases, CollectionSetSlotText,
    ::testing::Values(SetSlotCase{"NoStats", {}, 3, false, "", "3 피스"},
                      SetSlotCase{"OneStat", {Stat(STAT_TYPE::ATK, 10)}, 2, true, "공격력 +10 ", "2 피스"},
                      SetSlotCase{"TwoStats", {Stat(STAT_TYPE::HP_MAX, 400), Stat(STAT_TYPE::DEF, 40)}, 4, false,
                                  "최대 체력 +400 방어력 +40 ", "4 피스"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace collection_test
