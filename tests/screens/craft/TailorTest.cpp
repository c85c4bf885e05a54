// The tailor: building pairs and their summed price, removing a pair, auto-mix, the request of twenty codes, the
// answer's charge, and the confirmation popup's rows, sum and question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/requests/NetItemRequests.h"
#include "player/inventory/MixPairData.h"
#include "screens/craft/UiMixConfirmPopupWindow.h"
#include "screens/craft/UiTownCostumeWindow.h"
#include "screens/inventory/UiInventoryWindows.h"
#include "tests/screens/craft/CraftTestSupport.h"
#include "ui/widgets/UiItemStateSlot.h"

namespace craft_test {
namespace {

// Plays the tailor's mix window from pick to answer: bag costumes clicked on the grid gather into
// pairs of one grade, and the complete pairs go through the confirmation popup into one request.
// The fixture opens the window, clicks slots and turns the pairs and rows into plain values to
// compare. Each test fills the bag before it opens the window, because a pick needs a slot on the
// grid. Some tests call Mix() or the answer handler directly, which skips the popup or the wait
// for a reply.
class TailorTest : public CraftTest {
protected:
    void SetUp() override {
        CraftTest::SetUp();
        tailor = root->UiTownCostumeWindow();
        ASSERT_NE(tailor, nullptr);
    }
    // ReopeningStartsEmpty goes on using the pointer from its first call after a second one, so
    // both openings must give the same window object.
    UiTownCostumeMixWindow* OpenMix() {
        tailor->Open();
        return tailor->MixWindow();
    }
    // Clicks the slot that shows the costume, so the grid has to offer it under the current
    // filter. Without a slot the assertion ends only this helper; the test runs on with the
    // failure recorded.
    void Pick(const NetBagData& entry) {
        UiInventoryCostumeWindow* grid = tailor->MixWindow()->InventoryWindow();
        InventorySlotData* slot = SlotOf(grid, entry);
        ASSERT_NE(slot, nullptr) << "no slot for " << entry.serial_code;
        grid->OnClickInvneorySlot(slot);
    }
    // Kinds run from 1 to 5 and then start over: four of grade 2 are 20201 to 20204, and a sixth
    // would repeat the first id. Tests keep these pointers while they add more costumes, so the
    // bag entries must stay at their addresses.
    std::vector<NetBagData*> Costumes(int grade, int count) {
        std::vector<NetBagData*> out;
        for (int i = 0; i < count; ++i) out.push_back(&CostumeEntry(Costume(grade, 1 + i % 5)));
        return out;
    }
    // Writes each pair as its grade, negative while it lacks its second costume: five grade 1
    // picks read as {1, 1, -1}.
    static std::vector<int> Grades(const UiTownCostumeMixWindow& mix) {
        std::vector<int> grades;
        // An empty pair waits at the end for the next pick; it shows no row and is never sent.
        for (const MixPairData* pair : mix.MixPairs())
            if (!pair->IsEmpty()) grades.push_back(pair->IsComleteSlot() ? pair->MixTargetGrade : -pair->MixTargetGrade);
        return grades;
    }
    static std::vector<std::string> Numbers(const UiTownCostumeMixWindow& mix) {
        std::vector<std::string> numbers;
        for (const auto& row : mix.PairRows()) numbers.push_back(row->NumberLabel()->Text());
        return numbers;
    }

    UiTownCostumeWindow* tailor = nullptr;
};

TEST_F(TailorTest, PairsSumTheirPriceAndAPairRemovedRenumbersTheRest) {
    auto twos = Costumes(2, 4);
    auto threes = Costumes(3, 2);
    UiTownCostumeMixWindow* mix = OpenMix();
    EXPECT_EQ(tailor->CurrentTabType(), UiTownCostumeWindow::TAB_TYPE::MIX);
    for (NetBagData* c : twos) Pick(*c);
    EXPECT_EQ(mix->CostList(), (std::vector<Cost>{Cost(REWARD_TYPE::GOLD, 12000, 0)})) << "two pairs at 6,000 gold";
    mix->SortHandler().SetGradeFilter(INVENTORY_GRADE_FILTER::NONE);  // other grades stay on the grid
    mix->InventoryWindow()->Refresh();
    for (NetBagData* c : threes) Pick(*c);
    EXPECT_EQ(Grades(*mix), (std::vector<int>{2, 2, 3}));
    EXPECT_EQ(Numbers(*mix), (std::vector<std::string>{"1", "2", "3"}));
    Pick(*twos[1]);  // the second costume of pair 1 takes the whole pair
    EXPECT_EQ(Grades(*mix), (std::vector<int>{2, 3}));
    EXPECT_EQ(Numbers(*mix), (std::vector<std::string>{"1", "2"}));
    // 6,000 for the grade 2 pair that is left and 9,000 for the grade 3 pair.
    EXPECT_EQ(mix->CostList(), (std::vector<Cost>{Cost(REWARD_TYPE::GOLD, 15000, 0)}));
}

TEST_F(TailorTest, RefusalsOfThePicks) {
    NetBagData& top = CostumeEntry(Costume(5, 1));
    auto twos = Costumes(2, 1);
    auto threes = Costumes(3, 1);
    UiTownCostumeMixWindow* mix = OpenMix();
    // Grades 5, 2 and 3 all need a slot here, so that the pick itself does the refusing and not
    // the filter.
    mix->SortHandler().SetFilterMode(INVENTORY_FILTER_MODE::DISABLE);
    mix->InventoryWindow()->Refresh();
    Pick(top);
    EXPECT_TRUE(mix->MixPairs().empty() || mix->MixPairs().front()->IsEmpty()) << "grade 5 is not mixable";
    Pick(*twos[0]);
    Pick(*threes[0]);
    EXPECT_EQ(Toast(), "같은 등급만 선택이 가능합니다.");
    EXPECT_EQ(Grades(*mix), (std::vector<int>{-2}));
}

TEST_F(TailorTest, AutoMixPairsTheLowestGradeAndLeavesNoHalfPair) {
    // Five costumes give two pairs. The fifth stays out instead of opening a half pair, and the
    // four of grade 2 are left alone.
    Costumes(1, 5);
    Costumes(2, 4);
    UiTownCostumeMixWindow* mix = OpenMix();
    mix->OnClickAutoMix();
    EXPECT_EQ(Grades(*mix), (std::vector<int>{1, 1}));
}

TEST_F(TailorTest, AutoMixKeepsToTheGradeOfTheFirstPair) {
    auto threes = Costumes(3, 4);
    Costumes(1, 4);
    UiTownCostumeMixWindow* mix = OpenMix();
    // The pair picked by hand fixes the grade: auto-mix adds the other two of grade 3 although
    // four of the lower grade 1 are free.
    Pick(*threes[0]);
    Pick(*threes[1]);
    mix->OnClickAutoMix();
    EXPECT_EQ(Grades(*mix), (std::vector<int>{3, 3}));
}

TEST_F(TailorTest, AutoMixWithNothingToMixSaysSo) {
    CostumeEntry(Costume(5, 1));
    UiTownCostumeMixWindow* mix = OpenMix();
    mix->OnClickAutoMix();
    EXPECT_EQ(Toast(), " 합성 할 수 있는 코스튬이 없습니다.");
}

TEST_F(TailorTest, TheMixSendsTheCompletePairsOnlyAndASuccessChargesWhatWasSent) {
    auto ones = Costumes(1, 5);
    ui_test::SentRequests<NetMixCostumeMultiple> sent;
    UiTownCostumeMixWindow* mix = OpenMix();
    for (NetBagData* c : ones) Pick(*c);
    EXPECT_EQ(Grades(*mix), (std::vector<int>{1, 1, -1}));
    mix->OnClickMix();
    UiMixConfirmPopupWindow* popup = root->UiMixConfirmPopupWindow();
    ASSERT_TRUE(popup->IsOpen(false));
    // The popup counts costumes, not pairs: two complete pairs make 4, at 3,000 gold a pair.
    EXPECT_EQ(popup->AmountLabel()->Text(), "4");
    EXPECT_EQ(popup->MixCostList(), (std::vector<Cost>{Cost(REWARD_TYPE::GOLD, 6000, 0)})) << "the half pair costs nothing";
    popup->OnClickMixButton();
    EXPECT_EQ(Message(), "| 골드 6,000 가 소모됩니다. 합성하시겠습니까?");
    PressOk();
    driver.Frames(2);
    EXPECT_FALSE(popup->IsOpen(false));
    std::string body = "mixCostumeMultiple {";
    const int64_t codes[4] = {ones[0]->serial_code, ones[1]->serial_code, ones[2]->serial_code, ones[3]->serial_code};
    // The body holds twenty numbered codes however few are picked: the four paired costumes fill
    // serialCode1 to serialCode4 in pick order, and the other sixteen are 0.
    for (int i = 0; i < 20; ++i)
        body += (i ? "," : "") + std::string("\"serialCode") + std::to_string(i + 1) + "\":" + std::to_string(i < 4 ? codes[i] : 0);
    EXPECT_EQ(sent.Bodies(driver), std::vector<std::string>{body + "}"});
    // The unsent request's answer emptied the window and took nothing.
    EXPECT_TRUE(mix->MixPairs().empty());
    EXPECT_EQ(Player().gold, 1'000'000);
    for (NetBagData* c : {ones[0], ones[1]}) Pick(*c);
    // One grade 1 pair goes out, so the OK answer takes 3,000 and leaves 997,000.
    mix->Mix();
    mix->OnReceiveMixCostume(RESULT_CODE::OK);
    EXPECT_EQ(Player().gold, 1'000'000 - 3000);
    EXPECT_TRUE(mix->MixPairs().empty());
}

TEST_F(TailorTest, WhileTheRequestIsOnItsWayPicksAndAutoMixDoNothing) {
    auto ones = Costumes(1, 4);
    UiTownCostumeMixWindow* mix = OpenMix();
    Pick(*ones[0]);
    Pick(*ones[1]);
    // No frame runs after this call, so the request is still open when the pick and the auto-mix
    // are tried.
    mix->Mix();
    ASSERT_TRUE(mix->IsProcessMix());
    Pick(*ones[2]);
    mix->OnClickAutoMix();
    EXPECT_EQ(Grades(*mix), (std::vector<int>{1}));
}

TEST_F(TailorTest, ReopeningStartsEmpty) {
    auto ones = Costumes(1, 2);
    UiTownCostumeMixWindow* mix = OpenMix();
    Pick(*ones[0]);
    Pick(*ones[1]);
    tailor->Quit();
    OpenMix();
    EXPECT_TRUE(mix->MixPairs().empty());
    EXPECT_TRUE(mix->PairRows().empty());
    EXPECT_EQ(mix->SortHandler()._currentGradeFlag, INVENTORY_GRADE_FILTER::GRADE_6);
}

// ---- The confirmation popup ----

TEST_F(TailorTest, ThePopupListsEveryCostumeOfTheCompletePairsAndDecliningKeepsItOpen) {
    auto ones = Costumes(1, 4);
    auto twos = Costumes(2, 3);
    UiTownCostumeMixWindow* mix = OpenMix();
    mix->SortHandler().SetGradeFilter(INVENTORY_GRADE_FILTER::NONE);
    for (NetBagData* c : ones) Pick(*c);
    // Set again so the grid offers grade 2, whatever the grade 1 picks did to the filter.
    mix->SortHandler().SetGradeFilter(INVENTORY_GRADE_FILTER::NONE);
    mix->InventoryWindow()->Refresh();
    for (NetBagData* c : twos) Pick(*c);
    ASSERT_EQ(Grades(*mix), (std::vector<int>{1, 1, 2, -2}));
    mix->OnClickMix();
    UiMixConfirmPopupWindow* popup = root->UiMixConfirmPopupWindow();
    // Two rows for each of the 3 complete pairs; the third grade 2 costume has no partner and gets
    // none.
    EXPECT_EQ(popup->Rows().size(), 6u);
    EXPECT_EQ(popup->AmountLabel()->Text(), "6");
    EXPECT_EQ(popup->MixCostList(), (std::vector<Cost>{Cost(REWARD_TYPE::GOLD, 12000, 0)})) << "3,000 + 3,000 + 6,000";
    popup->OnClickMixButton();
    PressCancel();
    driver.Frames(2);
    EXPECT_TRUE(popup->IsOpen(false));
    EXPECT_FALSE(mix->IsProcessMix());
    popup->OnClickCancelButton();
    EXPECT_FALSE(popup->IsOpen(false));
    EXPECT_TRUE(popup->Rows().empty());
}

TEST_F(TailorTest, AnUnaffordableMixIsRefusedAndThePopupCloses) {
    auto ones = Costumes(1, 2);
    // The pair costs 3,000. The refusal comes at the popup's mix button, before a request starts.
    Player().gold = 100;
    UiTownCostumeMixWindow* mix = OpenMix();
    for (NetBagData* c : ones) Pick(*c);
    mix->OnClickMix();
    UiMixConfirmPopupWindow* popup = root->UiMixConfirmPopupWindow();
    popup->OnClickMixButton();
    EXPECT_EQ(Toast(), "합성 비용이 모자랍니다.");
    EXPECT_FALSE(popup->IsOpen(false));
    EXPECT_FALSE(mix->IsProcessMix());
}

} // namespace
} // namespace craft_test
