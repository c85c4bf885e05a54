// The title drawn offscreen to PNG: its screen shows the version line over its background, and on a first run the
// terms popup stands over it with its Korean text. Pixel statistics only, never a byte comparison.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/resources/ResourceManager.h"
#include "core/save/ES3Util.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/testing/TempDataFolder.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/ScreenSize.h"
#include "shell/scene/GameScenes.h"
#include "shell/scene/SceneController.h"
#include "shell/scene/TitleSceneManager.h"
#include "shell/startup/GameStartup.h"
#include "tests/support/CdnContent.h"
#include "tests/support/CdnServer.h"
#include "tests/support/SampleGame.h"
#include "tests/support/ScreenshotSupport.h"

namespace {

namespace fs = std::filesystem;
constexpr int kWidth = engine::kPortraitWidth, kHeight = engine::kPortraitHeight;

using screenshot_test::Shot;

class TitleScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.emplace("title_shot", "data");
        base = data->Path();
        engine::ScreenSize::Set(kWidth, kHeight);
        renderer = engine::CreateRenderer(engine::RenderMode::OFFSCREEN_PNG, kWidth, kHeight);
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override {
        SceneController::Reset();
        data.reset();
    }
    fs::path Draw(const std::string& name) {
        renderer->Render(engine::SceneRuntime::Current());
        const fs::path file = base / (name + ".png");
        EXPECT_TRUE(renderer->SavePng(file.string()));
        return file;
    }

    engine::testing::TestDriver driver;
    std::unique_ptr<engine::Renderer> renderer;
    fs::path base;
    std::optional<engine::testing::TempDataFolder> data;
};

const SDL_Color kBackground{0x14, 0x18, 0x21, 0xFF};
const SDL_Color kPopupPanel{0x2B, 0x30, 0x3B, 0xFF};

TEST_F(TitleScreenshotTest, TheTitleDrawsItsBackgroundAndVersionLine) {
    WireGame(driver.App(), test_support::SampleGame());
    ES3Util::SaveConfig<int32_t>("agree", 1);
    SceneController::LoadScene(SceneController::SCENE_TYPE::TitleScene);
    driver.Frame();
    ASSERT_NE(SceneController::GetTitleSceneManager(), nullptr);
    const Shot shot(Draw("title"));
    ASSERT_TRUE(shot.Ok()) << IMG_GetError();
    EXPECT_EQ(shot.Width(), kWidth);
    EXPECT_EQ(shot.Height(), kHeight);
    // The upper half away from the logo is the title's background, not the renderer's black.
    EXPECT_GT(shot.ShareNear(0, 0, kWidth, 300, kBackground), 0.8);
    // The version line (760 x 50 units, 30 from the bottom right corner) has text on the background.
    const double plain = shot.ShareNear(290, 1840, 1050, 1890, kBackground);
    EXPECT_LT(plain, 0.98) << "text pixels in the version line";
    EXPECT_GT(plain, 0.5) << "the line is text on the background, not a block";
}

TEST_F(TitleScreenshotTest, OnAFirstRunTheTermsPopupStandsOverTheTitle) {
    // Bundled settings: the title waits for the consent before it asks any server, so none is needed here.
    test_support::CdnContent content(base / "cdn");
    WireGame(driver.App(), GameStartupDef{
        content.Resources("http://127.0.0.1:" + std::to_string(test_support::CdnServer::RefusedPort()) + "/")});
    SceneController::LoadScene(SceneController::SCENE_TYPE::TitleScene);
    driver.Frames(3);
    ASSERT_EQ(SceneController::GetTitleSceneManager()->CurrentState(), TitleSceneManager::STATE_TYPE::DOWNLOAD);
    const Shot shot(Draw("terms"));
    ASSERT_TRUE(shot.Ok()) << IMG_GetError();
    // The popup's panel (960 x 660 units, 220 below the middle) stands under the logo, which ends 140 above the
    // middle (screen row 820): the band between them is no panel, so the panel's top edge does not cut the logo.
    EXPECT_LT(shot.ShareNear(80, 825, 1000, 845, kPopupPanel), 0.1) << "the panel starts below the logo";
    const double titleRow = shot.ShareNear(100, 890, 980, 980, kPopupPanel);
    EXPECT_LT(titleRow, 0.97) << "text pixels in the popup's title";
    // The panel ends a margin below its second toggle: no empty lower part.
    EXPECT_GT(shot.ShareNear(80, 1455, 1000, 1505, kPopupPanel), 0.9) << "the margin under the last toggle";
    EXPECT_LT(shot.ShareNear(80, 1520, 1000, 1600, kPopupPanel), 0.1) << "nothing of the panel below it";
    // Around it the title shows through the dimmed back panel: darker than the title's own background.
    EXPECT_LT(shot.ShareNear(0, 0, kWidth, 300, kBackground), 0.2);
}

TEST_F(TitleScreenshotTest, TheDownloadBarShowsItsPercentageOnTheBar) {
    WireGame(driver.App(), test_support::SampleGame());
    ES3Util::SaveConfig<int32_t>("agree", 1);
    SceneController::LoadScene(SceneController::SCENE_TYPE::TitleScene);
    driver.Frame();
    TitleSceneManager* title = SceneController::GetTitleSceneManager();
    ASSERT_NE(title, nullptr);
    // As the download shows it: the bar up, at its start.
    engine::SceneObject* bar = driver.Find("TitleSceneManager/TitleScene/_sliderLoading");
    ASSERT_NE(bar, nullptr);
    bar->SetActive(true);
    title->OnDownloadProgress(0.0f);
    driver.Frame();
    EXPECT_EQ(title->DownloadText(), "0%");
    // The title's own screen: the sample settings name no reachable server, so the popups the login road raises
    // over it (on the static canvas) are put aside.
    if (engine::SceneObject* overlay = driver.Find("StaticCanvas")) overlay->SetActive(false);
    const fs::path kept = fs::path(CLIENT_BINARY_DIR) / "screenshots";
    fs::create_directories(kept);
    const fs::path file = Draw("download");
    fs::copy_file(file, kept / "title_download.png", fs::copy_options::overwrite_existing);
    const Shot shot(file);
    ASSERT_TRUE(shot.Ok()) << IMG_GetError();
    // The percentage is written on the bar itself (60 units tall, 220 above the bottom, 80 in from each side): text
    // in its middle third, the empty bar at its sides.
    const SDL_Color barColour{0x2B, 0x30, 0x3B, 0xFF};
    const int top = kHeight - 220 - 60, bottom = kHeight - 220;
    EXPECT_LT(shot.ShareNear(kWidth / 3, top, 2 * kWidth / 3, bottom, barColour), 0.98) << "text on the bar";
    EXPECT_GT(shot.ShareNear(90, top, kWidth / 3, bottom, barColour), 0.99);
    EXPECT_GT(shot.ShareNear(2 * kWidth / 3, top, kWidth - 90, bottom, barColour), 0.99);
    EXPECT_GT(shot.ShareNear(0, top - 80, kWidth, top - 4, kBackground), 0.99) << "nothing floats above it";
}

} // namespace
