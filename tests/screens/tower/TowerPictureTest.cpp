// The tower window drawn offscreen in portrait and landscape with the sample tower: the floor list centred on
// the current floor, its name and rewards. The PNGs go to <build>/evidence/tower/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/ui/RectTransform.h"
#include "screens/tower/UiInfinityTowerWindow.h"
#include "tests/support/ScreenshotSupport.h"

using namespace screenshot_test;

namespace {

namespace fs = std::filesystem;

class TowerPictureTest : public PopupScreenshotTest {
protected:
    void SetUp() override {
        PopupScreenshotTest::SetUp();
        folder = fs::path(CLIENT_BINARY_DIR) / "evidence" / "tower";
        fs::create_directories(folder);
    }
};

TEST_P(TowerPictureTest, TheTowerOnTheFifthFloor) {
    Player().infinite_tower_step = 4;
    UiInfinityTowerWindow* tower = root->UiInfinityTowerWindow();
    tower->Open();
    driver.RunFor(2.5f);
    const fs::path file = Draw("tower_window");
    ExpectPanelWithContent(file, *tower->Owner().Find("panelFloor")->GetComponent<engine::RectTransform>());
}

INSTANTIATE_TEST_SUITE_P(Screens, TowerPictureTest, Orientations(),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
