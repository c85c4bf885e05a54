// Scene loading by type and the current/previous scene record.
#include "shell/scene/SceneController.h"

#include <stdexcept>
#include <string>

#include "engine/base/Log.h"
#include "engine/loop/Application.h"
#include "shell/scene/BaseSceneManager.h"
#include "shell/scene/MainSceneManager.h"
#include "shell/scene/TitleSceneManager.h"
#include "ui/framework/UIManager.h"

namespace {
// Maps scene types to registered names, starts scene loads and keeps a record of the current type,
// previous type and manager. Loading a scene does not touch the record; the new scene's manager
// updates it through SetCurrentScene and SetSceneType as it starts. The names are indexed by the
// SCENE_TYPE value, so their order has to match the enum.
constexpr const char* kNames[] = {"IntroScene", "TitleScene", "MainScene", "MAX"};

/// The scene record of the current run, kept by the Application.
struct SceneRecord {
    // MAX stands for no scene yet, so the first SetSceneType of a run leaves MAX as the previous
    // type.
    SceneController::SCENE_TYPE current = SceneController::SCENE_TYPE::MAX;
    SceneController::SCENE_TYPE previous = SceneController::SCENE_TYPE::MAX;
    engine::Ref<BaseSceneManager> manager;
};
/// Outside a run no scene is loaded.
const SceneRecord kNoRun;
// Reads work without a current Application and then see the empty record; writes go straight to
// the store and need one.
const SceneRecord& Read() {
    return engine::Application::HasCurrent() ? engine::ApplicationStore<SceneRecord>() : kNoRun;
}
SceneRecord& Write() { return engine::ApplicationStore<SceneRecord>(); }
} // namespace

SceneController::SCENE_TYPE SceneController::CurrentSceneType() { return Read().current; }
SceneController::SCENE_TYPE SceneController::PreviousSceneType() { return Read().previous; }
BaseSceneManager* SceneController::CurrentScene() { return Read().manager.Get(); }

const char* SceneController::SceneName(SCENE_TYPE type) {
    int i = static_cast<int>(type);
    return i >= 0 && i <= 3 ? kNames[i] : "MAX";
}

std::optional<SceneController::SCENE_TYPE> SceneController::ParseSceneName(std::string_view name) {
    // The loop includes index 3, so "MAX" parses to SCENE_TYPE::MAX; an unknown name gives
    // nullopt.
    for (int i = 0; i <= 3; ++i) {
        if (name == kNames[i]) return static_cast<SCENE_TYPE>(i);
    }
    return std::nullopt;
}

void SceneController::LoadScene(SCENE_TYPE type) {
    UIManager::Instance().ClearAllPopup();
    UIManager::Instance().ClearDynamicRepository();
    engine::SceneRuntime::Current().LoadScene(SceneName(type));
}

std::shared_ptr<engine::AsyncOperation> SceneController::LoadSceneAsync(SCENE_TYPE type) {
    return engine::SceneRuntime::Current().LoadSceneAsync(SceneName(type), engine::LoadSceneMode::Single);
}

void SceneController::LoadScene(std::string_view sceneName) {
    // The name is checked before the runtime is called. Unlike the overload by type, this one
    // leaves popups and dynamic windows alone.
    if (!ParseSceneName(sceneName)) {
        throw std::invalid_argument("not a scene type: " + std::string(sceneName));
    }
    engine::SceneRuntime::Current().LoadScene(sceneName);
}

std::shared_ptr<engine::AsyncOperation> SceneController::LoadSceneAsync(std::string_view sceneName,
                                                                       engine::LoadSceneMode mode) {
    if (!ParseSceneName(sceneName)) {
        throw std::invalid_argument("not a scene type: " + std::string(sceneName));
    }
    return engine::SceneRuntime::Current().LoadSceneAsync(sceneName, mode);
}

void SceneController::SetSceneType(SCENE_TYPE type) {
    SceneRecord& record = Write();
    // Without this return, a repeated call would overwrite the previous type. After intro, title
    // and main, previous is TitleScene, which MainSceneManager::StartTask tests to tell a normal
    // start from a direct one.
    if (type == record.current) return;
    record.previous = record.current;
    record.current = type;
    engine::Log::Info(std::string("scene: ") + SceneName(type));
}

void SceneController::SetCurrentScene(BaseSceneManager* manager) { Write().manager = manager; }

TitleSceneManager* SceneController::GetTitleSceneManager() {
    if (CurrentSceneType() != SCENE_TYPE::TitleScene) return nullptr;
    return dynamic_cast<TitleSceneManager*>(CurrentScene());
}

MainSceneManager* SceneController::GetMainSceneManager() {
    // The type and the manager are recorded at different moments: the main manager registers on
    // creation but sets its type a frame later. Until then this returns null.
    if (CurrentSceneType() != SCENE_TYPE::MainScene) return nullptr;
    return dynamic_cast<MainSceneManager*>(CurrentScene());
}

void SceneController::Reset() {
    if (!engine::Application::HasCurrent()) return;
    Write() = SceneRecord{};
}
