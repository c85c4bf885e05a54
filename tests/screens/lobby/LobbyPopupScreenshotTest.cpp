// The lobby's popups drawn offscreen to PNG in portrait and landscape, with the content's atlases as pack makes
// them: the level-up popup and the nickname popup. The files are kept in <build>/screenshots/shared_ui/ for people
// to look at; the checks are pixel statistics only (the popup panel is on the screen, inside it, and carries text),
// never a byte comparison.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/time/DateTime.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "screens/lobby/UiLobbyLevelUpRewardPopupWindow.h"
#include "screens/lobby/UiNickNameChangePopupWindow.h"
#include "tests/support/ScreenshotSupport.h"

using namespace screenshot_test;

namespace {

namespace fs = std::filesystem;

using LobbyPopupScreenshotTest = PopupScreenshotTest;

TEST_P(LobbyPopupScreenshotTest, LevelUpPopup) {
    UiLobbyLevelUpRewardPopupWindow* popup = root->UiLobbyLevelUpRewardPopupWindow();
    popup->AddOpenEvent();
    popup->FillLevelUp(19, 20, 5);
    const fs::path file = Draw("levelup_popup");
    ExpectPanelWithContent(file, *popup->Owner().Find("panel")->GetComponent<engine::RectTransform>());
}

TEST_P(LobbyPopupScreenshotTest, NicknamePopupWithItsPrice) {
    Player().last_name_change_date = DateTime(2023, 5, 1, 0, 0, 0, DateTimeKind::Utc);
    UiNickNameChangePopupWindow* popup = root->UiNickNameChangePopupWindow();
    popup->Open();
    popup->Input()->SetText("새로운용사");
    const fs::path file = Draw("nickname_popup");
    ExpectPanelWithContent(file, *popup->Owner().Find("panel")->GetComponent<engine::RectTransform>());
}

INSTANTIATE_TEST_SUITE_P(Screens, LobbyPopupScreenshotTest, Orientations(),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
