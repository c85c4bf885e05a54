// The main scene's start-up.
#include "shell/scene/MainSceneManager.h"

#include "engine/base/Log.h"
#include "engine/loop/Application.h"
#include "engine/scene/SceneObject.h"
#include "player/UserManager.h"
#include "shell/scene/SceneController.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiLobbyTabType.h"
#include "ui/framework/UiUpdateController.h"

void MainSceneManager::OnCreate() {
    BaseSceneManager::OnCreate();
    engine::Application::Current().SetTargetFrameRate(60);
}

engine::Routine MainSceneManager::StartTask() {
    engine::Ref<MainSceneManager> self(this);
    co_await engine::NextFrame{};
    if (!self) co_return;
    SceneController::SetSceneType(SceneController::SCENE_TYPE::MainScene);
    // Made by the title already; a developer start comes straight here.
    UserManager::CreateInstance();
    UserManager& store = UserManager::Instance();
    // Without a town row the lobby still opens; the town screens report their own lack.
    engine::Log::Guarded("main scene: the player's town", [&] { store.SetPlayerTownId(); });
    if (SceneController::PreviousSceneType() == SceneController::SCENE_TYPE::TitleScene) {
        if (MainUiController* ui = GetMainUiController()) ui->OpenLobbyUi(UiLobbyTabType::STAGE);
    } else {
        // Started straight into the game (a developer start): the last player comes from the local cache.
        store.LoadLastPlayerData();
        if (MainUiController* ui = GetMainUiController()) ui->OpenLobbyUi(UiLobbyTabType::STAGE);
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
