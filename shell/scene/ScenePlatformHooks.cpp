// ScenePlatformHooks: each call goes to the scene controller or the title scene's manager of the moment.
#include "shell/scene/ScenePlatformHooks.h"

#include "shell/scene/SceneController.h"
#include "shell/scene/TitleSceneManager.h"

bool ScenePlatformHooks::InMainScene() { return SceneController::GetMainSceneManager() != nullptr; }

bool ScenePlatformHooks::InTitleScene() { return SceneController::GetTitleSceneManager() != nullptr; }

void ScenePlatformHooks::EnterFromTitle(int64_t uid, const std::string& pw) {
    if (TitleSceneManager* title = SceneController::GetTitleSceneManager()) title->Enter(uid, pw);
}

void ScenePlatformHooks::LoadTitleScene() { SceneController::LoadScene(SceneController::SCENE_TYPE::TitleScene); }
