// The alchemist: its tabs; the potion tab's taps, holds, prices and closing records; the equipment mix's circle,
// auto-select, request, reply and result view; the bless tab's picks, compare lines, wait and the facade's answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tables/TableUtil.h"
#include "engine/ui/Selectable.h"
#include "net/requests/NetItemRequests.h"
#include "screens/craft/UITownEquipmentMixWindow.h"
#include "screens/craft/UiTownBlessEquipmentWindow.h"
#include "screens/craft/UiTownEnchantWindow.h"
#include "screens/inventory/UiInventoryWindows.h"
#include "tests/screens/craft/CraftTestSupport.h"
#include "ui/widgets/UiCostSlot.h"
#include "ui/widgets/UiDetailWidgets.h"
#include "ui/widgets/UiItemSlot.h"
#include "ui/widgets/UiItemStateSlot.h"

namespace craft_test {
namespace {

using Potion = UiTownEnchantPotionWindow;

// Base for the potion, mix and bless tests. Each test opens the window itself, so it can first set
// up skills, gold and bag entries.
class AlchemistTest : public CraftTest {
protected:
    void SetUp() override {
        CraftTest::SetUp();
        alchemist = root->UiTownEnchantWindow();
        ASSERT_NE(alchemist, nullptr);
        // Upgrades cost skill points as well as gold, so a generous amount keeps cost out of the
        // tests that are not about it.
        Player().skill_point = 1000;
    }
    // Taps the slot that shows the entry. An entry that the grid's current tab or filter hides has
    // no slot and fails here. The assertion leaves only this helper, so the calling test goes on.
    void Pick(UiInventoryBase* grid, const NetBagData& entry) {
        InventorySlotData* slot = SlotOf(grid, entry);
        ASSERT_NE(slot, nullptr) << "no slot for " << entry.serial_code;
        grid->OnClickInvneorySlot(slot);
    }
    /// A tap of the potion's button: press, release, click.
    static void Tap(Potion& potion, bool hp) {
        // The order is that of a real button: the press starts the hold, the release ends it, and
        // the click arrives last. The click performs the upgrade only when the hold has not
        // already done so.
        if (hp) potion.OnPointerDownHPPotion();
        else potion.OnPointerDownMPPotion();
        potion.OnPointerUpEnhance();
        if (hp) potion.OnClickUpgradeHpPotion();
        else potion.OnClickUpgradeMpPotion();
    }
    // Gives -1 for a skill the player lacks, which keeps it apart from a real level.
    int SkillLevel(int32_t id) {
        const NetSkillData* skill = Store().FindSkillData(id);
        return skill ? skill->level : -1;
    }

    UiTownEnchantWindow* alchemist = nullptr;
};

TEST_F(AlchemistTest, OpensOnThePotionTabAndHandsTheBlessTabToTheFacade) {
    alchemist->Open();
    EXPECT_EQ(alchemist->CurrentTabType(), UiTownEnchantWindow::TAB_TYPE::POTION);
    EXPECT_TRUE(alchemist->PotionWindow()->IsOpen(false));
    // Each switch has to close the tab before it, and Quit has to close whichever tab is open at
    // the end.
    alchemist->SetGroupWindowTab(UiTownEnchantWindow::TAB_TYPE::ENCHANT);
    EXPECT_FALSE(alchemist->PotionWindow()->IsOpen(false));
    EXPECT_TRUE(alchemist->UiTownBlessEquipmentWindow()->IsOpen(false));
    alchemist->SetGroupWindowTab(UiTownEnchantWindow::TAB_TYPE::MIX);
    EXPECT_TRUE(alchemist->MixWindow()->IsOpen(false));
    alchemist->Quit();
    EXPECT_FALSE(alchemist->MixWindow()->IsOpen(false));
}

// ---- Potions ----

TEST_F(AlchemistTest, ATapUpgradesOnceAndClosingRecordsOnlyTheUpgradedPotion) {
    Skill(Potion::HP_SKILL, 1);
    Skill(Potion::MP_SKILL, 1);
    alchemist->Open();
    Potion* potion = alchemist->PotionWindow();
    for (int i = 0; i < 3; ++i) Tap(*potion, true);
    EXPECT_EQ(SkillLevel(Potion::HP_SKILL), 4);
    // The tab counts its upgrades per potion while it is open; this count is what the closing
    // record is made from.
    EXPECT_EQ(potion->UpgradeData(Potion::POTION_TYPE::HP).EnhanceCount, 3);
    EXPECT_EQ(Toast(), "") << "a tap shows no toast";
    EXPECT_EQ(potion->Slot(Potion::POTION_TYPE::HP)->LevelLabel()->Text(), "Lv. 4");
    // Levels 2, 3 and 4 cost 1,000, 1,500 and 2,000 gold and 2 + 3 + 4 skill points.
    EXPECT_EQ(Player().gold, 1'000'000 - 4500);
    EXPECT_EQ(Player().skill_point, 1000 - 9);
    // Upgrades are saved up and reported once on closing. Three taps therefore give one record and
    // not three, and the untouched mana potion gives none.
    EXPECT_TRUE(RecordKinds().empty()) << "nothing is reported while the tab is open";
    alchemist->Quit();
    ASSERT_EQ(RecordKinds(), std::vector<RECORD_TYPE>{RECORD_TYPE::ENHANCE_SKILL});
    // The second word is the number of upgrades made, 3, and not the level reached, 4.
    EXPECT_EQ(RecordWords().front(), (std::vector<uint32_t>{1000, 3}));
    alchemist->Open();
    // Without this reset, the next closing would report the same three upgrades again.
    EXPECT_EQ(alchemist->PotionWindow()->UpgradeData(Potion::POTION_TYPE::HP).EnhanceCount, 0) << "counts start again";
}

TEST_F(AlchemistTest, AHoldRepeatsAfterItsBudgetAndTheReleaseAddsNothing) {
    Skill(Potion::HP_SKILL, 1);
    Skill(Potion::MP_SKILL, 1);
    alchemist->Open();
    Potion* potion = alchemist->PotionWindow();
    potion->OnPointerDownMPPotion();
    // 1.1 seconds is just short of the first repeat. The next 0.4 bring the hold to 1.5 seconds,
    // which covers the repeats at 1.2 and 1.38 but not the one due at 1.56, so the level goes from
    // 1 to 3.
    driver.RunFor(1.1);
    EXPECT_EQ(SkillLevel(Potion::MP_SKILL), 1) << "nothing before 1.2 s";
    driver.RunFor(0.4);
    EXPECT_EQ(SkillLevel(Potion::MP_SKILL), 3) << "repeats at 1.2 s and 1.38 s";
    EXPECT_EQ(Toast(), "강화중");
    potion->OnPointerUpEnhance();
    // A real button still sends its click after a long press. It must not count as a tap, or each
    // hold would end with one upgrade too many.
    potion->OnClickUpgradeMpPotion();
    // Running on for longer than two repeat intervals shows that the release has really stopped
    // the repeating.
    driver.RunFor(0.5);
    EXPECT_EQ(SkillLevel(Potion::MP_SKILL), 3);
    EXPECT_EQ(SkillLevel(Potion::HP_SKILL), 1) << "only the held potion changes";
}

// A missing skill shares the COMPLETE state with a potion at its top level. Both mean that nothing
// can be bought, so that state alone does not prove a maxed potion.
TEST_F(AlchemistTest, AMissingPotionShowsLevelZeroWithItsButtonOff) {
    Skill(Potion::HP_SKILL, 1);
    alchemist->Open();
    UiPotionSlot* mp = alchemist->PotionWindow()->Slot(Potion::POTION_TYPE::MP);
    EXPECT_EQ(mp->LevelLabel()->Text(), "Lv. 0");
    EXPECT_FALSE(mp->GetButton()->Interactable());
    EXPECT_EQ(mp->CurrentState(), UiPotionSlot::STATE_TYPE::COMPLETE);
    EXPECT_TRUE(alchemist->PotionWindow()->Slot(Potion::POTION_TYPE::HP)->GetButton()->Interactable());
}

TEST_F(AlchemistTest, AnUnaffordableUpgradeIsRefusedAndTheTopLevelIsComplete) {
    Skill(Potion::HP_SKILL, 29);
    Skill(Potion::MP_SKILL, 30);
    // Only the skill points are taken away while the gold stays, so the refusal shows that both
    // costs are checked.
    Player().skill_point = 0;
    alchemist->Open();
    Potion* potion = alchemist->PotionWindow();
    // Level 29 still has a next level, so the tap gets as far as the cost check. Level 30 has
    // none, so its button is already off.
    Tap(*potion, true);
    EXPECT_EQ(Toast(), "비용이 부족합니다.");
    EXPECT_EQ(SkillLevel(Potion::HP_SKILL), 29);
    UiPotionSlot* mp = potion->Slot(Potion::POTION_TYPE::MP);
    EXPECT_EQ(mp->CurrentState(), UiPotionSlot::STATE_TYPE::COMPLETE) << "30 is the table's last level";
    // With no next level there is nothing to describe, and the text must be cleared and not keep
    // an older one.
    EXPECT_EQ(mp->UpgradeDescription()->Text(), "");
    EXPECT_FALSE(mp->GetButton()->Interactable());
}

// ---- Equipment mix ----

class EquipmentMixTest : public AlchemistTest {
protected:
    // Pieces must be in the bag before this call if the grid is to list them on opening.
    UITownEquipmentMixWindow* OpenMix() {
        alchemist->Open();
        alchemist->SetGroupWindowTab(UiTownEnchantWindow::TAB_TYPE::MIX);
        return alchemist->MixWindow();
    }
    // The kinds run from 1 to 8 and start over, so the ninth piece has kind 1 again. The grade is
    // the same for all of them, as a mix requires.
    std::vector<NetBagData*> Pieces(int grade, int count) {
        std::vector<NetBagData*> out;
        for (int i = 0; i < count; ++i) out.push_back(&Equipment(Piece(grade, 1 + i % 8), 1));
        return out;
    }
    // Gives one serial code per place and 0 for an empty one. Gaps keep their position, so the
    // order of the places can be compared too.
    static std::vector<int64_t> Placed(const UITownEquipmentMixWindow& mix) {
        std::vector<int64_t> codes;
        for (size_t i = 0; i < UITownEquipmentMixWindow::PLACE_COUNT; ++i)
            codes.push_back(mix.PlaceEntry(i) ? mix.PlaceEntry(i)->serial_code : 0);
        return codes;
    }
};

TEST_F(EquipmentMixTest, AFreedPlaceIsFilledFirstAndAFullCircleRefusesMore) {
    auto pieces = Pieces(1, 6);
    UITownEquipmentMixWindow* mix = OpenMix();
    // Five picks fill the circle exactly, which swaps the auto-select button for the mix button
    // and brings up the price.
    for (int i = 0; i < 5; ++i) Pick(mix->InventoryWindow(), *pieces[static_cast<size_t>(i)]);
    EXPECT_TRUE(mix->MixButton()->ActiveSelf());
    EXPECT_FALSE(mix->AutoSelectButton()->ActiveSelf());
    EXPECT_TRUE(mix->CostSlot()->Owner().ActiveSelf()) << "the grade's price shows at five";
    // Removing a piece leaves a gap at its place and does not shift the later ones. The next pick
    // must land in this gap at index 2, not behind the last piece.
    mix->OnClickRemoveIndex(2);
    EXPECT_FALSE(mix->IsPlaceFilled(2));
    EXPECT_FALSE(mix->MixButton()->ActiveSelf());
    Pick(mix->InventoryWindow(), *pieces[5]);
    EXPECT_EQ(mix->PlaceEntry(2), pieces[5]);
    // The filter is switched off and the grid refreshed before the last tap, because Pick can only
    // tap a piece that has a slot in the grid.
    mix->SortHandler().SetFilterMode(INVENTORY_FILTER_MODE::DISABLE);
    mix->InventoryWindow()->Refresh();
    Pick(mix->InventoryWindow(), *pieces[2]);
    EXPECT_EQ(Toast(), "현재 마법진이 꽉 찼습니다.");
}

TEST_F(EquipmentMixTest, TheFirstPickFixesTheGradeUntilTheCircleIsEmpty) {
    NetBagData& one = Equipment(Piece(1, 4), 0);
    NetBagData& two = Equipment(Piece(2, 4), 0);
    UITownEquipmentMixWindow* mix = OpenMix();
    // With the filter off, the grid also offers pieces of another grade. The refusal can then come
    // only from the circle's own check, not from a hidden slot.
    mix->SortHandler().SetFilterMode(INVENTORY_FILTER_MODE::DISABLE);
    mix->InventoryWindow()->Refresh();
    Pick(mix->InventoryWindow(), one);
    Pick(mix->InventoryWindow(), two);
    EXPECT_EQ(Toast(), "같은 등급만 선택 할 수 있습니다.");
    EXPECT_EQ(mix->CurrentMixGrade(), 1);
    mix->OnClickRemoveIndex(0);
    // -1 stands for no grade fixed. Taking out the last piece has to restore it, otherwise the
    // circle would refuse other grades while empty.
    EXPECT_EQ(mix->CurrentMixGrade(), -1);
    Pick(mix->InventoryWindow(), two);
    EXPECT_EQ(mix->CurrentMixGrade(), 2);
}

// The two picks fix grade 1, but only four such pieces exist and a mix needs five. Auto-select
// must put both back and start over with grade 2, which has exactly five.
TEST_F(EquipmentMixTest, AutoSelectClearsAGradeThatFallsShortAndTriesTheNext) {
    auto ones = Pieces(1, 4);
    auto twos = Pieces(2, 5);
    UITownEquipmentMixWindow* mix = OpenMix();
    Pick(mix->InventoryWindow(), *ones[0]);
    Pick(mix->InventoryWindow(), *ones[1]);
    mix->OnClickAutoSelect();
    EXPECT_EQ(mix->CurrentMixGrade(), 2);
    // The thousands digit of the table index carries the grade: an index of 12004 gives 12 and
    // then 2. All five places are checked, so no grade 1 piece may be left behind.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(mix->PlaceEntry(i)->attr_idx / 1000 % 10, 2) << i;
}

TEST_F(EquipmentMixTest, AutoSelectWithTooFewPiecesEmptiesTheCircle) {
    Pieces(1, 3);
    // Three pieces of grade 1 and a single one of grade 6 make four in all, and neither grade
    // reaches five alone. The search has to end with an empty circle and no fixed grade.
    Equipment(Piece(6, 1), 0);
    UITownEquipmentMixWindow* mix = OpenMix();
    mix->OnClickAutoSelect();
    EXPECT_EQ(Toast(), "합성 가능한 충분한 장비가 없습니다.");
    EXPECT_EQ(mix->CurrentMixGrade(), -1);
    EXPECT_EQ(Placed(*mix), std::vector<int64_t>(5, 0));
}

TEST_F(EquipmentMixTest, TheRequestNamesThePlacesInOrderAndAFailedSendEmptiesTheCircle) {
    auto pieces = Pieces(1, 5);
    // The recorder is created before the window sends anything, so it catches the request from the
    // start.
    ui_test::SentRequests<NetMixEquipment> sent;
    UITownEquipmentMixWindow* mix = OpenMix();
    for (NetBagData* piece : pieces) Pick(mix->InventoryWindow(), *piece);
    // The codes are copied before the click, because the failed send empties the circle and they
    // could not be read from it afterwards.
    const std::vector<int64_t> placed = Placed(*mix);
    mix->OnClickMix();
    EXPECT_TRUE(mix->IsProcessMix());
    // The second click comes while the first request is still pending. The flag has to swallow it,
    // which the single expected body at the end confirms.
    mix->OnClickMix();
    driver.Frames(3);
    EXPECT_FALSE(mix->IsProcessMix()) << "the client's own failure clears the flag";
    EXPECT_EQ(Placed(*mix), std::vector<int64_t>(5, 0));
    EXPECT_EQ(Player().gold, 1'000'000) << "nothing taken";
    std::string expected = "mixEquipment {";
    // The keys count from 1 while the places count from 0, so place 0 becomes "serialCode1". The
    // body has to follow the order of the places, not that of the bag.
    for (size_t i = 0; i < placed.size(); ++i)
        expected += (i ? "," : "") + std::string("\"serialCode") + std::to_string(i + 1) + "\":" + std::to_string(placed[i]);
    alchemist->Quit();  // the tab gives its request object back
    EXPECT_EQ(sent.Bodies(driver), std::vector<std::string>{expected + "}"});
}

TEST_F(EquipmentMixTest, ASuccessShowsTheNewCostumeAppliesItByBagAndEndsAfterTheSkip) {
    auto pieces = Pieces(1, 5);
    UITownEquipmentMixWindow* mix = OpenMix();
    for (NetBagData* piece : pieces) Pick(mix->InventoryWindow(), *piece);
    std::string deleted;
    // The reply names each used piece by its serial code, so applying it removes exactly these
    // five from the bag.
    for (NetBagData* piece : pieces)
        deleted += (deleted.empty() ? "" : ",") + std::string(R"({"_type":13,"type":1,"amount":1,"level":1,"attr_idx":)") +
                   std::to_string(piece->attr_idx) + R"(,"serial_code":)" + std::to_string(piece->serial_code) + "}";
    NetMixEquipment reply;
    reply.OnResponse(ReplyOf(R"({"resultCode":1,"insertedObjects":[{"_type":13,"serial_code":888,"type":2,"attr_idx":20201,"amount":1}],
        "deletedObjects":[)" + deleted + R"(],"updatedPlayerProperties":[{"first":7,"second":"995000"}]})"));
    mix->OnClickMix();
    // The reply is handed over directly after the click, with no frame in between, so the failure
    // of the unsent request cannot arrive first and empty the circle.
    mix->OnReceiveMixComplete(reply);
    EXPECT_EQ(mix->CurrentState(), UITownEquipmentMixWindow::MIX_STATE::MIX);
    EXPECT_EQ(mix->ResultSlot()->Owner().Find("lbNameText")->GetComponent<engine::Label>()->Text(), "고급 머리");
    // The mix takes equipment but can yield a costume. The inserted object's type, not the type of
    // the pieces used, must decide which bag receives it.
    EXPECT_NE(Store().FindCostumeData(888), nullptr) << "a costume result goes to the costume bag";
    EXPECT_EQ(Store().FindBagData(888, BAG_TYPE::EQUIPMENT), nullptr);
    EXPECT_EQ(Store().EquipmentDatas.size(), 0u);
    // The reply carries the new gold total and not a difference: 995,000 replaces the 1,000,000
    // from before.
    EXPECT_EQ(Player().gold, 995000);
    EXPECT_TRUE(mix->SkipButton()->ActiveSelf());
    mix->OnClickSkip();
    // The button is visible from the start, but it takes effect only after a second, so a stray
    // click cannot close the result unseen. At 1.1 seconds the same click ends the view and clears
    // the flag.
    EXPECT_EQ(mix->CurrentState(), UITownEquipmentMixWindow::MIX_STATE::MIX) << "no skip in the first second";
    driver.RunFor(1.1);
    mix->OnClickSkip();
    EXPECT_EQ(mix->CurrentState(), UITownEquipmentMixWindow::MIX_STATE::SELECTE);
    EXPECT_FALSE(mix->IsProcessMix());
}

// ---- Bless ----

class BlessTest : public AlchemistTest {
protected:
    UiTownBlessEquipmentWindow* OpenBless() {
        alchemist->Open();
        alchemist->SetGroupWindowTab(UiTownEnchantWindow::TAB_TYPE::ENCHANT);
        return alchemist->UiTownBlessEquipmentWindow();
    }
    /// Picks the piece on the equipment tab, then the scroll on the scroll tab.
    void Choose(UiTownBlessEquipmentWindow& bless, const NetBagData& piece, const NetBagData* scroll) {
        // The order is needed: picking the piece moves the grid to its scroll tab, and only then
        // does the scroll have a slot to tap. A null `scroll` stops after the piece.
        Pick(bless.InventoryWindow(), piece);
        if (scroll) Pick(bless.InventoryWindow(), *scroll);
    }
    /// A grade-1 helmet blessed with one of `scrolls` held scrolls: the bless is sent.
    UiTownBlessEquipmentWindow* SendBless(int32_t scrolls) {
        // Both entries are created before the window opens. The scroll is taken when the bless is
        // sent, not when the reply comes, so a caller starts with one less than `scrolls` and the
        // wait running.
        NetBagData& piece = Equipment(Piece(1, 4), 0);
        NetBagData& scroll = Item(BlessScroll, scrolls);
        UiTownBlessEquipmentWindow* bless = OpenBless();
        Choose(*bless, piece, &scroll);
        bless->OnClickEnchant();
        EXPECT_EQ(HeldItem(BlessScroll), scrolls - 1) << "one scroll is taken at once";
        return bless;
    }
};

class BlessLines : public BlessTest, public ::testing::WithParamInterface<int> {};

TEST_P(BlessLines, OneCompareLinePerOptionSlotOfTheGrade) {
    NetBagData& piece = Equipment(Piece(GetParam(), 4), 0);
    UiTownBlessEquipmentWindow* bless = OpenBless();
    Choose(*bless, piece, nullptr);
    // The option slots follow the grade up to a limit of three: grades 1 and 2 give one and two
    // lines, grade 3 gives three, and grade 6 gives no more than that.
    const size_t expected = GetParam() == 1 ? 1 : GetParam() == 2 ? 2 : 3;
    EXPECT_EQ(bless->CompareLines().size(), expected);
    // Picking the piece alone must switch the grid to the scroll tab; the helper for choosing both
    // relies on it.
    EXPECT_EQ(bless->InventoryWindow()->CurrentTab(), UiInventoryBlessScrollWindow::TAB_TYPE::BLESS);
}

INSTANTIATE_TEST_SUITE_P(Grades, BlessLines, ::testing::Values(1, 2, 3, 6));

TEST_F(BlessTest, RefusalsOfTheBlessTab) {
    NetBagData& piece = Equipment(Piece(1, 4), 0);
    // Ore is an ordinary item that is no scroll. It is there to be tapped on the scroll tab and
    // refused.
    Item(Ore, 3);
    UiTownBlessEquipmentWindow* bless = OpenBless();
    bless->OnClickEnchant();
    EXPECT_EQ(Toast(), "주문서나 장비가 선택되지 않았습니다.");
    Choose(*bless, piece, nullptr);
    // The old message is cleared before each new step, so a check cannot pass on the text of the
    // refusal before.
    ClearToast();
    const auto* row = TableUtil::FindEquipmentTableData(piece.attr_idx);
    // A piece is chosen but no scroll, so this refusal differs from the first, where both were
    // missing.
    bless->OnClickBlessOptionButton(*row, 1);
    EXPECT_EQ(Toast(), "주문서를 먼저 선택해주세요.");
    ClearToast();
    Pick(bless->InventoryWindow(), *Store().FindItemData(Ore));
    EXPECT_EQ(Toast(), " 스크롤 아이템만 선택 할 수 있습니다.");
}

TEST_F(BlessTest, TheOptionListNamesTheSlotAndItsCandidates) {
    NetBagData& piece = Equipment(Piece(3, 4), 0);
    NetBagData& scroll = Item(BlessScroll, 2);
    UiTownBlessEquipmentWindow* bless = OpenBless();
    Choose(*bless, piece, &scroll);
    // The slot number is passed as 2 and has to appear unchanged in the text, counted from 1 as
    // the player sees it.
    bless->OnClickBlessOptionButton(*TableUtil::FindEquipmentTableData(piece.attr_idx), 2);
    const std::string message = Message();
    // The message joins title and text with a bar, so the part before the first bar is the title.
    EXPECT_EQ(message.substr(0, message.find('|')), "주문서 옵션");
    EXPECT_NE(message.find("슬롯 2"), std::string::npos) << message;
}

TEST_F(BlessTest, ASuccessComparesTheOptionsAndToastsAtTheNextCheck) {
    NetBagData& piece = Equipment(Piece(2, 4), 0);
    // A known first option is set before the bless, so the values before and after can be told
    // apart.
    piece.option_idx_0 = 1;
    NetBagData& scroll = Item(BlessScroll, 2);
    UiTownBlessEquipmentWindow* bless = OpenBless();
    Choose(*bless, piece, &scroll);
    bless->OnClickEnchant();
    EXPECT_EQ(HeldItem(BlessScroll), 1) << "one scroll is taken at once";
    EXPECT_TRUE(bless->IsProcessBless());
    // While the first bless is waiting, a second click only gives a message. It may not take the
    // other scroll.
    bless->OnClickEnchant();
    EXPECT_EQ(Toast(), "잠시만 기다려주세요.");
    // The facade applied the reply: new options on the stored piece.
    piece.option_idx_0 = 3;
    piece.option_idx_1 = 5;
    // Completing ends the wait at once, but the success message waits for the next periodic check;
    // running for 0.55 seconds gives that check time to come.
    bless->CompleteBless();
    EXPECT_FALSE(bless->IsProcessBless());
    ClearToast();
    driver.RunFor(0.55);
    EXPECT_EQ(Toast(), "인챈트 성공");
    EXPECT_EQ(bless->BlessCount(), 1);
    // The previous data must be a copy made before the reply. If it read the stored piece, it
    // would show 3 on both sides of the comparison.
    EXPECT_EQ(bless->PrevBagData().Option_0, 1);
    EXPECT_EQ(bless->TargetData().Option_0, 3);
    EXPECT_EQ(HeldItem(BlessScroll), 1) << "the late failure of this test's unsent request changes nothing";
}

TEST_F(BlessTest, TheLastScrollUsedEmptiesTheScrollSlot) {
    UiTownBlessEquipmentWindow* bless = SendBless(1);
    bless->CompleteBless();
    // A table id of 0 marks the empty slot. The only scroll was used up, so the choice cannot stay
    // on an entry that is gone.
    EXPECT_EQ(bless->SourceData().TableId, 0);
    // With a scroll left, the count would stand at 1 after this success; here the reset comes on
    // top of it.
    EXPECT_EQ(bless->BlessCount(), 0) << "emptying the scroll slot resets the count";
}

// The request is not sent (no server here): the server took nothing, so the scroll comes back at once, with the
// busy message, and the tab takes a new bless.
TEST_F(BlessTest, ABlessThatNeverReachedTheServerHandsTheScrollBack) {
    UiTownBlessEquipmentWindow* bless = SendBless(1);
    // The failure is not reported within the click, so a few frames have to run before the scroll
    // is back. The count goes 1, 0 and then 1 again.
    driver.Frames(3);
    EXPECT_EQ(HeldItem(BlessScroll), 1);
    EXPECT_EQ(Toast(), "서버가 혼잡합니다. 다시 시도해주세요.");
    EXPECT_FALSE(bless->IsProcessBless());
    EXPECT_FALSE(bless->IsWaiting());
    // The choice must survive although the stack was at zero for a moment, so the player can try
    // again without picking the scroll once more.
    EXPECT_EQ(bless->SourceData().TableId, BlessScroll) << "the scroll stays chosen";
}

TEST_F(BlessTest, AnUnknownOutcomeKeepsTheScrollTakenAndEndsTheWaitWithTheBusyMessage) {
    UiTownBlessEquipmentWindow* bless = SendBless(2);
    // `false` tells the window that the server may have applied the bless. Giving the scroll back
    // could then hand out one that was really used, so of two scrolls one stays taken. The call
    // comes before any frame, ahead of the unsent request's own failure.
    bless->FailBless(false);
    EXPECT_EQ(HeldItem(BlessScroll), 1);
    EXPECT_EQ(Toast(), "서버가 혼잡합니다. 다시 시도해주세요.");
    EXPECT_FALSE(bless->IsWaiting());
}

} // namespace
} // namespace craft_test
