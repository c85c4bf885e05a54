// Loading the main scene as the game enters it from the title, for the UI fixtures and the screen benchmarks.
#pragma once

#include "engine/testing/TestDriver.h"
#include "shell/scene/GameScenes.h"
#include "shell/scene/SceneController.h"
#include "shell/startup/GameStartup.h"
#include "ui/framework/MainUiController.h"
#include "ui/util/UiUtil.h"

namespace ui_test {

/// Loads the main scene, whose manager object carries the UI root with its canvas layers, and returns that root
/// (null when the scene did not record one).
inline MainUiController* LoadMainSceneFromTitle(engine::testing::TestDriver& driver) {
    SceneController::Reset();
    RegisterGameScenes(driver.App().Scenes());
    // The UI roots are found through the scene flow, as the shell wires them at start-up.
    InstallUiRoots();
    // Entered from the title, as in the game: the player is the one the title logged in (a main scene started
    // first would replace it with the local cache's).
    SceneController::SetSceneType(SceneController::SCENE_TYPE::TitleScene);
    SceneController::LoadScene(SceneController::SCENE_TYPE::MainScene);
    // The main scene records itself one frame after it starts.
    driver.RunUntil([] { return UiUtil::GetMainUiController() != nullptr; }, 5);
    return UiUtil::GetMainUiController();
}

} // namespace ui_test
