// The crafting screens drawn offscreen to PNG in portrait and landscape over the sample game's tables, kept in
// <build>/evidence/craft/ for people to look at: each tab with its docked inventory and a choice made, the
// equipment mix's result, the costume pairs and the confirmation popup. The checks are pixel statistics only (the
// window's box is on the screen and carries more than its background).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "net/requests/NetItemRequests.h"
#include "online/OnlineManager.h"
#include "player/quest/QuestManager.h"
#include "player/record/GameRecorder.h"
#include "records/NetProgressData.h"
#include "screens/craft/UITownEquipmentMixWindow.h"
#include "screens/craft/UiMixConfirmPopupWindow.h"
#include "screens/craft/UiTownBlessEquipmentWindow.h"
#include "screens/craft/UiTownCostumeWindow.h"
#include "screens/craft/UiTownEnchantWindow.h"
#include "screens/craft/UiTownEquipmentUpgradeWindow.h"
#include "screens/craft/UiTownEquipmentWindow.h"
#include "screens/inventory/UiInventoryWindows.h"
#include "tests/support/ScreenshotSupport.h"

using namespace screenshot_test;

namespace {

namespace fs = std::filesystem;

// Parses a reply written in a test. Malformed text marks the test as failed and yields an empty
// reply, so the failed parse is not dereferenced.
NetReply ReplyText(const std::string& text) {
    auto parsed = NetReply::Parse(text);
    EXPECT_TRUE(parsed.Ok()) << text;
    return parsed.Ok() ? std::move(*parsed) : NetReply();
}

// Fills the player's bags with a fixed stock and offers helpers to find, tap and check. Held finds
// an entry, Pick taps it and remembers its serial, and ExpectDrawn checks the PNG that Draw
// returns. The tests depend on the ids and levels laid out in SetUp, so a change there can leave a
// pick without its piece.
class CraftPicture : public PopupScreenshotTest {
protected:
    void SetUp() override {
        PopupScreenshotTest::SetUp();
        // The crafting requests go through the online facade; the potion and bless steps count their quests.
        OnlineManager::CreateInstance();
        QuestManager::CreateInstance();
        // The check is static and outlives the fixture, so TearDown has to put an empty one back.
        GameRecorder::SetServerClientReadyCheck([] { return false; });
        UserManager::Instance().JobType = JOB_TYPE::FIGHTER;
        Player().level = 30;
        Player().gold = 250000;
        Player().skill_point = 300;
        folder = fs::path(CLIENT_BINARY_DIR) / "evidence" / "craft";
        fs::create_directories(folder);
        // Ids are built from grade and kind: grade 2, kind 3 gives 102003. Grade 1 is all at level
        // 5, which the upgrade picture needs; the higher grades get kind % 5, so kind 5 is at
        // level 0 and kind 8 at level 3.
        for (int grade = 1; grade <= 3; ++grade)
            for (int kind = 1; kind <= 8; ++kind) Add(BAG_TYPE::EQUIPMENT, 100000 + 1000 * grade + kind, grade == 1 ? 5 : kind % 5);
        // Six more of 101004 at levels 0, 1, 2, 0, 1, 2, which supply the enhance picture's target
        // and material of one id.
        for (int i = 0; i < 6; ++i) Add(BAG_TYPE::EQUIPMENT, 101004, i % 3);
        for (int grade = 1; grade <= 3; ++grade)
            for (int kind = 1; kind <= 5; ++kind) Add(BAG_TYPE::COSTUME, 20000 + 100 * grade + kind, 0);
        // Second copies of 20101 to 20104, so that the tailor's automatic mix has pairs of the
        // same costume to work with.
        for (int kind = 1; kind <= 4; ++kind) Add(BAG_TYPE::COSTUME, 20100 + kind, 0);
        Add(BAG_TYPE::ITEM, 301, 0, 5);
        Add(BAG_TYPE::ITEM, 601, 0, 50);
        for (int32_t id : {1000, 1100}) {
            auto skill = std::make_unique<NetSkillData>();
            skill->attr_idx = id;
            skill->level = id == 1000 ? 7 : 30;
            UserManager::Instance().SkillDatas.push_back(std::move(skill));
        }
    }
    void TearDown() override {
        GameRecorder::SetServerClientReadyCheck({});
        PopupScreenshotTest::TearDown();
    }
    // Gives the entry the next serial and moves it into the bag of its type. The reference is
    // taken before the move and stays valid as the list grows, because the entry lives on the heap
    // and only its owning pointer is moved.
    NetBagData& Add(BAG_TYPE type, int32_t id, int32_t level, int32_t amount = 1) {
        auto entry = std::make_unique<NetBagData>();
        entry->serial_code = ++serial;
        entry->type = static_cast<int32_t>(type);
        entry->attr_idx = id;
        entry->level = level;
        entry->amount = amount;
        NetBagData& held = *entry;
        UserManager::Instance().BagListOf(type)->push_back(std::move(entry));
        return held;
    }
    // First entry with this id, and with this level unless it is negative. The piece tapped last
    // is skipped, so a second call after Pick can find another copy of the same id. Returns null
    // when nothing fits, which Pick turns into a failure.
    NetBagData* Held(BAG_TYPE type, int32_t id, int32_t level = -1) {
        for (const auto& e : *UserManager::Instance().BagListOf(type))
            if (e->attr_idx == id && (level < 0 || e->level == level) && e->serial_code != picked) return e.get();
        return nullptr;
    }
    void Pick(UiInventoryBase* grid, const NetBagData* entry) {
        ASSERT_NE(entry, nullptr);
        InventorySlotData* slot = grid->FindInventorySlot(*entry);
        ASSERT_NE(slot, nullptr);
        // Set before the tap and kept until the next Pick; it is what Held skips.
        picked = entry->serial_code;
        grid->OnClickInvneorySlot(slot);
        driver.Frames(2);
    }
    /// The PNG shows the window's own box, and more than one colour in it.
    void ExpectDrawn(const fs::path& file, const engine::SceneObject& window) {
        // Loads the PNG and measures the window's box in it. The box must have a size, and less
        // than 97% of it may be near the dark background colour, so an empty window fails while
        // the layout itself is not judged.
        const Shot shot(file);
        ASSERT_TRUE(shot.Ok()) << IMG_GetError();
        const SDL_Rect r = Box(*window.GetComponent<engine::RectTransform>());
        EXPECT_GT(r.w, 0);
        EXPECT_GT(r.h, 0);
        EXPECT_LT(shot.ShareNear(r, SDL_Color{0x16, 0x18, 0x1E, 0xFF}), 0.97) << "something is drawn on the window";
    }

    // The stock has 51 entries, so serials run from 50001 to 50051, clear of the 99001 inserted by
    // the mix reply.
    int64_t serial = 50000;
    int64_t picked = 0;
};

// Draws the three tabs. The target is level 2 and the material level 1, so no higher-level warning
// covers the picture, and 101005 is taken at level 5 because the upgrade tab accepts no lower
// level.
TEST_P(CraftPicture, BlacksmithEnhanceAndUpgrade) {
    UiTownEquipmentWindow* blacksmith = root->UiTownEquipmentWindow();
    blacksmith->Open();
    UiTownEquipmentEnhanceWindow* enhance = blacksmith->EnhanceWindow();
    Pick(enhance->InventoryWindow(), Held(BAG_TYPE::EQUIPMENT, 101004, 2));
    Pick(enhance->InventoryWindow(), Held(BAG_TYPE::EQUIPMENT, 101004, 1));
    ExpectDrawn(Draw("blacksmith-enhance"), blacksmith->Owner());
    blacksmith->SetGroupWindowTab(UiTownEquipmentWindow::TAB_TYPE::Upgrade);
    Pick(blacksmith->UpgradeWindow()->InventoryWindow(), Held(BAG_TYPE::EQUIPMENT, 101005, 5));
    ExpectDrawn(Draw("blacksmith-upgrade"), blacksmith->Owner());
    blacksmith->SetGroupWindowTab(UiTownEquipmentWindow::TAB_TYPE::CRAFT);
    ExpectDrawn(Draw("blacksmith-craft"), blacksmith->Owner());
}

TEST_P(CraftPicture, AlchemistPotionsBlessAndMix) {
    UiTownEnchantWindow* alchemist = root->UiTownEnchantWindow();
    alchemist->Open();
    ExpectDrawn(Draw("alchemist-potion"), alchemist->Owner());
    alchemist->SetGroupWindowTab(UiTownEnchantWindow::TAB_TYPE::ENCHANT);
    UiTownBlessEquipmentWindow* bless = alchemist->UiTownBlessEquipmentWindow();
    NetBagData* piece = Held(BAG_TYPE::EQUIPMENT, 103004);
    // Options before the bless. They are overwritten between the press and CompleteBless, the way
    // an answer would change them: 1 and 2 become 3 and 5, and a third option, 6, is added.
    piece->option_idx_0 = 1;
    piece->option_idx_1 = 2;
    Pick(bless->InventoryWindow(), piece);
    Pick(bless->InventoryWindow(), Held(BAG_TYPE::ITEM, 301));
    bless->OnClickEnchant();
    piece->option_idx_0 = 3;
    piece->option_idx_1 = 5;
    piece->option_idx_2 = 6;
    bless->CompleteBless();
    driver.RunFor(0.6);
    ExpectDrawn(Draw("alchemist-bless"), alchemist->Owner());
    alchemist->SetGroupWindowTab(UiTownEnchantWindow::TAB_TYPE::MIX);
    UITownEquipmentMixWindow* mix = alchemist->MixWindow();
    mix->OnClickAutoSelect();
    ExpectDrawn(Draw("alchemist-mix"), alchemist->Owner());
    NetMixEquipment reply;
    reply.OnResponse(ReplyText(R"({"resultCode":1,"insertedObjects":[{"_type":13,"serial_code":99001,"type":1,"attr_idx":103002,"amount":1}]})"));
    mix->OnReceiveMixComplete(reply);  // the answer as it comes (no request is sent here, which would fail)
    ExpectDrawn(Draw("alchemist-mix-result"), alchemist->Owner());
}

// The automatic mix must come first, since it makes the choice that the mix button then asks to
// confirm.
TEST_P(CraftPicture, TailorPairsAndTheConfirmation) {
    UiTownCostumeWindow* tailor = root->UiTownCostumeWindow();
    tailor->Open();
    UiTownCostumeMixWindow* mix = tailor->MixWindow();
    mix->OnClickAutoMix();
    ExpectDrawn(Draw("tailor-mix"), tailor->Owner());
    mix->OnClickMix();
    UiMixConfirmPopupWindow* popup = root->UiMixConfirmPopupWindow();
    // Fatal, because the next line reads the popup's panel. The panel is measured rather than the
    // popup's owner, so the pixel check covers the panel's own box.
    ASSERT_TRUE(popup->IsOpen(false));
    ExpectDrawn(Draw("tailor-mix-confirm"), *popup->Owner().Find("panel"));
}

// Runs every test of the fixture once for each orientation, with the orientation's name as the
// suffix.
INSTANTIATE_TEST_SUITE_P(Screens, CraftPicture, Orientations(),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
