// End to end: the game wired as the client wires it, on the test driver, against the development server: a new
// player is given gold, ore, scrolls, helmets, swords and costumes, walks to the blacksmith, the alchemist and the
// tailor from the town tab and enhances a helmet to level 5, upgrades it, mixes five pieces, levels a potion up,
// blesses a piece (a success, then a refusal whose scroll comes back) and mixes a pair of costumes. After each
// step the store shows what a fresh snapshot of the server holds.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiProbe.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "net/NetManager.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "player/record/GameRecorder.h"
#include "records/NetFullPlayerData.h"
#include "screens/craft/UITownEquipmentMixWindow.h"
#include "screens/craft/UiMixConfirmPopupWindow.h"
#include "screens/craft/UiTownBlessEquipmentWindow.h"
#include "screens/craft/UiTownCostumeWindow.h"
#include "screens/craft/UiTownEnchantWindow.h"
#include "screens/craft/UiTownEquipmentUpgradeWindow.h"
#include "screens/craft/UiTownEquipmentWindow.h"
#include "screens/inventory/UiInventoryWindows.h"
#include "screens/lobby/UiLobbyFooterMenuTab.h"
#include "screens/lobby/UiLobbyWindow.h"
#include "screens/town/UiLobbyBodyTownWindow.h"
#include "shell/scene/SceneController.h"
#include "tests/e2e/net/EconomySession.h"
#include "tests/e2e/road/RoadSetup.h"
#include "tests/e2e/road/TownRoad.h"
#include "tests/support/NetValues.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiMessagePopupWindow.h"
#include "ui/framework/UiSimpleMessagePopupWindow.h"
#include "ui/util/UiUtil.h"
#include "world/driver/GM.h"
#include "world/driver/GameManager.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using namespace road;

// Ids of what the test is given. The thousands digit of an equipment id is read further down as
// its grade: 101004 / 1000 = 101 and 101 % 10 = 1, so helmet and sword both start at grade 1.
constexpr int32_t CRAFT_HELMET = 101004, CRAFT_SWORD = 101001, CRAFT_HAIR = 20101, ORE = 601, SCROLL = 301;

class CraftRoad : public TownRoad {
protected:
    void SetUp() override { StartRoad("craft_e2e"); }
    /// The store against a fresh snapshot, the potions' levels too.
    void ExpectStoreMatchesServer(const std::string& after) {
        NetFullPlayerData snapshot;
        // The snapshot compared here is handed back through the pointer, so the potion levels
        // below are held against that same state and not against a later one.
        ExpectStoreMatchesSnapshot(after, &snapshot);
        for (const auto& skill : snapshot.skillList) {
            // The loop follows the server's list, so a skill the store lacks comes back as null
            // and fails the check instead of being skipped.
            const NetSkillData* held = Store().FindSkillData(skill.attr_idx);
            EXPECT_TRUE(held && held->level == skill.level) << "skill " << skill.attr_idx << " after " << after;
        }
    }
    // Runs a fixed number of frames without waiting for a condition. The default 6 frames move the
    // game on by 6 / 30 = 0.2 s while sleeping only about 12 ms of real time.
    void Settle(int frames = 6) {
        for (int i = 0; i < frames; ++i) {
            driver->Frame(1.0 / 30.0);
            std::this_thread::sleep_for(2ms);
        }
    }
    /// Taps the button once nothing covers it (the loading band slides over the screen after a reload).
    void Tap(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        // The path is worked out once, then the tap is tried again until it lands or 10 s have
        // passed. The two frames afterwards let the click take effect before the caller looks at
        // the result.
        const std::string path = PathOf(&button->Owner());
        ASSERT_TRUE(Run([&] { return probe->Tap(path); }, 10s)) << probe->LastError();
        Settle(2);
    }
    // Calls the inventory's click handler directly instead of tapping through the probe, so it
    // does not matter whether something covers the slot. Returns false when there is no inventory
    // or no slot shows the entry, so callers assert on the result.
    bool TapEntry(UiInventoryBase* inventory, const NetBagData& entry) {
        InventorySlotData* slot = inventory ? inventory->FindInventorySlot(entry) : nullptr;
        if (!slot) return false;
        inventory->OnClickInvneorySlot(slot);
        Settle(2);
        return true;
    }
    // The pointers belong to the store and hold only until its list changes. Callers therefore ask
    // again after each craft and remember a piece by its serial code.
    std::vector<NetBagData*> All(BAG_TYPE type, int32_t id) {
        std::vector<NetBagData*> out;
        for (const auto& e : *Store().BagListOf(type))
            if (e->attr_idx == id) out.push_back(e.get());
        return out;
    }
    int64_t Held(int32_t item) const { return UserManager::Instance().GetRewardAmount(REWARD_TYPE::ITEM, item); }
};

TEST_F(CraftRoad, EveryCraftReachesTheServerAndTheStoreMatchesItsSnapshot) {
    EnterLobby();
    // A fatal assertion inside a helper leaves only that helper, so the test has to stop itself
    // here before it uses a lobby that did not open.
    ASSERT_FALSE(HasFatalFailure());
    NetJson rewards = NetJson::array();
    rewards.push_back({{"type", 2}, {"idx", 0}, {"amount", 400000}});
    rewards.push_back({{"type", 5}, {"idx", ORE}, {"amount", 60}});
    rewards.push_back({{"type", 5}, {"idx", SCROLL}, {"amount", 1}});
    rewards.push_back({{"type", 7}, {"idx", 0}, {"amount", 200}});
    // Twelve helmets are one to enhance and eleven to use as material, which is also the limit of
    // the enhance loop below.
    for (int i = 0; i < 12; ++i) rewards.push_back({{"type", 12}, {"idx", CRAFT_HELMET}, {"amount", 1}});
    for (int i = 0; i < 5; ++i) rewards.push_back({{"type", 12}, {"idx", CRAFT_SWORD}, {"amount", 1}});
    // Exactly one pair for the tailor at the end.
    for (int i = 0; i < 2; ++i) rewards.push_back({{"type", 4}, {"idx", CRAFT_HAIR}, {"amount", 1}});
    ASSERT_EQ(test_support::ReadValue(NetManager::GetInt32Value(Call("grant", {{"rewards", rewards}}).Root(), "resultCode")), 1);
    // Waits for both a piece of equipment and an item, so neither bag is still the one from before
    // the grant when the crafts begin.
    ASSERT_TRUE(Run([&] { return All(BAG_TYPE::EQUIPMENT, CRAFT_HELMET).size() == 12 && Held(SCROLL) == 1; }, 15s))
        << "the grant reloads the player";
    Settle(10);

    // Kept outside the block because the next step upgrades the same piece. The serial code still
    // finds it after the store's entries have changed, which a pointer might not.
    int64_t helmet = 0;
    {
        SCOPED_TRACE("the blacksmith: a helmet enhanced to level 5 with helmets as material");
        TownTab()->OpenNpcWindow(NPC_CATEGORY_TYPE::BLACKSMITH);
        UiTownEquipmentWindow* blacksmith = Root().UiTownEquipmentWindow();
        ASSERT_TRUE(blacksmith->IsOpen(false));
        UiTownEquipmentEnhanceWindow* enhance = blacksmith->EnhanceWindow();
        ASSERT_TRUE(enhance->IsOpen(false));
        NetBagData* target = All(BAG_TYPE::EQUIPMENT, CRAFT_HELMET).front();
        helmet = target->serial_code;
        ASSERT_TRUE(TapEntry(enhance->InventoryWindow(), *target));
        int tries = 0;
        // Looks the helmet up again on each pass and ends at level 5 or after 11 tries, whichever
        // comes first. The assertion after the loop tells the two apart.
        while (Store().FindEquipmentData(helmet)->level < 5 && tries < 11) {
            NetBagData* material = nullptr;
            for (NetBagData* e : All(BAG_TYPE::EQUIPMENT, CRAFT_HELMET))
                if (e->serial_code != helmet && Store().FindEquipSlot(*e) == EQUIP_SLOT_TYPE::MAX) material = e;
            ASSERT_NE(material, nullptr) << "out of material";
            ASSERT_TRUE(TapEntry(enhance->InventoryWindow(), *material));
            ASSERT_NE(enhance->SourceData(), nullptr) << "a material of its stack";
            Tap(enhance->EnhanceButton());
            ++tries;
            // Compared after each try and not once at the end, so a difference is reported with
            // the try that caused it, as in "enhance 3".
            ExpectStoreMatchesServer("enhance " + std::to_string(tries));
        }
        ASSERT_EQ(Store().FindEquipmentData(helmet)->level, 5) << "level 5 within the material";
        EXPECT_EQ(enhance->TargetData(), nullptr) << "level 5 empties the tab";
    }
    {
        SCOPED_TRACE("the blacksmith: the level-5 helmet upgraded by the server");
        UiTownEquipmentWindow* blacksmith = Root().UiTownEquipmentWindow();
        // The window is still open from the enhancing, so changing the tab is enough; it is closed
        // at the end of this block.
        blacksmith->SetGroupWindowTab(UiTownEquipmentWindow::TAB_TYPE::Upgrade);
        UiTownEquipmentUpgradeWindow* upgrade = blacksmith->UpgradeWindow();
        ASSERT_TRUE(TapEntry(upgrade->InventoryWindow(), *Store().FindEquipmentData(helmet)));
        ASSERT_NE(upgrade->TargetBagData(), nullptr);
        // The id of the upgraded piece is not assumed; the test counts pieces whose thousands
        // digit is 2 and expects one more afterwards. An id of 101004 adds 0, one of 102004 adds
        // 1. The count has to be taken before the button is tapped.
        const size_t grade2 = [&] {
            size_t n = 0;
            for (const auto& e : Store().EquipmentDatas) n += e->attr_idx / 1000 % 10 == 2;
            return n;
        }();
        Tap(upgrade->UpgradeButton());
        ASSERT_TRUE(Run([&] { return !upgrade->IsProcessUpgrade(); }, 15s));
        EXPECT_EQ(Store().FindBagData(helmet, BAG_TYPE::EQUIPMENT), nullptr) << "the helmet became a piece of grade 2";
        size_t after = 0;
        for (const auto& e : Store().EquipmentDatas) after += e->attr_idx / 1000 % 10 == 2;
        EXPECT_EQ(after, grade2 + 1);
        ExpectStoreMatchesServer("the upgrade");
        blacksmith->Quit();
    }
    {
        SCOPED_TRACE("the alchemist: a potion level, an equipment mix, a bless and a refused bless");
        TownTab()->OpenNpcWindow(NPC_CATEGORY_TYPE::ALCHEMIST);
        UiTownEnchantWindow* alchemist = Root().UiTownEnchantWindow();
        ASSERT_TRUE(alchemist->IsOpen(false));
        UiTownEnchantPotionWindow* potion = alchemist->PotionWindow();
        const NetSkillData* hp = Store().FindSkillData(UiTownEnchantPotionWindow::HP_SKILL);
        ASSERT_NE(hp, nullptr) << "a new player has the potions";
        // Copied as a number, since hp points at data of the store that the upgrade below changes.
        const int level = hp->level;
        potion->OnPointerDownHPPotion();
        potion->OnPointerUpEnhance();
        potion->OnClickUpgradeHpPotion();
        // The new level is already in the store before anything has been compared with the server.
        // The tab change that follows must come before the snapshot, which could otherwise still
        // hold the old level.
        EXPECT_EQ(Store().FindSkillData(UiTownEnchantPotionWindow::HP_SKILL)->level, level + 1);
        alchemist->SetGroupWindowTab(UiTownEnchantWindow::TAB_TYPE::MIX);  // closing the tab sends the record
        ExpectStoreMatchesServer("the potion");

        UITownEquipmentMixWindow* mix = alchemist->MixWindow();
        mix->OnClickAutoSelect();
        ASSERT_TRUE(mix->MixButton()->ActiveSelf()) << Toast();
        Tap(mix->MixButton()->GetComponent<engine::Button>());
        // Ends on the result view or when the process stops without one, so a refused mix does not
        // use up the 15 s. The next line then demands the result view.
        ASSERT_TRUE(Run([&] { return mix->CurrentState() == UITownEquipmentMixWindow::MIX_STATE::MIX || !mix->IsProcessMix(); }, 15s));
        EXPECT_EQ(mix->CurrentState(), UITownEquipmentMixWindow::MIX_STATE::MIX) << "the result shows";
        ExpectStoreMatchesServer("the equipment mix");
        ASSERT_TRUE(Run([&] { return !mix->IsProcessMix(); }, 10s)) << "the result view ends by itself";

        alchemist->SetGroupWindowTab(UiTownEnchantWindow::TAB_TYPE::ENCHANT);
        UiTownBlessEquipmentWindow* bless = alchemist->UiTownBlessEquipmentWindow();
        NetBagData* piece = All(BAG_TYPE::EQUIPMENT, CRAFT_SWORD).front();
        // Each pass overwrites the choice, so the last helmet wins; the sword picked above stays
        // when the enhancing used up the spare helmets.
        for (NetBagData* e : All(BAG_TYPE::EQUIPMENT, CRAFT_HELMET)) piece = e;  // a helmet left from the enhance
        ASSERT_TRUE(TapEntry(bless->InventoryWindow(), *piece));
        const int64_t blessed = bless->TargetData().SerialCode;  // the first piece of the tapped stack
        ASSERT_TRUE(TapEntry(bless->InventoryWindow(), *Store().FindItemData(SCROLL)));
        bless->OnClickEnchant();
        ASSERT_TRUE(Run([&] { return Toast() == "인챈트 성공"; }, 10s)) << Toast();
        EXPECT_EQ(bless->BlessCount(), 0) << "the last scroll emptied the scroll slot";
        EXPECT_NE(Store().FindEquipmentData(blessed)->option_idx_0, 0) << "a grade-1 piece gets one option";
        ExpectStoreMatchesServer("the bless");

        // A scroll the server does not know of: it refuses, and the one taken at sending comes back.
        NetBagData stale;
        stale.serial_code = 0;
        stale.type = static_cast<int32_t>(BAG_TYPE::ITEM);
        stale.attr_idx = SCROLL;
        stale.amount = 1;
        Store().AddItem(stale);
        // The scroll was put straight into the store, so the inventory has to build its slots anew
        // before a tap can find it.
        bless->InventoryWindow()->Refresh();
        ASSERT_TRUE(TapEntry(bless->InventoryWindow(), *Store().FindItemData(SCROLL)));
        bless->OnClickEnchant();
        // Checked without running a frame in between beyond the click itself: the scroll leaves
        // the store at sending, before the refusal is known.
        EXPECT_EQ(Held(SCROLL), 0);
        ASSERT_TRUE(Run([&] { return !bless->IsProcessBless(); }, 10s));
        EXPECT_EQ(Held(SCROLL), 1) << "the refused bless hands its scroll back";
        EXPECT_EQ(Toast(), "서버가 혼잡합니다. 다시 시도해주세요.");
        // The slot lets go of the scroll before the store drops it. Without the drop the store
        // would hold one scroll more than the server and the comparison below would fail.
        bless->ResetSourceSlot();
        Store().ConsumeItem(Store().FindItemData(SCROLL), 1);
        ExpectStoreMatchesServer("the refused bless (its stale scroll dropped)");
        alchemist->Quit();
    }
    {
        SCOPED_TRACE("the tailor: a pair of hair costumes through the confirmation");
        TownTab()->OpenNpcWindow(NPC_CATEGORY_TYPE::TAILOR);
        UiTownCostumeWindow* tailor = Root().UiTownCostumeWindow();
        ASSERT_TRUE(tailor->IsOpen(false));
        UiTownCostumeMixWindow* mix = tailor->MixWindow();
        const int64_t gold = Store().PlayerData->gold;
        const size_t hair = All(BAG_TYPE::COSTUME, CRAFT_HAIR).size();
        // Tapping two costumes of the same id makes them one pair, which the next line checks
        // before anything is spent.
        for (NetBagData* c : All(BAG_TYPE::COSTUME, CRAFT_HAIR)) ASSERT_TRUE(TapEntry(mix->InventoryWindow(), *c));
        ASSERT_EQ(mix->MixPairs().size(), 1u);
        mix->OnClickMix();
        UiMixConfirmPopupWindow* popup = Root().UiMixConfirmPopupWindow();
        ASSERT_TRUE(popup->IsOpen(false));
        EXPECT_EQ(popup->AmountLabel()->Text(), "2");
        popup->OnClickMixButton();
        // The price named in the question is the 3,000 gold that the check below expects to be
        // gone.
        Confirm(" 골드 3,000 가 소모됩니다. 합성하시겠습니까?");
        ASSERT_TRUE(Run([&] { return !mix->IsProcessMix(); }, 15s));
        EXPECT_EQ(All(BAG_TYPE::COSTUME, CRAFT_HAIR).size(), hair - 2) << "the pair went";
        EXPECT_EQ(Store().PlayerData->gold, gold - 3000);
        ExpectStoreMatchesServer("the costume mix");
    }
}

} // namespace
