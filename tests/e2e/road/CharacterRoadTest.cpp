// End to end: the real client headless against the development server: log in, open the character tab, equip
// a second weapon and a helmet from the docked inventory, lock the helmet and raise its mastery, wear a costume on
// the costume page, take the helmet off again, register a monster card; every record is accepted and a reload
// shows the same state. The character pages, the detail popups, the mastery lists and the profile tabs are drawn
// portrait and landscape.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/render/RendererFactory.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiProbe.h"
#include "engine/ui/ScreenSize.h"
#include "net/NetManager.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "player/inventory/InventorySlotData.h"
#include "player/record/GameRecorder.h"
#include "records/NetBagData.h"
#include "records/NetPlayerData.h"
#include "screens/character/UiCharacterCostumeWindow.h"
#include "screens/character/UiCharacterEquipWindow.h"
#include "screens/character/UiLobbyBodyCharacterWindow.h"
#include "screens/lobby/UiLobbyWindow.h"
#include "screens/inventory/UiInventoryGridCellController.h"
#include "screens/inventory/UiInventoryPopupWindow.h"
#include "screens/inventory/UiInventoryWindows.h"
#include "screens/inventory/UiItemInfoPopupWindow.h"
#include "screens/inventory/UiLobbyCostumePopupWindow.h"
#include "screens/inventory/UiLobbyEquipmentPopupWindow.h"
#include "screens/inventory/UiLobbyMonsterCardPopupWindow.h"
#include "screens/inventory/UiLobbySkillPopupWindow.h"
#include "screens/lobby/UiLobbyProfilePopupWindow.h"
#include "screens/town/UiOverViewWindow.h"
#include "screens/character/UiCharacterSkillWindow.h"
#include "records/NetProgressData.h"
#include "shell/scene/SceneController.h"
#include "shell/scene/TitleSceneManager.h"
#include "tests/e2e/road/RoadSetup.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiMessagePopupWindow.h"
#include "ui/util/UiUtil.h"
#include "world/driver/GM.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using namespace road;

// Scene paths are object names joined by "/". Each prefix ends with the slash, so a widget name
// can be appended directly.
const std::string kCreate = kTitle + "UiTitleCreateCharacterPopupwindow/rootLayout/";
const std::string kLobby = "MainSceneManager/MainCanvas/UiLobbyWindow/";
const std::string kPopups = "MainSceneManager/PopupFixedSizeCanvas/";
const std::string kEquipPopup = kPopups + "UiLobbyEquipmentPopupWindow/panel/";
const std::string kCostumePopup = kPopups + "UiLobbyCostumePopupWindow/panel/";
const std::string kSkillPopup = kPopups + "UiLobbySkillPopupWindow/panel/";
// This popup hangs under FrontCanvas, unlike the equipment, costume and skill popups, so kPopups
// cannot be its prefix.
const std::string kCardPopup = "MainSceneManager/FrontCanvas/UiLobbyMonsterCardPopupWindow/panel/";
constexpr int32_t kFirstSkill = 10101;  // the fighter's first skill, learned from level 1
// Item ids, used both as "idx" in the grant and as attr_idx when Held searches the bags; the two
// uses must agree.
constexpr int32_t SWORD = 101001, HELMET = 101004, HAIR = 20101, GOLD_BOX = 201, SLIME_CARD = 401;

/// What a reload must show again.
struct Worn {
    // Serial codes of the worn entries rather than item ids, so two swords of the same id still
    // differ; 0 means an empty slot.
    int64_t mainHand = 0, head = 0, hair = 0, gold = 0;
    // helmetLocked keeps -1 when no helmet is in the bag, which differs from both unlocked and
    // locked. Current always overwrites the other two.
    int32_t helmetLocked = -1, helmetMastery = -1, slimeCard = -1;
    // The defaulted comparison covers every member, so a field added here joins the reload check
    // as soon as Current fills it.
    bool operator==(const Worn&) const = default;
};

// Helpers for one long walk through the character screens. Some steps tap widgets by path through
// the probe, others call a window's click handler directly; both then let frames pass before the
// store is read.
class CharacterRoad : public RoadTest {
protected:
    void SetUp() override {
        framePause = std::chrono::milliseconds(2);
        PrepareRoadAndPictures("character_e2e", "character");
    }
    void TearDown() override {
        // The screen size is set through a static call and outlives the test, so a failure between
        // the two pictures of Shots would leave landscape for the next one. The driver is null
        // when SetUp failed before the test body made it.
        if (driver) engine::ScreenSize::Set(engine::kPortraitWidth, engine::kPortraitHeight);
        RoadTest::TearDown();
    }
    // Runs a fixed number of frames and checks nothing, unlike Run, which waits for a condition.
    // The default 20 frames are about 0.67 seconds of application time and at least 40 ms of real
    // time, which the sockets need.
    void Settle(int frames = 20) {
        for (int i = 0; i < frames; ++i) {
            driver->Frame(1.0 / 30.0);
            std::this_thread::sleep_for(2ms);
        }
    }
    /// Both orientations of what is on screen now.
    void Shots(const std::string& name) {
        // Landscape comes first so that the screen is back in portrait, the layout the walk
        // started in, for the taps that follow. The frames after each switch let the windows lay
        // themselves out before the picture.
        UseLandscape();
        Settle(6);
        Shot(name + "-landscape");
        UsePortrait();
        Settle(6);
        Shot(name + "-portrait");
    }
    UserManager& Store() { return UserManager::Instance(); }
    MainUiController& Root() { return *UiUtil::GetMainUiController(); }
    bool NoRecordKept() {
        // Records kept for another player are passed over; only those with this player's id count
        // as still waiting for the server.
        for (const auto& kept : GameRecorder::PendingRecords())
            if (kept.Pid == Store().Pid) return false;
        return true;
    }
    TitleSceneManager* Title() { return SceneController::GetTitleSceneManager(); }
    // False also when there is no title manager, so it can be polled while scenes change.
    bool InState(TitleSceneManager::STATE_TYPE state) { return Title() && Title()->CurrentState() == state; }
    UiLobbyBodyCharacterWindow* Tab() {
        // Null when no such window is found or it has another type. Root() dereferences the
        // controller, so call this only once the main scene is up.
        return dynamic_cast<UiLobbyBodyCharacterWindow*>(Root().WindowByKey("UiLobbyBodyCharacterWindow"));
    }
    // The first entry with this id whose serial is not `except`, or null. Passing the starter
    // weapon's serial picks the other sword even if both share an id. The bag list keeps
    // ownership, so look the entry up again after a reload instead of holding the pointer.
    NetBagData* Held(BAG_TYPE type, int32_t id, int64_t except = 0) {
        for (const auto& e : *Store().BagListOf(type))
            if (e->attr_idx == id && e->serial_code != except) return e.get();
        return nullptr;
    }
    /// Taps the grid cell showing `entry`, as its slot's tap does.
    bool TapEntry(UiInventoryBase& inventory, const NetBagData& entry) {
        // False when this inventory has no slot for the entry, which the callers assert on. The
        // handler is called directly, so the cell need not be scrolled into view.
        InventorySlotData* slot = inventory.FindInventorySlot(entry);
        if (!slot) return false;
        inventory.OnClickInvneorySlot(slot);
        Settle(4);
        return true;
    }
    Worn Current() {
        Worn w;
        const auto serial = [&](EQUIP_SLOT_TYPE s) {
            // EquipDatas holds one pointer per slot, indexed by the enum value, and null for an
            // empty slot.
            const NetBagData* e = Store().EquipDatas[static_cast<size_t>(s)];
            return e ? e->serial_code : 0;
        };
        w.mainHand = serial(EQUIP_SLOT_TYPE::MAIN_HAND);
        w.head = serial(EQUIP_SLOT_TYPE::HEAD);
        w.hair = serial(EQUIP_SLOT_TYPE::LOOK_HAIR);
        w.gold = Store().PlayerData->gold;
        if (const NetBagData* helmet = Held(BAG_TYPE::EQUIPMENT, HELMET)) w.helmetLocked = helmet->locked;
        w.helmetMastery = Store().FindMasteryLevel(HELMET);
        const NetMonsterCardData* card = Store().FindMonsterCardData(SLIME_CARD);
        // An unregistered card has no record and counts as level 0, so registering the card moves
        // this from 0 to 1.
        w.slimeCard = card ? card->level : 0;
        return w;
    }
    void Reload() {
        Store().PlayerData->save_count = -1;  // a marker the snapshot replaces
        OnlineManager::Instance().OnDataRefresh();
        // The wait ends when the -1 marker is gone. Without the marker it would hold at once on
        // the old data, and the final check would compare the state with itself.
        ASSERT_TRUE(Run([&] { return Store().PlayerData && Store().LastRecordCount() != -1; }, 20s)) << "no snapshot";
    }
};

// The blocks below share one player and depend on their order: the grant supplies the items, later
// blocks wear, raise or use them up, and the last block compares the sum of all changes with the
// server's snapshot.
TEST_F(CharacterRoad, EquipLockRaiseWearAndTakeOffSurviveAReload) {
    using STATE = TitleSceneManager::STATE_TYPE;
    // The driver comes first, since the probe works on it and the game is wired to its application
    // before a scene loads.
    driver = std::make_unique<engine::testing::TestDriver>();
    probe = std::make_unique<engine::testing::UiProbe>(*driver);
    WireRoadGame(driver->App(), tmp);
    UsePortrait();
    SceneController::LoadScene(SceneController::SCENE_TYPE::IntroScene);
    ASSERT_TRUE(Run([&] { return probe->IsShown(kTerms + "_toggleTermsOfUse"); }, 30s)) << "no terms popup";
    ASSERT_TRUE(probe->Tap(kTerms + "_togglePrivacy")) << probe->LastError();
    ASSERT_TRUE(probe->Tap(kTerms + "_toggleTermsOfUse")) << probe->LastError();
    // The state alone is not enough; the panel must be shown too, because its guest button is
    // tapped next.
    ASSERT_TRUE(Run([&] { return InState(STATE::BIND_PLATFORM) && Title()->IsLoginPanelShown(); }));
    ASSERT_TRUE(probe->Tap(kTitle + "_rectLogin/buttonGuestLogin")) << probe->LastError();
    ASSERT_TRUE(Run([&] { return probe->IsShown(kCreate + "buttonCreateCharacter"); }, 20s));
    ASSERT_TRUE(probe->Tap(kCreate + "buttonCreateCharacter")) << probe->LastError();
    // IsNull is asked first because the manager may not exist yet at this point; the short circuit
    // keeps Instance() from being called too early.
    ASSERT_TRUE(Run([&] { return !OnlineManager::IsNull() && OnlineManager::Instance().IsLogin() && InState(STATE::COMPLETE); }, 20s));
    // Set in the local store before the tap that leaves the title, so the main scene finds both
    // tutorial steps at -1 from its start.
    Store().PlayerData->tutorial_step_0 = Store().PlayerData->tutorial_step_1 = -1;
    ASSERT_TRUE(probe->Tap(kTitle + "_touchPress")) << probe->LastError();
    ASSERT_TRUE(Run([&] {
        MainUiController* root = UiUtil::GetMainUiController();
        // The window pointers are checked left to right because this is polled through the scene
        // change, when the root or the lobby may not exist. An unlocked world is the last
        // condition.
        return root && root->UiLobbyWindow() && root->UiLobbyWindow()->IsOpen(false) && !GM::IsLockedWorld();
    }, 30s));

    {
        SCOPED_TRACE("the server grants a second sword, a helmet, a hair costume, a box and gold");
        bool granted = false;
        // Gives the name "grant" its route on the server; it has to be registered before the Send
        // that uses the name.
        NetManager::Instance().AddPacketDest("grant", "data.devHandler.");
        NetManager::Instance().Send("grant",
                                    {{"rewards", {{{"type", 12}, {"idx", SWORD}, {"amount", 1}},
                                                  {{"type", 12}, {"idx", HELMET}, {"amount", 1}},
                                                  {{"type", 4}, {"idx", HAIR}, {"amount", 1}},
                                                  {{"type", 5}, {"idx", GOLD_BOX}, {"amount", 2}},
                                                  {{"type", 5}, {"idx", SLIME_CARD}, {"amount", 3}},
                                                  {{"type", 2}, {"idx", 0}, {"amount", 50000}}}}},
                                    [&](const NetReply&) { granted = true; });
        // The reply only sets the flag, whatever it says. The items arrive in the bags with the
        // snapshot, so the wait needs both; it also guarantees that the later lookups of HAIR and
        // HELMET find something.
        ASSERT_TRUE(Run([&] { return granted && Held(BAG_TYPE::COSTUME, HAIR) && Held(BAG_TYPE::EQUIPMENT, HELMET); }, 20s))
            << "the grant's snapshot never came";
        Settle(10);
    }
    const NetBagData* starter = Store().EquipDatas[static_cast<size_t>(EQUIP_SLOT_TYPE::MAIN_HAND)];
    ASSERT_NE(starter, nullptr) << "a new player wears a weapon";
    // Kept as a value because the slot's pointer changes when the second sword goes on. It
    // excludes the starter in the search below and proves at the end that the weapon was swapped.
    const int64_t starterSerial = starter->serial_code;

    ASSERT_TRUE(probe->Tap(kLobby + "footerMenuTab/buttonTab3")) << probe->LastError();
    // The tab and the equipment page inside it open separately; the page must be open before its
    // docked inventory is used.
    ASSERT_TRUE(Run([&] { return Tab() && Tab()->IsOpen(false) && Tab()->CharacterEquipWindow()->IsOpen(false); }, 20s));
    UiCharacterEquipWindow& equipPage = *Tab()->CharacterEquipWindow();
    UiInventoryEquipmentWindow* equipment = equipPage.CachedInventory();
    ASSERT_NE(equipment, nullptr);
    Settle(20);
    Shots("character-equipment");

    {
        SCOPED_TRACE("the second sword and the helmet go on from the inventory");
        NetBagData* second = Held(BAG_TYPE::EQUIPMENT, SWORD, starterSerial);
        ASSERT_NE(second, nullptr);
        ASSERT_TRUE(TapEntry(*equipment, *second));
        ASSERT_TRUE(probe->IsShown(kEquipPopup + "_buttonEquip"));
        ASSERT_TRUE(probe->Tap(kEquipPopup + "_buttonEquip")) << probe->LastError();
        Settle(4);
        // Compares pointers: the slot refers to the very entry in the bag, not to a copy with the
        // same id.
        EXPECT_EQ(Store().EquipDatas[static_cast<size_t>(EQUIP_SLOT_TYPE::MAIN_HAND)], second);

        NetBagData* helmet = Held(BAG_TYPE::EQUIPMENT, HELMET);
        ASSERT_TRUE(TapEntry(*equipment, *helmet));
        Settle(10);
        Shots("equipment-popup");
        // Lock, enhance and equip are tapped on the same open popup, without tapping the helmet's
        // cell again in between.
        ASSERT_TRUE(probe->Tap(kEquipPopup + "_buttonLock")) << probe->LastError();
        Settle(2);
        // The popup changes the bag entry in place, so the pointer found earlier shows the new
        // lock.
        EXPECT_EQ(helmet->locked, 1);
        ASSERT_TRUE(probe->Tap(kEquipPopup + "_buttonEnhance")) << probe->LastError();
        Settle(2);
        // Expecting 2 after a single tap means the helmet's mastery stood at 1 before it.
        EXPECT_EQ(Store().FindMasteryLevel(HELMET), 2) << "one tap, one level";
        ASSERT_TRUE(probe->Tap(kEquipPopup + "_buttonEquip")) << probe->LastError();
        Settle(4);
        EXPECT_EQ(Store().EquipDatas[static_cast<size_t>(EQUIP_SLOT_TYPE::HEAD)], helmet);
        // Index 2 is the helmet's place on the doll; the same number is passed to
        // OnClickCharacterEquipment later to take it off.
        EXPECT_EQ(equipPage.Slot(2)->State(), UiCharacterEquipmentSlot::STATE::EQUIPPED) << "the doll shows it";
    }
    {
        SCOPED_TRACE("the hair costume is worn on the costume page");
        // The menu's tabs count from 0: tab0 is the equipment page, tab1 the skill page and tab2
        // the costume page.
        ASSERT_TRUE(probe->Tap(kLobby + "bodyTransform/UiLobbyBodyCharacterWindow/_tabCharacterMenu/tab2")) << probe->LastError();
        Settle(10);
        UiCharacterCostumeWindow& costumePage = *Tab()->CharacterCostumeWindow();
        ASSERT_TRUE(costumePage.IsOpen(false));
        Shots("character-costume");
        ASSERT_TRUE(TapEntry(*costumePage.CachedInventory(), *Held(BAG_TYPE::COSTUME, HAIR)));
        Settle(10);
        Shots("costume-popup");
        ASSERT_TRUE(probe->Tap(kCostumePopup + "_buttonEquip")) << probe->LastError();
        Settle(4);
        EXPECT_EQ(Store().EquipDatas[static_cast<size_t>(EQUIP_SLOT_TYPE::LOOK_HAIR)], Held(BAG_TYPE::COSTUME, HAIR));
        ASSERT_TRUE(probe->Tap(kLobby + "bodyTransform/UiLobbyBodyCharacterWindow/_tabCharacterMenu/tab1")) << probe->LastError();
        Settle(10);
        Shots("character-skill");
    }
    {
        SCOPED_TRACE("a skill's popup from the skill page, acquired or raised there");
        UiCharacterSkillWindow& skillPage = *Tab()->CharacterSkillWindow();
        UiLobbySkillPopupWindow& popup = *Root().UiLobbySkillPopupWindow();
        // Null when the skill has not been learned; the popup is then given just the id and a
        // false learned flag.
        const NetSkillData* learned = Store().FindSkillData(kFirstSkill);
        popup.SetParent(&skillPage);
        // The popup is filled before it opens. The fourth argument is true when the skill sits in
        // an active slot, since a negative index means it is in none.
        popup.SetSkill(learned, kFirstSkill, learned != nullptr, Store().FindActiveSkillIndex(kFirstSkill) >= 0, false);
        popup.Open();
        Settle(6);
        Shots("skill-popup");
        // Which button is shown depends on whether the skill is already learned, so the test taps
        // the one that is there. The outcome is not compared here; its record still has to be
        // accepted in the last block.
        const bool acquire = probe->IsShown(kSkillPopup + "_buttonAcquire");
        ASSERT_TRUE(probe->Tap(kSkillPopup + (acquire ? "_buttonAcquire" : "_buttonEnhance"))) << probe->LastError();
        Settle(4);
        popup.Quit();
        Settle(4);
    }
    {
        SCOPED_TRACE("the helmet comes off from its paper-doll slot");
        ASSERT_TRUE(probe->Tap(kLobby + "bodyTransform/UiLobbyBodyCharacterWindow/_tabCharacterMenu/tab0")) << probe->LastError();
        Settle(10);
        // Clicking a filled doll slot opens the same equipment popup as the inventory does, now
        // offering to take the item off.
        equipPage.OnClickCharacterEquipment(2);
        Settle(2);
        ASSERT_TRUE(probe->Tap(kEquipPopup + "_buttonUnequip")) << probe->LastError();
        Settle(4);
        EXPECT_EQ(Store().EquipDatas[static_cast<size_t>(EQUIP_SLOT_TYPE::HEAD)], nullptr);
    }
    {
        SCOPED_TRACE("the bag popup and an item's popup");
        UiBaseWindow* bag = Root().WindowByKey("UiInventoryPopupWindow");
        ASSERT_NE(bag, nullptr);
        bag->Open();
        Settle(10);
        Shots("inventory-popup");
        // The popup's own inventory, not the one docked on the equipment page; the box is searched
        // for here because it lies in the ITEM bag.
        auto* united = dynamic_cast<UiInventoryPopupWindow*>(bag)->CachedInventory();
        ASSERT_NE(united, nullptr);
        ASSERT_TRUE(TapEntry(*united, *Held(BAG_TYPE::ITEM, GOLD_BOX)));
        Settle(10);
        Shots("item-info-popup");
        // The item popup lies over the bag, so it is closed first.
        UiItemInfoPopupWindow::Instance()->Quit();
        bag->Quit();
        Settle(4);
    }
    {
        SCOPED_TRACE("a monster card is registered from its popup, taking the whole stack");
        UiLobbyMonsterCardPopupWindow& card = *Root().UiLobbyMonsterCardPopupWindow();
        // Two setters whose names differ by one letter: this one takes the card's record, which is
        // null while the card is unregistered, and the next takes the card's id. Both are called
        // before Open.
        card.SetMosterCardData(Store().FindMonsterCardData(SLIME_CARD));
        card.SetMonsterCardData(SLIME_CARD);
        card.Open();
        Settle(6);
        Shots("monster-card-popup");
        ASSERT_TRUE(probe->Tap(kCardPopup + "_buttonAcquire")) << probe->LastError();
        Settle(2);
        // Acquiring asks for confirmation first; nothing is expected to change until OnClickOk is
        // called on the message popup.
        ASSERT_TRUE(UiMessagePopupWindow::Instance()->IsOpen(false));
        UiMessagePopupWindow::Instance()->OnClickOk();
        Settle(4);
        ASSERT_NE(Store().FindMonsterCardData(SLIME_CARD), nullptr);
        // The grant gave 3 cards and registering used the whole stack, so no entry is left in the
        // bag rather than one with a smaller amount.
        EXPECT_EQ(Held(BAG_TYPE::ITEM, SLIME_CARD), nullptr);
        Shots("monster-card-popup-registered");
        card.Quit();
        Settle(4);
    }
    {
        SCOPED_TRACE("the mastery lists of the overview");
        UiOverViewWindow& overview = *Root().UiOverViewWindow();
        overview.Open();
        Settle(10);
        Shots("mastery-equipment");
        // The overview opens on the equipment list; tab 1 switches it to the skills.
        overview.OnClickTabButton(1);
        Settle(10);
        Shots("mastery-skill");
        overview.Quit();
        Settle(4);
    }
    {
        SCOPED_TRACE("the profile tabs");
        UiLobbyProfilePopupWindow& profile = *Root().UiLobbyProfilePopupWindow();
        profile.Open();
        Settle(10);
        Shots("profile-stat");
        profile.OnClickTabButton(1);
        Settle(6);
        Shots("profile-guest-book");
        profile.OnClickTabButton(2);
        Settle(6);
        Shots("profile-option");
        profile.Quit();
        Settle(4);
    }
    {
        SCOPED_TRACE("every record is accepted and a reload shows the same state");
        // Must come before the reload: a snapshot taken while records still wait would lack their
        // changes, and the comparison would fail for that reason alone.
        ASSERT_TRUE(Run([&] { return NoRecordKept(); }, 30s)) << "the records were not all accepted";
        const Worn shown = Current();
        // The single values are checked before the reload because equality alone would also hold
        // if no step had done anything. Head is 0 since the helmet was taken off, yet its lock and
        // mastery remain.
        EXPECT_EQ(shown.helmetLocked, 1);
        EXPECT_EQ(shown.helmetMastery, 2);
        EXPECT_EQ(shown.slimeCard, 1);
        EXPECT_EQ(shown.head, 0);
        EXPECT_NE(shown.hair, 0);
        EXPECT_NE(shown.mainHand, starterSerial);
        Reload();
        // Gold is part of the comparison too, so the server must arrive at the same balance as the
        // client after all the steps.
        EXPECT_EQ(Current(), shown);
    }
}

} // namespace
