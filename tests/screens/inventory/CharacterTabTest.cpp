// The character tab: the equipment page's paper doll and docked inventory, equip, unequip, lock and mastery
// level-ups through the equipment popup with the records each sends, the hold-to-repeat press on a manual clock,
// the costume page's hide toggles, and placing skills on the skill page.
#include "tests/screens/inventory/InventoryTestSupport.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "player/inventory/InventorySlotData.h"
#include "records/NetProgressData.h"
#include "screens/character/UiCharacterCostumeWindow.h"
#include "screens/character/UiCharacterEquipWindow.h"
#include "screens/character/UiCharacterSkillWindow.h"
#include "screens/character/UiLobbyBodyCharacterWindow.h"
#include "screens/inventory/UiInventoryGridCellController.h"
#include "screens/inventory/UiInventoryWindows.h"
#include "screens/inventory/UiLobbyCostumePopupWindow.h"
#include "screens/inventory/UiLobbyEquipmentPopupWindow.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiMessagePopupWindow.h"
#include "ui/widgets/UiDetailWidgets.h"

using namespace inventory_test;

namespace {

// Puts pieces into the shared store, works the character tab and its popups through their click
// handlers, and compares three results: the store, the state of the page's slots and the ordered
// list of records sent. The equipment popup is a single window used over and over, so a test gives
// it an entry, opens it, and closes it before the next one. Equip and lock are reported at once,
// while level-ups, mastery claims and hide toggles wait until the popup or page is left; many
// checks depend on that difference.
constexpr int32_t TAB_SWORD = 101001, TAB_STAFF = 101003, TAB_HELMET = 101004, TAB_RING = 101006, TAB_HAIR = 20101;
using R = RECORD_TYPE;

class CharacterTabTest : public InventoryTest {
protected:
    // Runs one frame after opening, so callers read the pages after an update.
    UiLobbyBodyCharacterWindow& OpenTab() {
        auto* tab = dynamic_cast<UiLobbyBodyCharacterWindow*>(root->WindowByKey("UiLobbyBodyCharacterWindow"));
        EXPECT_NE(tab, nullptr);
        tab->Open();
        driver.Frame();
        return *tab;
    }
    // Adds the piece and, when its table id has no mastery level yet, a mastery record. Mastery
    // belongs to the id, not to the piece: owning TAB_RING twice gives two bag entries and one
    // mastery record.
    NetBagData& Owned(int32_t id) {
        NetBagData& entry = Equipment(id);
        if (Store().FindMasteryLevel(id) == 0) Store().AddMastery(id);
        return entry;
    }
    UiLobbyEquipmentPopupWindow& Popup() { return *root->UiLobbyEquipmentPopupWindow(); }
};

TEST_F(CharacterTabTest, TheTabOpensOnTheEquipmentPageWithItsDollAndItsInventory) {
    NetBagData& sword = Owned(TAB_SWORD);
    Owned(TAB_HELMET);
    Owned(101002);  // a bow the fighter cannot wear
    Store().SetEquip(sword, EQUIP_SLOT_TYPE::MAIN_HAND, 1);
    UiLobbyBodyCharacterWindow& tab = OpenTab();
    EXPECT_EQ(tab.CurrentTab(), UiLobbyBodyCharacterWindow::TAB_TYPE::EQUIP);
    UiCharacterEquipWindow* page = tab.CharacterEquipWindow();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsOpen(false));
    // Slot 0 is the main hand, 1 the sub hand and 2 the head. The helmet is owned but not worn, so
    // its slot stays empty.
    EXPECT_EQ(page->Slot(0)->State(), UiCharacterEquipmentSlot::STATE::EQUIPPED);
    EXPECT_EQ(page->Slot(2)->State(), UiCharacterEquipmentSlot::STATE::EMPTY);
    UiInventoryEquipmentWindow* inventory = page->CachedInventory();
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(inventory->ParentWindow(), page);
    // 1024 is the EQUIPABLE filter bit, which is what marks the bow as filtered further down.
    EXPECT_EQ(static_cast<int>(page->SortHandler()._currentFilterFlag), 1024);
    EXPECT_EQ(static_cast<int>(page->SortHandler()._currentSortFlag), 188);
    // The grid may end in padding cells, for which SlotAt gives null, so the last non-null slot is
    // the last real entry.
    const InventorySlotData* last = nullptr;
    for (int i = 0; i < inventory->Grid()->GetDataCount(); ++i)
        if (const InventorySlotData* slot = inventory->Grid()->SlotAt(i)) last = slot;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Idx, 101002) << "what the job cannot wear sorts last";
    EXPECT_TRUE(last->IsFiltered);

    tab.OnClickTabButton(static_cast<int>(UiLobbyBodyCharacterWindow::TAB_TYPE::SKILL));
    EXPECT_FALSE(page->IsOpen(false));
    EXPECT_FALSE(inventory->IsOpen(false)) << "the page's inventory closes with it";
}

TEST_F(CharacterTabTest, ATwoHandedWeaponCoversTheSubHandAndAnEmptySlotOpensNothing) {
    NetBagData& staff = Owned(TAB_STAFF);
    // Equips through the store, which skips the popup's job check; the popup would refuse this
    // staff to a fighter.
    Store().SetEquip(staff, EQUIP_SLOT_TYPE::MAIN_HAND, 1);
    UiCharacterEquipWindow& page = *OpenTab().CharacterEquipWindow();
    EXPECT_EQ(Store().WeaponType, WEAPON_EQUIP_TYPE::TWO_HAND);
    EXPECT_EQ(page.Slot(1)->State(), UiCharacterEquipmentSlot::STATE::DISABLED);
    // The covered sub hand repeats the main hand's icon; the sprites are compared by pointer, so
    // it must be the same one.
    EXPECT_EQ(page.Slot(1)->IconImage()->Sprite(), page.Slot(0)->IconImage()->Sprite());
    page.OnClickCharacterEquipment(2);
    EXPECT_FALSE(Popup().IsOpen(false)) << "the empty head slot";
    page.OnClickCharacterEquipment(0);
    ASSERT_TRUE(Popup().IsOpen(false));
    EXPECT_EQ(Popup().CurrentBagData(), &staff);
}

TEST_F(CharacterTabTest, EquipUnequipAndLockSendTheirRecordsAtOnce) {
    NetBagData& sword = Owned(TAB_SWORD);
    NetBagData& ring = Owned(TAB_RING);
    // A second piece with the same id. The two rings are told apart by address from here on.
    NetBagData& second = Owned(TAB_RING);
    UiCharacterEquipWindow& page = *OpenTab().CharacterEquipWindow();

    // The page is made the popup's parent so that closing the popup refreshes the page's slots,
    // which is checked after the equip.
    Popup().SetParent(&page);
    Popup().SetBagEquipmentData(&sword, false);
    Popup().Open();
    Popup().OnClickLock();
    Popup().OnClickLock();
    EXPECT_EQ(sword.locked, 1) << "a second lock changes nothing";
    Popup().OnClickEquip();
    EXPECT_FALSE(Popup().IsOpen(false)) << "equipping closes the popup";
    EXPECT_EQ(Store().EquipDatas[static_cast<size_t>(EQUIP_SLOT_TYPE::MAIN_HAND)], &sword);
    EXPECT_EQ(page.Slot(0)->State(), UiCharacterEquipmentSlot::STATE::EQUIPPED) << "the page refreshed on close";

    // Equipping closes the popup, so it is filled and opened again for each ring. The first takes
    // RING_1 and the second, finding it taken, takes RING_2.
    for (NetBagData* r : {&ring, &second}) {
        Popup().SetBagEquipmentData(r, false);
        Popup().Open();
        Popup().OnClickEquip();
    }
    EXPECT_EQ(Store().EquipDatas[static_cast<size_t>(EQUIP_SLOT_TYPE::RING_1)], &ring);
    EXPECT_EQ(Store().EquipDatas[static_cast<size_t>(EQUIP_SLOT_TYPE::RING_2)], &second) << "RING_1 taken: RING_2";

    // Opens the popup from the worn sword's slot this time, so unlocking and unequipping act on an
    // entry that is in use.
    page.OnClickCharacterEquipment(0);
    Popup().OnCickUnlock();
    Popup().OnClickUnequip();
    EXPECT_EQ(Store().EquipDatas[static_cast<size_t>(EQUIP_SLOT_TYPE::MAIN_HAND)], nullptr);
    EXPECT_EQ(sword.locked, 0);
    // Six records for seven clicks: the repeated lock sent none. Unlocking uses the same LOCK_BAG
    // kind as locking, so the list holds that kind twice, once before the three equips and once
    // after.
    EXPECT_EQ(RecordKinds(), (std::vector<R>{R::LOCK_BAG, R::EQUIP_EQUIPMENT, R::EQUIP_EQUIPMENT, R::EQUIP_EQUIPMENT,
                                             R::LOCK_BAG, R::UNEQUIP_EQUIPMENT}));
}

TEST_F(CharacterTabTest, WhatTheJobOrLevelRefusesIsNotWorn) {
    NetBagData& staff = Owned(TAB_STAFF);
    NetBagData& rare = Owned(103004);  // a helmet of level 21
    Player().level = 12;
    // Each entry fails for its own reason: the staff is the wrong job's weapon, and the helmet
    // needs level 21 while the player is 12.
    for (NetBagData* entry : {&staff, &rare}) {
        Popup().SetBagEquipmentData(entry, false);
        Popup().Open();
        EXPECT_FALSE(Popup().IsEquipable());
        Popup().OnClickEquip();
        EXPECT_EQ(Toast(), " 해당 장비는 장비할 수 없습니다.");
        Popup().Quit();
    }
    EXPECT_TRUE(RecordKinds().empty());
    // Goes over every equip slot, so a refused piece that landed in the wrong place would show up
    // too.
    for (NetBagData* slot : Store().EquipDatas) EXPECT_EQ(slot, nullptr);
}

TEST_F(CharacterTabTest, MasteryLevelUpsAreOneRecordOnCloseAndStopAtTheCap) {
    Player().level = 1;  // the cap is 20
    NetBagData& sword = Owned(TAB_SWORD);
    Popup().SetBagEquipmentData(&sword, false);
    Popup().Open();
    ASSERT_EQ(Popup().MasteryLevel(), 1);
    // Read before the first click, because each level-up takes its gold at once even though the
    // record waits for the close.
    const int64_t gold = Player().gold;
    // From level 1 to the cap of 20 there are 19 level-ups, so the last 6 of the 25 clicks are
    // refused. The 19 cost 200, 300 and so on up to 2000 gold, 20900 in all, which the starting
    // gold has to cover.
    for (int i = 0; i < 25; ++i) Popup().OnClickEnhance();
    EXPECT_EQ(Popup().MasteryLevel(), 20);
    EXPECT_EQ(Store().FindMasteryLevel(TAB_SWORD), 20);
    EXPECT_EQ(Toast(), "캐릭터 레벨이 부족합니다.");
    // Grade 1 costs 100 x the level reached, from 2 to 20.
    EXPECT_EQ(Player().gold, gold - 100 * (2 + 20) * 19 / 2) << "gold is taken like every other cost";
    EXPECT_TRUE(RecordKinds().empty()) << "nothing before the popup closes";
    Popup().Quit();
    EXPECT_EQ(RecordKinds(), (std::vector<R>{R::ENHANCE_MASTERY}));

    // A second visit to the same sword without a click: the count of level-ups starts again at
    // zero, so nothing is sent twice.
    Popup().SetBagEquipmentData(&sword, false);
    Popup().Open();
    Popup().Quit();
    EXPECT_EQ(RecordKinds().size(), 1u) << "closing without level-ups sends nothing";
}

TEST_F(CharacterTabTest, MasteryStepsAreClaimedInOrderOnceReachedAndReportedOnClose) {
    using S = UiMasterySlot::SLOT_STATE;
    NetBagData& sword = Owned(TAB_SWORD);
    // The record itself is needed, not just its level: the test raises the level by hand and later
    // reads the reward step from it.
    NetMasteryData* mastery = nullptr;
    for (const auto& m : Store().MasteryDatas)
        if (m->attr_idx == TAB_SWORD) mastery = m.get();
    ASSERT_NE(mastery, nullptr);
    // Set before the popup is given the sword, so its mastery slots are worked out from level 60:
    // steps 25 and 50 are reached, 100 is not.
    mastery->level = 60;
    Popup().SetBagEquipmentData(&sword, false);
    Popup().Open();
    const int64_t gold = Player().gold, diamond = Player().diamond;
    // Reads the three slots anew on each call, so the same lambda serves before and after a claim.
    const auto states = [&] {
        return std::vector<S>{Popup().MasterySlot(0)->CurrentState(), Popup().MasterySlot(1)->CurrentState(),
                              Popup().MasterySlot(2)->CurrentState()};
    };
    // One claim and what must hold after it. The gains are totals since the popup opened, not per
    // step, which is why the second claim still lists 500 gold beside its 5 diamonds.
    struct Step {
        const char* name;
        MASTERY_LEVEL claim;
        bool confirm;
        std::vector<S> after;
        int64_t goldGain, diamondGain;
    };
    // Grade 1: step 25 gives 500 gold, step 50 five diamonds; step 100 is out of reach at level 60.
    EXPECT_EQ(states(), (std::vector<S>{S::NORMAL, S::NONE, S::NONE})) << "50 waits for 25 to be claimed";
    // The rows run in order on one open popup and build on each other: the cancelled claim must
    // leave step 25 open for the next row, and step 50 can be claimed once 25 is.
    for (const Step& step : {Step{"Cancelled", MASTERY_LEVEL::MASTERY25, false, {S::NORMAL, S::NONE, S::NONE}, 0, 0},
                             Step{"First", MASTERY_LEVEL::MASTERY25, true, {S::REWARDED, S::NORMAL, S::NONE}, 500, 0},
                             Step{"Second", MASTERY_LEVEL::MASTERY50, true, {S::REWARDED, S::REWARDED, S::NONE}, 500, 5}}) {
        SCOPED_TRACE(step.name);
        // The enum value doubles as the slot index, so MASTERY25 presses the first slot. The press
        // only asks; the message box decides whether the reward is granted.
        Popup().MasterySlot(static_cast<size_t>(step.claim))->GetButton()->OnClick().Invoke();
        UiMessagePopupWindow* box = UiMessagePopupWindow::Instance();
        ASSERT_TRUE(box->IsOpen(false));
        if (step.confirm) box->OnClickOk();
        else box->OnClickCancel();
        EXPECT_EQ(states(), step.after);
        EXPECT_EQ(Player().gold - gold, step.goldGain) << "granted at the claim";
        EXPECT_EQ(Player().diamond - diamond, step.diamondGain);
    }
    EXPECT_TRUE(RecordKinds().empty()) << "nothing before the popup closes";
    Popup().Quit();
    EXPECT_EQ(mastery->mastery_reward_step, 2);
    // Unlike level-ups, which are merged into one record, each claimed step has a record of its
    // own.
    EXPECT_EQ(RecordKinds(), (std::vector<R>{R::REWARD_EQUIPMENT_MASTERY, R::REWARD_EQUIPMENT_MASTERY}));
}

TEST_F(CharacterTabTest, AShortPurseRefusesAndATableOnlyViewHasNoBagButtons) {
    // The first level-up of a grade 1 piece costs 200 gold, so 50 falls short and the level stays
    // at 1.
    Player().gold = 50;
    NetBagData& sword = Owned(TAB_SWORD);
    Popup().SetBagEquipmentData(&sword, false);
    Popup().Open();
    Popup().OnClickEnhance();
    EXPECT_EQ(Popup().MasteryLevel(), 1);
    EXPECT_EQ(Toast(), "재료가 부족합니다.");
    Popup().Quit();

    // Shows a piece by table id with no bag entry behind it, so there is nothing to equip, lock or
    // bless and those parts must be switched off.
    Popup().SetEquipment(TAB_HELMET);
    Popup().Open();
    for (const char* button : {"_buttonEquip", "_buttonUnequip", "_buttonLock", "_buttonUnlock", "_blessGroup"})
        EXPECT_FALSE(engine::FindNamedDescendant(Popup().Owner(), button)->ActiveSelf()) << button;
    // The helmet was never given through Owned, so there is no mastery level to reward.
    EXPECT_EQ(Popup().MasterySlot(0)->CurrentState(), UiMasterySlot::SLOT_STATE::NONE) << "no mastery record";
    Popup().Quit();
    EXPECT_TRUE(RecordKinds().empty());
}

TEST_F(CharacterTabTest, HoldingTheEnhanceButtonRepeatsAfterItsBudget) {
    NetBagData& sword = Owned(TAB_SWORD);
    Popup().SetBagEquipmentData(&sword, false);
    Popup().Open();
    Popup().OnPointerDownEnhance();
    // Budget 0.6 s in steps of 0.2 s: the first level-up after four waits, the next 0.18 s later.
    driver.RunFor(0.79, 0.01);
    EXPECT_EQ(Popup().EnhancedCount(), 0);
    // Brings the hold to 0.81 s, just past the four waits of 0.2 s.
    driver.RunFor(0.02, 0.01);
    EXPECT_EQ(Popup().EnhancedCount(), 1);
    // Brings the hold to 0.99 s: the second level-up was due at about 0.98 s and a third is not
    // due yet.
    driver.RunFor(0.18, 0.01);
    EXPECT_EQ(Popup().EnhancedCount(), 2);
    // Letting go of a button gives a pointer up and then a click, so both are sent here in that
    // order. The click must be dropped after a hold that repeated, or each hold would add one
    // level too many.
    Popup().OnPointerUpEnhance();
    Popup().OnClickEnhance();
    EXPECT_EQ(Popup().EnhancedCount(), 2) << "the release after a repeating hold adds nothing";
    driver.RunFor(0.5, 0.01);
    EXPECT_EQ(Popup().EnhancedCount(), 2);

    // 0.5 s is under the 0.8 s needed for a repeat, so this time the click counts. It also shows
    // that the click dropped before does not affect the next press.
    Popup().OnPointerDownEnhance();
    driver.RunFor(0.5, 0.01);
    Popup().OnPointerUpEnhance();
    Popup().OnClickEnhance();
    EXPECT_EQ(Popup().EnhancedCount(), 3) << "a short press is one level-up";
}

TEST_F(CharacterTabTest, TheMasterySummaryColoursReachedSteps) {
    const Stat atk25(STAT_TYPE::ATK, 10), atk50(STAT_TYPE::ATK, 20), atk100(STAT_TYPE::ATK, 40);
    // At level 60 the 25 and 50 steps are reached and drawn white, while 100 is still grey. Three
    // lines make two line breaks.
    const std::string text = UiDetail::GetMasteryStatText(atk25, atk50, atk100, 60);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    EXPECT_NE(text.find("<color=white>[Lv.25] </color>"), std::string::npos) << text;
    EXPECT_NE(text.find("<color=grey>[Lv.100]"), std::string::npos) << text;
    // STAT_TYPE::MAX stands for a step without a stat. The line breaks go with the 50 and 100
    // lines, so leaving out 25 keeps both breaks, and leaving out 50 takes its break away with it.
    const std::string missing = UiDetail::GetMasteryStatText(Stat(STAT_TYPE::MAX, 0), atk50, atk100, 0);
    EXPECT_EQ(missing.front(), '\n') << "a missing 25 stat leaves the text starting with a line break";
    const Stat none(STAT_TYPE::MAX, 0);
    EXPECT_EQ(std::count(missing.begin(), missing.end(), '\n'), 2);
    EXPECT_EQ(UiDetail::GetMasteryStatText(atk25, none, atk100, 0).find("\n\n"), std::string::npos)
        << "a missing 50 stat leaves no blank line";
    EXPECT_EQ(UiDetail::GetMasteryStatText(none, none, none, 0), "") << "no steps, no text";

    UiMasterySlot slot;
    struct StateCase {
        int current, level, rewardStep, step;
        UiMasterySlot::SLOT_STATE state;
    };
    // Level 60 is past 50, but step 2 waits while no step is claimed. Level 30 is past 25 and step
    // 1 is next, so it can be claimed. A claimed step stays REWARDED even at level 10, below the
    // 25 it needs.
    for (const StateCase& c : {StateCase{60, 50, 0, 2, UiMasterySlot::SLOT_STATE::NONE},
                               StateCase{30, 25, 0, 1, UiMasterySlot::SLOT_STATE::NORMAL},
                               StateCase{10, 25, 1, 1, UiMasterySlot::SLOT_STATE::REWARDED}}) {
        slot.SetMasteryState(c.current, c.level, c.rewardStep, c.step);
        EXPECT_EQ(slot.CurrentState(), c.state) << c.current << " " << c.step;
    }
}

TEST_F(CharacterTabTest, LeavingTheEquipmentPageClearsItsNewMarks) {
    NetBagData& sword = Owned(TAB_SWORD);
    MarkNew(sword);
    UiLobbyBodyCharacterWindow& tab = OpenTab();
    // Opening the tab and seeing the sword keeps the mark; only the switch to another page below
    // drops it.
    EXPECT_TRUE(Store().IsNewBagData(sword));
    tab.OnClickTabButton(static_cast<int>(UiLobbyBodyCharacterWindow::TAB_TYPE::COSTUME));
    EXPECT_FALSE(Store().IsNewBagData(sword));
}

TEST_F(CharacterTabTest, TheCostumePageWearsCostumesAndReportsHideTogglesOnce) {
    NetBagData& hair = Add(BAG_TYPE::COSTUME, TAB_HAIR);
    UiLobbyBodyCharacterWindow& tab = OpenTab();
    tab.OnClickTabButton(static_cast<int>(UiLobbyBodyCharacterWindow::TAB_TYPE::COSTUME));
    UiCharacterCostumeWindow& page = *tab.CharacterCostumeWindow();
    ASSERT_TRUE(page.IsOpen(false));
    UiLobbyCostumePopupWindow* popup = UiLobbyCostumePopupWindow::Instance();
    popup->Open();
    popup->SetParent(&page);
    popup->SetEquipment(&hair, false);
    popup->OnClickEquip();
    // The page numbers its costume slots separately from the store's equip slots, so the same hair
    // is looked up by two different enums.
    const size_t hairSlot = static_cast<size_t>(UiCharacterCostumeSlot::SLOT_TYPE::HAIR);
    EXPECT_EQ(Store().EquipDatas[static_cast<size_t>(EQUIP_SLOT_TYPE::LOOK_HAIR)], &hair);
    ASSERT_TRUE(page.Slot(hairSlot)->IsFilled()) << "the page refreshed on close";
    EXPECT_TRUE(page.Slot(hairSlot)->HideToggle()->IsOn());

    // Off, on and off again ends hidden. The page compares nothing for the record until it is
    // left, so three changes make a single HIDE_COSTUME.
    page.Slot(hairSlot)->HideToggle()->SetIsOn(false);
    page.Slot(hairSlot)->HideToggle()->SetIsOn(true);
    page.Slot(hairSlot)->HideToggle()->SetIsOn(false);
    EXPECT_TRUE(Store().IsCostumeHide(COSTUME_EQUIP_TYPE::HAIR));
    tab.OnClickTabButton(static_cast<int>(UiLobbyBodyCharacterWindow::TAB_TYPE::EQUIP));
    EXPECT_EQ(RecordKinds(), (std::vector<R>{R::EQUIP_EQUIPMENT, R::HIDE_COSTUME})) << "one hide record for the visit";

    // Coming back sets the toggle from the store. That must not count as a toggle by the player,
    // or leaving again would send another record.
    tab.OnClickTabButton(static_cast<int>(UiLobbyBodyCharacterWindow::TAB_TYPE::COSTUME));
    EXPECT_FALSE(page.Slot(hairSlot)->HideToggle()->IsOn()) << "the hidden layer stays hidden";
    tab.OnClickTabButton(static_cast<int>(UiLobbyBodyCharacterWindow::TAB_TYPE::EQUIP));
    EXPECT_EQ(RecordKinds().size(), 2u) << "a visit without a toggle sends nothing";
}

TEST_F(CharacterTabTest, PlacingASkillMovesItBetweenSlotsWithARecordForEachChange) {
    for (int32_t id : {10101, 10102, 10103}) {
        auto skill = std::make_unique<NetSkillData>();
        skill->attr_idx = id;
        skill->level = 1;
        Store().SkillDatas.push_back(std::move(skill));
    }
    Player().active_skill_idx_1 = 10101;
    Player().active_skill_idx_3 = 10102;
    // Turns the player's skill ids into the store's ActiveSkillData, so it comes after both the
    // skills and the ids are in place. The number in the field name is the slot index, counted
    // from 0: id 1 fills slot 1 and leaves slot 0 empty.
    Store().ApplyActiveSkillData();
    UiLobbyBodyCharacterWindow& tab = OpenTab();
    tab.OnClickTabButton(static_cast<int>(UiLobbyBodyCharacterWindow::TAB_TYPE::SKILL));
    UiCharacterSkillWindow& page = *tab.CharacterSkillWindow();
    ASSERT_TRUE(page.Slot(1)->IsFilled());
    ASSERT_FALSE(page.Slot(0)->IsFilled());

    page.SetEquipState();
    page.OnClickDimand();
    EXPECT_EQ(page.CurrentState(), UiCharacterSkillWindow::WindowState::NormalState);
    EXPECT_TRUE(RecordKinds().empty()) << "a cancelled placing sends nothing";

    page.SetEquipState();
    page.SetEquipSkillData(Store().FindSkillData(10101));
    // A filled slot is named by the skill in it. 10101 leaves slot 1, which is the delete, and
    // replaces 10102 in slot 3, which is the set; the replaced skill gets no record of its own.
    page.OnClickSkillSlot(10102);  // the skill of slot 1 onto slot 3
    EXPECT_EQ(Store().ActiveSkillData[1], nullptr);
    ASSERT_NE(Store().ActiveSkillData[3], nullptr);
    EXPECT_EQ(Store().ActiveSkillData[3]->attr_idx, 10101);
    EXPECT_EQ(page.CurrentState(), UiCharacterSkillWindow::WindowState::NormalState);
    EXPECT_EQ(RecordKinds(), (std::vector<R>{R::DELETE_SKILL, R::SET_SKILL}));

    page.SetEquipState();
    page.SetEquipSkillData(Store().FindSkillData(10103));
    // An empty slot has no skill to name it, so it is picked by index. 10103 was in no slot, so
    // just one record joins the earlier two.
    page.OnClickEmptySkillSlot(0);
    ASSERT_NE(Store().ActiveSkillData[0], nullptr);
    EXPECT_EQ(Store().ActiveSkillData[0]->attr_idx, 10103);
    EXPECT_TRUE(page.Slot(0)->IsFilled());
    EXPECT_EQ(RecordKinds().size(), 3u) << "a skill from no slot needs no delete";
}

} // namespace
