// The intro -> title -> main scene flow and the scene controller's record of it.
#include <string>
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "core/coroutine/CoroutineManager.h"
#include "core/resources/ResourceManager.h"
#include "engine/testing/TestDriver.h"
#include "shell/scene/GameScenes.h"
#include "shell/scene/IntroSceneManager.h"
#include "shell/scene/MainSceneManager.h"
#include "shell/scene/SceneController.h"
#include "shell/scene/TitleSceneManager.h"
#include "shell/startup/GameStartup.h"
#include "tests/support/SampleContent.h"
#include "tests/support/SampleGame.h"

namespace {

using SCENE = SceneController::SCENE_TYPE;

// Fixture that wires the sample game into a fresh driver for each test, so no scene is loaded
// until a test asks for one. In that state the controller reports MAX as its current type.
class SceneFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        WireGame(driver.App(), test_support::SampleGame());
    }
    // Runs before the driver member is destroyed, so the controller's record is cleared while its
    // application still exists.
    void TearDown() override { SceneController::Reset(); }

    engine::testing::TestDriver driver;
};

TEST_F(SceneFlowTest, IntroPlaysTheLogoThenLoadsTheTitle) {
    EXPECT_EQ(SceneController::CurrentSceneType(), SCENE::MAX);
    SceneController::LoadScene(SCENE::IntroScene);
    EXPECT_EQ(SceneController::CurrentSceneType(), SCENE::IntroScene);
    auto* intro = dynamic_cast<IntroSceneManager*>(SceneController::CurrentScene());
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->LogoAlpha(), 0.0f);

    // At 1.0 s the 0.5 s wait is over and the fade is under way, hence the loose 0.3 to 0.7
    // window. After 1.4 s more the clock stands at 2.4 s, still short of the 2.5 s at which the
    // title loads, so the logo is full but the intro is still current.
    driver.RunFor(1.0, 0.05);
    EXPECT_GT(intro->LogoAlpha(), 0.3f);
    EXPECT_LT(intro->LogoAlpha(), 0.7f);
    driver.RunFor(1.4, 0.05);
    EXPECT_EQ(intro->LogoAlpha(), 1.0f);
    EXPECT_EQ(SceneController::CurrentSceneType(), SCENE::IntroScene);

    // 0.5 s wait + 2 s from the start of the fade: the title loads at the end of that frame.
    driver.RunFor(0.15, 0.05);
    EXPECT_EQ(SceneController::CurrentSceneType(), SCENE::TitleScene);
    EXPECT_EQ(SceneController::PreviousSceneType(), SCENE::IntroScene);
    EXPECT_NE(SceneController::GetTitleSceneManager(), nullptr);
    EXPECT_EQ(driver.Find("IntroSceneManager"), nullptr);
    // The task runner outlived the intro scene under the manager root.
    EXPECT_NE(driver.Find("ManagerRoot/CoroutineManager"), nullptr);
}

// If a repeated type were recorded like a new one, the second TitleScene would push the first into
// the previous slot and the intro would be forgotten.
TEST_F(SceneFlowTest, SameTypeAgainKeepsThePreviousType) {
    SceneController::SetSceneType(SCENE::IntroScene);
    SceneController::SetSceneType(SCENE::TitleScene);
    SceneController::SetSceneType(SCENE::TitleScene);
    EXPECT_EQ(SceneController::PreviousSceneType(), SCENE::IntroScene);
    EXPECT_EQ(SceneController::CurrentSceneType(), SCENE::TitleScene);
}

TEST_F(SceneFlowTest, LoadByAnUnknownNameRaisesAndLoadsNothing) {
    // A known scene is loaded first, so there is something that must stay active when both bad
    // names are refused.
    SceneController::LoadScene(SCENE::TitleScene);
    EXPECT_THROW(SceneController::LoadScene("Lobby"), std::invalid_argument);
    EXPECT_THROW(SceneController::LoadSceneAsync("MAIN", engine::LoadSceneMode::Single), std::invalid_argument);
    // An asynchronous load completes only at the end of the next frame, so the test runs past that
    // point before it checks that no load was queued.
    driver.Frames(3);
    EXPECT_EQ(driver.App().Scenes().ActiveScene().Name(), "TitleScene");
}

TEST_F(SceneFlowTest, MainSceneRecordsItselfOneFrameAfterItStarts) {
    SceneController::LoadScene(SCENE::TitleScene);
    driver.Frame();
    SceneController::LoadSceneAsync(SCENE::MainScene);
    driver.Frame(); // the asynchronous load completes at the end of the next frame
    driver.Frame();
    ASSERT_EQ(driver.App().Scenes().ActiveScene().Name(), "MainScene");
    // Until the start task has waited its frame, neither typed accessor answers.
    EXPECT_EQ(SceneController::CurrentSceneType(), SCENE::TitleScene);
    // In this frame the recorded type still says title while the active scene is already the main
    // one. Code running here must be ready for null from both accessors.
    EXPECT_EQ(SceneController::GetMainSceneManager(), nullptr);
    EXPECT_EQ(SceneController::GetTitleSceneManager(), nullptr);
    driver.Frame();
    EXPECT_EQ(SceneController::CurrentSceneType(), SCENE::MainScene);
    EXPECT_EQ(SceneController::PreviousSceneType(), SCENE::TitleScene);
    EXPECT_NE(SceneController::GetMainSceneManager(), nullptr);
    EXPECT_EQ(driver.App().TargetFrameRate(), 60);
}

TEST_F(SceneFlowTest, MissingEnvironmentAssetStillRecordsTheManager) {
    // The process id in the folder name keeps test processes running side by side out of each
    // other's folder.
    auto empty = std::filesystem::temp_directory_path() / (std::string("scene-flow-no-resources-") + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    // The loader has to be swapped before the load, because the title looks for its environment
    // while LoadScene runs. No frame is driven in this test, and the manager is still found
    // straight afterwards.
    test_support::ReplaceLoader(empty);
    SceneController::LoadScene(SCENE::TitleScene);
    auto* title = SceneController::GetTitleSceneManager();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetSystemEnvironment(), nullptr);
    // A failed load must leave no entry in the cache under the settings name.
    EXPECT_EQ(ResourceManager::Instance().CachedAsset(ResourceManager::SettingsAssetName), nullptr);
}

} // namespace
