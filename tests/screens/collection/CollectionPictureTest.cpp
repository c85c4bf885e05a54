// The collection screens drawn offscreen to PNG in portrait and landscape over the sample game's tables, kept in
// <build>/evidence/collection/ for people to look at: the window on each tab (the costume groups of the first
// grade with one row expanded, the multi-card and the single-card sets), the registered card list, the
// set-complete notice mid-play and the costume popup's group panels. The checks are pixel statistics only.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/tables/TableManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "records/NetBagData.h"
#include "records/NetProgressData.h"
#include "screens/collection/UiCollectionNotifyWindow.h"
#include "screens/collection/UiMonsterCardListPopupWindow.h"
#include "screens/collection/UiTownCollectionCostumeWindow.h"
#include "screens/collection/UiTownCollectionMonsterCardWindow.h"
#include "screens/collection/UiTownCollectionWindow.h"
#include "screens/inventory/UiLobbyCostumePopupWindow.h"
#include "tests/support/ScreenshotSupport.h"

using namespace screenshot_test;

namespace {

namespace fs = std::filesystem;

// Fills the player's collection, opens one screen per test and checks that the written picture has
// something drawn in the expected box. SetUp collects costumes and cards first and pauses the
// notice window last, so that notices raised by the collecting stay out of the pictures.
// ExpectDrawn compares the box with the background colour that belongs to it, so a test must pass
// the box and the colour as a pair. The look of the screens is left to the person viewing the
// files.
class CollectionPicture : public PopupScreenshotTest {
protected:
    void SetUp() override {
        PopupScreenshotTest::SetUp();
        folder = fs::path(CLIENT_BINARY_DIR) / "evidence" / "collection";
        fs::create_directories(folder);
        UserManager& store = UserManager::Instance();
        store.Pid = Player().pid = 7001;
        for (const int32_t costume : {20101, 20102, 20103, 20201, 20301, 20202, 20402}) store.AddCollectionData(costume);
        for (const auto& [card, level] : std::vector<std::pair<int32_t, int32_t>>{{401, 3}, {403, 1}}) {
            // The card has to be added before it can be found; its level is then overwritten in
            // the stored record.
            store.AddMonsterCardData(card);
            store.FindMonsterCardData(card)->level = level;
        }
        auto held = std::make_unique<NetBagData>();
        held->serial_code = 8001;
        held->type = static_cast<int32_t>(BAG_TYPE::ITEM);
        // Card 402 is held twice in the bag but is not among the registered cards above, so the
        // screens get both situations to show.
        held->attr_idx = 402;
        held->amount = 2;
        // Ownership moves to the bag list, so the record must be complete before this line.
        store.BagListOf(BAG_TYPE::ITEM)->push_back(std::move(held));
        // The notices of the collecting above are not what these pictures show.
        UiCollectionNotifyWindow::Instance()->SetPause();
    }
    UiTownCollectionWindow* Window() { return root->UiTownCollectionWindow(); }
    /// The PNG shows the window's box, and more than its background in it.
    void ExpectDrawn(const fs::path& file, const engine::RectTransform& box, SDL_Color background) {
        const Shot shot(file);
        ASSERT_TRUE(shot.Ok()) << IMG_GetError();
        // The box comes from the live layout and not from fixed numbers, so the same check works
        // in both orientations.
        const SDL_Rect r = Box(box);
        EXPECT_GT(r.w, 0);
        EXPECT_GT(r.h, 0);
        // More than 3% of the box must differ from the background; a window that opened empty
        // would be close to 100% background and fail.
        EXPECT_LT(shot.ShareNear(r, background), 0.97) << "something is drawn on the window";
    }
    // Dereferences the component directly, so it may only be given objects that have a
    // RectTransform.
    static engine::RectTransform& RectOf(engine::SceneObject& object) { return *object.GetComponent<engine::RectTransform>(); }
    static constexpr SDL_Color kBackground{0x16, 0x18, 0x1E, 0xFF};
};

TEST_P(CollectionPicture, CostumeTab) {
    Window()->Open();
    UiTownCollectionCostumeWindow* costumes = Window()->CostumeWindow();
    costumes->OnClickTabIndex(0);
    // The frames run before the row views are used, because at(0) needs the first row to exist.
    driver.Frames(2);
    costumes->Controller()->Views().at(0)->ExpandToggle()->SetIsOn(true);
    ExpectDrawn(Draw("collection-costume"), RectOf(Window()->Owner()), kBackground);
}

TEST_P(CollectionPicture, MonsterCardTabOnBothLists) {
    Window()->Open();
    Window()->SetGroupWindowTab(UiTownCollectionWindow::TAB_TYPE::MONSTERCARD);
    ExpectDrawn(Draw("collection-monstercard-sets"), RectOf(Window()->Owner()), kBackground);
    // The window stays open and only its list changes, so the second picture shows the other list
    // of the same tab.
    Window()->MonsterCardWindow()->SetCardState();
    ExpectDrawn(Draw("collection-monstercard-cards"), RectOf(Window()->Owner()), kBackground);
}

TEST_P(CollectionPicture, JobTab) {
    Window()->Open();
    Window()->SetGroupWindowTab(UiTownCollectionWindow::TAB_TYPE::JOB);
    ExpectDrawn(Draw("collection-job"), RectOf(Window()->Owner()), kBackground);
}

TEST_P(CollectionPicture, RegisteredCardList) {
    Window()->Open();
    Window()->SetGroupWindowTab(UiTownCollectionWindow::TAB_TYPE::MONSTERCARD);
    Window()->MonsterCardWindow()->OnClickChnageState();
    UiMonsterCardListPopupWindow* list = root->UiMonsterCardListPopupWindow();
    ASSERT_TRUE(list->IsOpen(false));
    // The popup is measured by its panel child and against the panel colour, since its root is not
    // the box that is painted.
    ExpectDrawn(Draw("collection-card-list"), RectOf(*list->Owner().Find("panel")), kPanel);
}

TEST_P(CollectionPicture, NoticeMidPlay) {
    Window()->Open();
    Window()->CostumeWindow()->OnClickTabIndex(0);
    UiCollectionNotifyWindow* notice = UiCollectionNotifyWindow::Instance();
    // Undoes the pause from SetUp. Notices held back there are ahead in the queue, so the one
    // playing in the picture may be one of them and not the pair appended next.
    notice->SetResume();
    notice->AppendCompleteCollection(2, 2);
    // Half a second in, the message has reached full size and has not begun to fade.
    driver.RunFor(0.5);
    ASSERT_TRUE(notice->IsPlaying());
    // Only the message group is measured, with its own dark colour as background, because the
    // window around it covers more than the message.
    ExpectDrawn(Draw("collection-notice"), *notice->MessageGroup(), SDL_Color{0x1A, 0x17, 0x0F, 0xFF});
}

TEST_P(CollectionPicture, CostumePopupGroupPanels) {
    UiLobbyCostumePopupWindow* popup = root->UiLobbyCostumePopupWindow();
    popup->Open();
    // The table entry is dereferenced unchecked, so costume 20101 has to be in the sample tables;
    // it is also one of those collected in SetUp.
    popup->SetCostumeTableData(*TableManager::Instance().CostumeTableData()->TryFindData(20101));
    ExpectPanelWithContent(Draw("costume-popup-collection"), RectOf(*popup->Owner().Find("panel")));
}

// Every test above runs once per orientation, with the orientation's name at the end of the test
// name.
INSTANTIATE_TEST_SUITE_P(Screens, CollectionPicture, Orientations(),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
