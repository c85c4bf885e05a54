// The shared popups drawn offscreen to PNG in portrait and landscape, with the content's atlases as pack makes them:
// the reward popup with a few slots, a slot's tooltip over it, and the contents a stage clear opened. The files are
// kept in <build>/screenshots/shared_ui/ for people to look at; the checks are pixel statistics only (the popup panel
// is on the screen, inside it, and carries text), never a byte comparison.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/ScreenshotSupport.h"
#include "data/tables/TableManager.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
#include "ui/popups/UiOpenContentsWindow.h"
#include "ui/widgets/UiItemSlot.h"
#include "ui/widgets/UiSimpleToolTip.h"

using namespace screenshot_test;

namespace {

namespace fs = std::filesystem;

class SharedPopupScreenshotTest : public PopupScreenshotTest {
protected:
    UiRewardPopupWindow* OpenRewards() {
        UiRewardPopupWindow* popup = root->UiRewardPopupWindow();
        const std::vector<Reward> rewards{Reward(REWARD_TYPE::GOLD, 0, 15000),   Reward(REWARD_TYPE::DIAMOND, 0, 300),
                                          Reward(REWARD_TYPE::ITEM, 101, 2),     Reward(REWARD_TYPE::EQUIPMENT, 103001, 0),
                                          Reward(REWARD_TYPE::ITEM, 201, 5),     Reward(REWARD_TYPE::TOKEN, 500002, 10)};
        popup->SetItemRewards(&rewards, true);
        popup->AddOpenEvent();
        return popup;
    }
};

TEST_P(SharedPopupScreenshotTest, RewardPopupWithSixSlots) {
    UiRewardPopupWindow* popup = OpenRewards();
    const fs::path file = Draw("reward_popup");
    ExpectPanelWithContent(file, *popup->Owner().Find("contentSizeFilter")->GetComponent<engine::RectTransform>());
}

TEST_P(SharedPopupScreenshotTest, OpenedContentsOfAStageClear) {
    UiOpenContentsWindow* popup = root->UiOpenContentsWindow();
    const auto* contents = TableManager::Instance().ContentsTableData();
    for (const UI_NOTIFICATION_TYPE type : {UI_NOTIFICATION_TYPE::MAIN_TAB_EXPLORE, UI_NOTIFICATION_TYPE::STAGE_IDLE_REWARD_PACK})
        popup->AddOpenContents(contents->FindData(type));
    popup->AddOpenEvent();
    const fs::path file = Draw("opened_contents");
    ExpectPanelWithContent(file, *popup->Owner().Find("fitterBg")->GetComponent<engine::RectTransform>());
}

TEST_P(SharedPopupScreenshotTest, TooltipOfALongPressedSlot) {
    UiRewardPopupWindow* popup = OpenRewards();
    driver.Frames(2);
    UiItemSlot* sword = popup->ItemSlots()[3].Get();
    const engine::Vector2 at = engine::RectTransformUtility::ScreenRect(*sword->GetTransform()).Center();
    engine::UiSystem::Get().PointerPress(1, at);
    driver.RunFor(0.9, 0.05);
    ASSERT_TRUE(UiSimpleToolTip::IsInstance() && UiSimpleToolTip::Instance()->IsOpen(false));
    const fs::path file = Draw("tooltip");
    const Shot shot(file);
    ASSERT_TRUE(shot.Ok());
    const SDL_Rect box = Box(*UiSimpleToolTip::Instance()->Pannel());
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.x + box.w, GetParam().width);
    EXPECT_LE(box.y + box.h, GetParam().height);
    const double dark = shot.ShareNear(box, {0x0F, 0x12, 0x17, 0xFF}, 30);
    EXPECT_GT(dark, 0.4) << "the tooltip's panel";
    EXPECT_LT(dark, 0.99) << "carries its text";
    engine::UiSystem::Get().PointerRelease(1, at);
}

INSTANTIATE_TEST_SUITE_P(Screens, SharedPopupScreenshotTest, Orientations(),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
