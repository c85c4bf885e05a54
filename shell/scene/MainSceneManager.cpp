// The main scene's start-up.
#include "shell/scene/MainSceneManager.h"

#include "engine/loop/Application.h"
#include "engine/scene/SceneObject.h"
#include "shell/scene/SceneController.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiUpdateController.h"

void MainSceneManager::OnCreate() {
    BaseSceneManager::OnCreate();
    engine::Application::Current().SetTargetFrameRate(60);
}

engine::Routine MainSceneManager::StartTask() {
    co_await engine::NextFrame{};
    SceneController::SetSceneType(SceneController::SCENE_TYPE::MainScene);
    // PENDING: set the player's town to the first row of the town table (player data store).
    if (SceneController::PreviousSceneType() == SceneController::SCENE_TYPE::TitleScene) {
        // PENDING: open the lobby on its stage tab and make sure the online facade exists (main UI, online facade).
    } else {
        // PENDING: load the last player from the local player cache, then open the lobby on its stage tab.
    }
}

MainUiController* MainSceneManager::GetMainUiController() {
    if (!_mainUiController) _mainUiController = Owner().GetComponent<MainUiController>();
    return _mainUiController;
}

UiUpdateController* MainSceneManager::GetUiUpdateController() {
    if (!_uiUpdateController) _uiUpdateController = Owner().GetComponent<UiUpdateController>();
    return _uiUpdateController;
}
