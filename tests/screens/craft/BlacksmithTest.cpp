// The blacksmith: its tabs, the enhance tab's picks with their refusals, the cost of the next level, the enhance
// decided by the destiny table (success and failure, worn and not, a gap in the tables), and the upgrade tab's
// picks, request and reply.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "net/requests/NetItemRequests.h"
#include "records/json/NetReply.h"
#include "screens/craft/UiTownCraftWindows.h"
#include "screens/craft/UiTownEquipmentUpgradeWindow.h"
#include "screens/craft/UiTownEquipmentWindow.h"
#include "screens/inventory/UiInventoryWindows.h"
#include "tests/screens/craft/CraftTestSupport.h"
#include "ui/widgets/UiCostSlot.h"
#include "ui/widgets/UiItemStateSlot.h"

namespace craft_test {
namespace {

using Enhance = UiTownEquipmentEnhanceWindow;

// Shared fixture for the blacksmith tests. A test puts pieces in the bag, opens a tab, taps pieces
// through Pick, presses a button, then reads back the window, the store, the player and the
// records. The bag is filled before the window opens, and the returned references are kept to
// compare by address with what the window holds.
class BlacksmithTest : public CraftTest {
protected:
    void SetUp() override {
        CraftTest::SetUp();
        blacksmith = root->UiTownEquipmentWindow();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use the pointer
        // without checking it again.
        ASSERT_NE(blacksmith, nullptr);
    }
    // Relies on the blacksmith opening on the enhance tab, which the first test below pins down;
    // OpenUpgrade has to switch tabs itself.
    Enhance* OpenEnhance() {
        blacksmith->Open();
        return blacksmith->EnhanceWindow();
    }
    /// Taps the grid slot showing `entry` as the grid would.
    void Pick(UiInventoryBase* grid, const NetBagData& entry) {
        InventorySlotData* slot = SlotOf(grid, entry);
        // A fatal assertion here leaves just this helper. The test goes on without the tap,
        // already marked as failed, so later mismatches in the same test may only follow from this
        // one.
        ASSERT_NE(slot, nullptr) << "no slot for " << entry.serial_code;
        grid->OnClickInvneorySlot(slot);
    }
    static std::string LabelOf(engine::Label* label) { return label ? label->Text() : "<none>"; }

    UiTownEquipmentWindow* blacksmith = nullptr;
};

// Walks ENHANCE, CRAFT, Upgrade, then Quit, checking after each switch that the window left behind
// is closed and the new one is open. With nothing picked, the enhance tab shows its hint and keeps
// its button off.
TEST_F(BlacksmithTest, OpensOnTheEnhanceTabAndEachTabQuitsTheOneBefore) {
    Enhance* enhance = OpenEnhance();
    EXPECT_EQ(blacksmith->CurrentTabType(), UiTownEquipmentWindow::TAB_TYPE::ENHANCE);
    EXPECT_TRUE(enhance->IsOpen(false));
    EXPECT_EQ(enhance->CurrentStep(), Enhance::ENHANCE_STEP::NONE);
    EXPECT_TRUE(enhance->Hint()->ActiveSelf());
    EXPECT_FALSE(enhance->EnhanceButton()->Interactable());
    blacksmith->SetGroupWindowTab(UiTownEquipmentWindow::TAB_TYPE::CRAFT);
    EXPECT_FALSE(enhance->IsOpen(false));
    UiTownCraftWindow* craft = blacksmith->CraftWindow();
    EXPECT_TRUE(craft->IsOpen(false));
    EXPECT_EQ(craft->CurrentStep(), UiTownCraftWindow::CRAFT_STEP::SELECT);
    craft->CraftButton()->Press();
    EXPECT_EQ(craft->CurrentStep(), UiTownCraftWindow::CRAFT_STEP::SELECT) << "the craft button does nothing";
    blacksmith->SetGroupWindowTab(UiTownEquipmentWindow::TAB_TYPE::Upgrade);
    EXPECT_FALSE(craft->IsOpen(false));
    EXPECT_TRUE(blacksmith->UpgradeWindow()->IsOpen(false));
    // Quit has to close the tab that is current at that moment, here Upgrade, and also forget it,
    // so that CurrentWindow is null afterwards.
    blacksmith->Quit();
    EXPECT_FALSE(blacksmith->UpgradeWindow()->IsOpen(false));
    EXPECT_EQ(blacksmith->CurrentWindow(), nullptr);
}

// One sequence of taps and the state expected after the last of them. A position in `levels` is
// the index that `otherId` and `worn` refer to.
struct PickCase {
    // Becomes the suffix of the gtest name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    /// Levels of the pieces (all of table id Piece(1, 4) unless `otherId`), picked in order.
    std::vector<int> levels;
    /// The index of a piece of another table id, -1 for none.
    int otherId;
    /// The index of a worn piece, -1 for none.
    int worn;
    /// The last toast ("" for none), whether a target and a material are chosen after the picks.
    std::string toast;
    // Presence only: the test compares the window's pointers with null, not with a particular
    // piece.
    bool target;
    bool material;
};

class EnhancePicks : public BlacksmithTest, public ::testing::WithParamInterface<PickCase> {};

// With {1, 0} and otherId 1, piece 0 is Piece(1, 4) at level 1 and piece 1 is Piece(1, 5) at level
// 0; the second tap is refused and the first stays as the target.
TEST_P(EnhancePicks, ChooseATargetThenASameIdMaterial) {
    const PickCase& c = GetParam();
    // Holds addresses of bag entries, so entries must stay where they are while further pieces are
    // added.
    std::vector<NetBagData*> pieces;
    for (size_t i = 0; i < c.levels.size(); ++i)
        pieces.push_back(&Equipment(static_cast<int>(i) == c.otherId ? Piece(1, 5) : Piece(1, 4), c.levels[i]));
    // An index of -1 fails this guard and leaves everything unworn.
    if (c.worn >= 0) Store().SetEquip(*pieces[static_cast<size_t>(c.worn)], EQUIP_SLOT_TYPE::HEAD, 1);
    Enhance* enhance = OpenEnhance();
    for (NetBagData* piece : pieces) {
        // Cleared before every tap, so the toast checked below can come from the last pick alone.
        ClearToast();
        Pick(enhance->InventoryWindow(), *piece);
    }
    EXPECT_EQ(Toast(), c.toast);
    EXPECT_EQ(enhance->TargetData() != nullptr, c.target);
    EXPECT_EQ(enhance->SourceData() != nullptr, c.material);
    // No row offers a material of a higher level than its target, the case that raises the
    // warning; that one has its own test further down.
    EXPECT_EQ(Message(), "") << "no warning";
}

// The two worn rows share the levels {1, 0} and differ in the worn index alone: piece 1 is refused
// as a material, piece 0 is accepted as a target. In the last row both slots are full when the
// level 0 piece is tapped, and that tap passes without a toast.
INSTANTIATE_TEST_SUITE_P(
    Sequences, EnhancePicks,
    ::testing::Values(PickCase{"TargetThenMaterial", {2, 1}, -1, -1, "", true, true},
                      PickCase{"MaxLevelRefused", {5}, -1, -1, "5 레벨 이상으로 강화하실수 없습니다.", false, false},
                      PickCase{"OtherIdRefused", {1, 0}, 1, -1, "같은 장비만 선택 가능합니다.", true, false},
                      PickCase{"WornMaterialRefused", {1, 0}, -1, 1, "장착 중인 아이템은 재료로 사용할 수 없습니다.", true, false},
                      PickCase{"WornTargetAllowed", {1, 0}, -1, 0, "", true, true},
                      PickCase{"AThirdPickChangesNothing", {2, 1, 0}, -1, -1, "", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Taps target, material, material, target. The second tap on the material empties its slot and
// keeps the target; the second tap on the target takes the step, the id filter and the cost row
// back to the unpicked state.
TEST_F(BlacksmithTest, PickingTheTargetAgainClearsEverythingAndTheMaterialAgainOnlyTheMaterial) {
    NetBagData& target = Equipment(Piece(1, 4), 2);
    NetBagData& material = Equipment(Piece(1, 4), 1);
    Enhance* enhance = OpenEnhance();
    Pick(enhance->InventoryWindow(), target);
    EXPECT_TRUE(enhance->SortHandler().HasFilterFlag(INVENTORY_FILTER_FLAG::IDX)) << "other ids are marked";
    EXPECT_TRUE(enhance->CostSlot()->Owner().ActiveSelf());
    // A target is enough to turn the button on, though no material is chosen yet; the missing
    // material is reported at the press, as EnhanceRefusalsChangeNothing shows.
    EXPECT_TRUE(enhance->EnhanceButton()->Interactable());
    Pick(enhance->InventoryWindow(), material);
    Pick(enhance->InventoryWindow(), material);
    // Compares addresses: the window must point at the bag's own entry, not at a copy of it.
    EXPECT_EQ(enhance->TargetData(), &target);
    EXPECT_EQ(enhance->SourceData(), nullptr);
    EXPECT_EQ(enhance->Slot(Enhance::SLOT_TYPE::SOURCE)->CurrentState(), UiItemStateSlot::State::Empty);
    Pick(enhance->InventoryWindow(), target);
    EXPECT_EQ(enhance->TargetData(), nullptr);
    EXPECT_EQ(enhance->CurrentStep(), Enhance::ENHANCE_STEP::NONE);
    EXPECT_FALSE(enhance->SortHandler().HasFilterFlag(INVENTORY_FILTER_FLAG::IDX));
    EXPECT_FALSE(enhance->CurrentRequiredCost().has_value());
    EXPECT_FALSE(enhance->CostSlot()->Owner().ActiveSelf());
}

// The material is level 3 against a target of level 1. Cancel leaves the slot empty but does not
// rule the piece out: tapping it again and answering OK fills the slot.
TEST_F(BlacksmithTest, AHigherLevelMaterialAsksFirstAndOnlyAYesFillsTheSlot) {
    NetBagData& target = Equipment(Piece(1, 4), 1);
    NetBagData& material = Equipment(Piece(1, 4), 3);
    Enhance* enhance = OpenEnhance();
    Pick(enhance->InventoryWindow(), target);
    Pick(enhance->InventoryWindow(), material);
    EXPECT_EQ(Message(), "경고|강화 재료 장비가 강화 하려는 장비보다 레벨이 높습니다.\n 재료로 사용하시겠습니까?");
    PressCancel();
    // Two frames run between the answer and the check, so the slot is read after the popup's
    // answer has had time to take effect.
    driver.Frames(2);
    EXPECT_EQ(enhance->SourceData(), nullptr);
    Pick(enhance->InventoryWindow(), material);
    PressOk();
    driver.Frames(2);
    EXPECT_EQ(enhance->SourceData(), &material);
}

// One outcome to force: `success` chooses the save count the roll is made at, `worn` whether the
// target is put on first.
struct EnhanceCase {
    const char* name;
    bool success;
    bool worn;
};

class EnhanceOutcome : public BlacksmithTest, public ::testing::WithParamInterface<EnhanceCase> {};

// Grade 1, level 2 -> 3: the cost row asks 3,000 gold and three ore, the ratio row 7,000 in 10,000.
TEST_P(EnhanceOutcome, TakesTheCostAndTheMaterialAndRecordsTheLevelBefore) {
    const EnhanceCase& c = GetParam();
    NetBagData& target = Equipment(Piece(1, 4), 2);
    NetBagData& material = Equipment(Piece(1, 4), 0);
    // Three of the five ore are asked, so two must be left whether the roll succeeds or fails.
    Item(Ore, 5);
    if (c.worn) Store().SetEquip(target, EQUIP_SLOT_TYPE::HEAD, 1);
    // Makes the outcome fixed instead of random: the save count is chosen so that the roll against
    // 7,000 goes the wanted way. The number must agree with the ratio row for level 2 -> 3, and
    // the count must be set before the press.
    Player().save_count = SaveCountFor(c.success, 7000);
    const int64_t gold = Player().gold;
    // Counted with both pieces already in the bag, so using up the material shows as exactly one
    // less.
    const size_t pieces = Store().EquipmentDatas.size();
    Enhance* enhance = OpenEnhance();
    Pick(enhance->InventoryWindow(), target);
    Pick(enhance->InventoryWindow(), material);
    // Goes through the button rather than the handler, so it also covers the button being wired to
    // the enhance.
    enhance->EnhanceButton()->Press();
    // A worn piece's success also moves the battle point, whose toast follows.
    if (!c.worn) {
        EXPECT_EQ(Toast(), c.success ? "강화에 성공했습니다." : "강화에 실패했습니다.");
    }
    EXPECT_EQ(target.level, c.success ? 3 : 2);
    EXPECT_EQ(Player().gold, gold - 3000);
    EXPECT_EQ(HeldItem(Ore), 2);
    EXPECT_EQ(Store().EquipmentDatas.size(), pieces - 1) << "the material goes either way";
    // One enhance record, first: the server rolls at the save count before it, the count the client rolled at
    // (the repeat quest's weekly record comes after it).
    const std::vector<RECORD_TYPE> kinds = RecordKinds();
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.front(), RECORD_TYPE::ENHANCE_EQUIPMENT);
    // Counts the kind instead of the whole list, because a quest record may follow the enhance
    // record.
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), RECORD_TYPE::ENHANCE_EQUIPMENT), 1);
    const std::vector<uint32_t> words = RecordWords().front();
    // Word 16 is read below, so at least 17 words must be there; the fatal check stops the test
    // before it reads past the end.
    ASSERT_GE(words.size(), 17u);
    EXPECT_EQ(words[0], static_cast<uint32_t>(Piece(1, 4)));
    EXPECT_EQ(words[1], 2u) << "the target's level before the enhance";
    EXPECT_EQ(words[16], c.worn ? 1u : 0u) << "the worn flag";
    EXPECT_EQ(enhance->SourceData(), nullptr);
    EXPECT_EQ(enhance->TargetData(), &target) << "the target stays for the next step";
}

INSTANTIATE_TEST_SUITE_P(Rolls, EnhanceOutcome,
                         ::testing::Values(EnhanceCase{"Success", true, false}, EnhanceCase{"Failure", false, false},
                                           EnhanceCase{"WornSuccess", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Level 4 -> 5 reaches the level at which a piece is refused as a target, so the window lets go of
// it, unlike the 2 -> 3 success above, where the target stays. The 4,000 has to match this step's
// ratio row for the forced success to hold.
TEST_F(BlacksmithTest, ReachingLevelFiveEmptiesTheWindow) {
    NetBagData& target = Equipment(Piece(1, 4), 4);
    NetBagData& material = Equipment(Piece(1, 4), 0);
    Item(Ore, 5);
    Player().save_count = SaveCountFor(true, 4000);
    Enhance* enhance = OpenEnhance();
    Pick(enhance->InventoryWindow(), target);
    Pick(enhance->InventoryWindow(), material);
    enhance->OnClickEnhnace();
    EXPECT_EQ(target.level, 5);
    EXPECT_EQ(enhance->CurrentStep(), Enhance::ENHANCE_STEP::NONE);
    EXPECT_EQ(enhance->TargetData(), nullptr);
}

// Presses twice, first without a material and then without ore. Ore is missing both times, yet the
// first toast is about the material, so that check comes before the cost check.
TEST_F(BlacksmithTest, EnhanceRefusalsChangeNothing) {
    NetBagData& target = Equipment(Piece(1, 4), 2);
    NetBagData& material = Equipment(Piece(1, 4), 0);
    Enhance* enhance = OpenEnhance();
    Pick(enhance->InventoryWindow(), target);
    enhance->OnClickEnhnace();
    EXPECT_EQ(Toast(), "재료 장비가 비어있습니다.");
    Pick(enhance->InventoryWindow(), material);
    // Without this the second toast could not be told from one left by the first press.
    ClearToast();
    enhance->OnClickEnhnace();
    EXPECT_EQ(Toast(), "비용이 부족합니다.") << "no ore held";
    EXPECT_EQ(target.level, 2);
    // The gold would cover the 3,000 asked for level 2 -> 3; it is the three ore that are lacking,
    // and the gold must not be taken on its own.
    EXPECT_EQ(Player().gold, 1'000'000);
    EXPECT_NE(Store().FindEquipmentData(material.serial_code), nullptr);
    EXPECT_TRUE(RecordKinds().empty());
}

// A step whose odds the tables do not hold is never taken: nothing is paid and the button stays off. Grade 1 at
// level 3 -> 4 loses its ratio row here.
TEST_F(BlacksmithTest, AMissingRatioRowRefusesBeforeAnythingIsTaken) {
    // Edits the table the singleton hands out, so the enhance code sees the gap too. This is done
    // before the window opens and picks are made.
    auto* table = const_cast<EquipEnhanceRatioTable*>(TableManager::Instance().EquipEnhanceRatioTableData());
    auto rows = table->Infos;
    // Ratio rows are keyed by the level being reached: the step 3 -> 4 is the row with level 4,
    // not 3.
    std::erase_if(rows, [](const auto& row) { return row.grade == 1 && row.level == 4; });
    table->SetRows(std::move(rows));
    NetBagData& target = Equipment(Piece(1, 4), 3);
    NetBagData& material = Equipment(Piece(1, 4), 0);
    Item(Ore, 10);
    Enhance* enhance = OpenEnhance();
    Pick(enhance->InventoryWindow(), target);
    Pick(enhance->InventoryWindow(), material);
    EXPECT_FALSE(enhance->EnhanceButton()->Interactable());
    // Calls the handler directly, since the button is off: the handler has to refuse by itself and
    // not lean on the button's state.
    enhance->OnClickEnhnace();
    EXPECT_EQ(Player().gold, 1'000'000);
    EXPECT_EQ(HeldItem(Ore), 10);
    EXPECT_NE(Store().FindEquipmentData(material.serial_code), nullptr);
    EXPECT_TRUE(RecordKinds().empty());
}

// ---- Upgrade ----

class UpgradeTest : public BlacksmithTest {
protected:
    // Open lands on the enhance tab, so the switch to Upgrade must come after it.
    UiTownEquipmentUpgradeWindow* OpenUpgrade() {
        blacksmith->Open();
        blacksmith->SetGroupWindowTab(UiTownEquipmentWindow::TAB_TYPE::Upgrade);
        return blacksmith->UpgradeWindow();
    }
};

// One piece to tap on the upgrade tab. `chosen` stands for three results at once: the target is
// set, the button is on and the hint is hidden.
struct UpgradePickCase {
    const char* name;
    int grade;
    int level;
    std::string toast;
    bool chosen;
};

class UpgradePicks : public UpgradeTest, public ::testing::WithParamInterface<UpgradePickCase> {};

TEST_P(UpgradePicks, OnlyLevelFivePiecesWithAnUpgradePrice) {
    const UpgradePickCase& c = GetParam();
    NetBagData& piece = Equipment(Piece(c.grade, 4), c.level);
    UiTownEquipmentUpgradeWindow* upgrade = OpenUpgrade();
    upgrade->SortHandler().SetFilterMode(INVENTORY_FILTER_MODE::DISABLE);  // filtered pieces stay on the grid
    // Rebuilds the grid under the new filter mode before Pick looks for the slot; a piece the
    // filter had hidden would have no slot to tap.
    upgrade->InventoryWindow()->Refresh();
    Pick(upgrade->InventoryWindow(), piece);
    EXPECT_EQ(Toast(), c.toast);
    EXPECT_EQ(upgrade->TargetBagData() != nullptr, c.chosen);
    EXPECT_EQ(upgrade->UpgradeButton()->Interactable(), c.chosen);
    EXPECT_EQ(upgrade->Hint()->ActiveSelf(), !c.chosen);
}

// TopGrade is at level 5, so its grade alone refuses it. BelowLevelFive and LevelFive are both
// grade 2 and differ in level alone, and grade 5 is the highest grade accepted here.
INSTANTIATE_TEST_SUITE_P(Pieces, UpgradePicks,
                         ::testing::Values(UpgradePickCase{"TopGrade", 6, 5, "최대 등급은 진화가 불가능합니다.", false},
                                           UpgradePickCase{"BelowLevelFive", 2, 4, "강화 레벨이 5인 장비만 진화가 가능합니다.", false},
                                           UpgradePickCase{"LevelFive", 2, 5, "", true},
                                           UpgradePickCase{"GradeFiveHasAPrice", 5, 5, "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first press raises the processing flag and the second press meets it still up. When the
// failed send comes back, the flag drops, the target is cleared and the price is still in the bag.
TEST_F(UpgradeTest, ASecondPressSendsNothingAndAFailedSendEmptiesTheTab) {
    NetBagData& piece = Equipment(Piece(2, 4), 5);
    Item(Ore, 20);
    UiTownEquipmentUpgradeWindow* upgrade = OpenUpgrade();
    Pick(upgrade->InventoryWindow(), piece);
    ASSERT_EQ(upgrade->TargetBagData(), &piece);
    EXPECT_EQ(upgrade->ExpectSlot()->Owner().Find("expectDetail")->ActiveSelf(), true);
    upgrade->OnClickUpgrade();
    EXPECT_TRUE(upgrade->IsProcessUpgrade());
    upgrade->OnClickUpgrade();
    // No server here: the request fails as not sent, and the tab lets go of its flag.
    driver.Frames(3);
    EXPECT_FALSE(upgrade->IsProcessUpgrade());
    EXPECT_EQ(upgrade->TargetBagData(), nullptr);
    EXPECT_EQ(Player().gold, 1'000'000) << "nothing taken";
    EXPECT_EQ(HeldItem(Ore), 20);
}

// The piece itself qualifies but no ore is held. The flag staying down shows that the press
// stopped at the cost check, before a request began.
TEST_F(UpgradeTest, AnUnaffordableUpgradeSendsNothing) {
    NetBagData& piece = Equipment(Piece(2, 4), 5);
    UiTownEquipmentUpgradeWindow* upgrade = OpenUpgrade();
    Pick(upgrade->InventoryWindow(), piece);
    upgrade->OnClickUpgrade();
    EXPECT_EQ(Toast(), "비용이 부족합니다.");
    EXPECT_FALSE(upgrade->IsProcessUpgrade());
}

// Plays a hand-written server reply into the window: the grade 2 piece is deleted, piece 777 is
// inserted, and the gold is set to the reply's figure.
TEST_F(UpgradeTest, ASuccessfulReplyAppliesTheObjectsThePriceAndTheServersGold) {
    NetBagData& piece = Equipment(Piece(2, 4), 5);
    Item(Ore, 20);
    UiTownEquipmentUpgradeWindow* upgrade = OpenUpgrade();
    Pick(upgrade->InventoryWindow(), piece);
    // Copied before the reply is applied, because the reply removes the entry that `piece` refers
    // to; the reference must not be used after that.
    const int64_t serial = piece.serial_code;
    NetUpgradeEquipment reply;
    reply.OnResponse(ReplyOf(R"({"resultCode":1,"insertedObjects":[{"_type":13,"serial_code":777,"type":1,"attr_idx":103004,"amount":1}],
        "deletedObjects":[{"_type":13,"serial_code":)" + std::to_string(serial) + R"(,"type":1,"attr_idx":102004,"level":5,"amount":1}],
        "updatedPlayerProperties":[{"first":7,"second":"970000"}]})"));
    // The press puts the window in its waiting state, and the reply is handed over with no frame
    // run in between; in the test above, running frames brings the failure of the unsent request,
    // which clears the target.
    upgrade->OnClickUpgrade();
    upgrade->OnReceiveUpgradeEquipment(reply);
    EXPECT_EQ(Store().FindEquipmentData(serial), nullptr);
    EXPECT_NE(Store().FindEquipmentData(777), nullptr);
    EXPECT_EQ(HeldItem(Ore), 0) << "the item part of the price is taken here";
    EXPECT_EQ(Player().gold, 970000) << "the gold is the server's";
    EXPECT_EQ(upgrade->TargetBagData(), nullptr);
    EXPECT_FALSE(upgrade->IsProcessUpgrade());
}

} // namespace
} // namespace craft_test
