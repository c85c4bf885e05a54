// SceneController: loads the three scenes by type and remembers the current and previous scene.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/base/Object.h"
#include "engine/routine/AsyncOperation.h"
#include "engine/scene/SceneRuntime.h"

class BaseSceneManager;
class TitleSceneManager;
class MainSceneManager;

/// Static scene tracker over the current run. A scene's registered name equals its SCENE_TYPE value name.
class SceneController {
public:
    enum class SCENE_TYPE { IntroScene = 0, TitleScene = 1, MainScene = 2, MAX = 3 };

    /// Closes floating popups and drops dynamic windows, then loads the scene (replacing the loaded one).
    static void LoadScene(SCENE_TYPE type);
    /// Loads asynchronously, replacing the loaded scene; windows are left alone.
    static std::shared_ptr<engine::AsyncOperation> LoadSceneAsync(SCENE_TYPE type);
    /// The name must be a SCENE_TYPE value name; any other throws std::invalid_argument and loads nothing.
    static void LoadScene(std::string_view sceneName);
    static std::shared_ptr<engine::AsyncOperation> LoadSceneAsync(std::string_view sceneName,
                                                                  engine::LoadSceneMode mode);

    /// A different type becomes current and the old current becomes previous; the same type changes nothing.
    static void SetSceneType(SCENE_TYPE type);
    static SCENE_TYPE CurrentSceneType();
    static SCENE_TYPE PreviousSceneType();

    /// The manager of the scene created last (absent once destroyed).
    static BaseSceneManager* CurrentScene();
    static void SetCurrentScene(BaseSceneManager* manager);
    /// The current manager while the current type is TitleScene and it is a title manager; else null.
    static TitleSceneManager* GetTitleSceneManager();
    /// The current manager while the current type is MainScene and it is a main manager; else null.
    static MainSceneManager* GetMainSceneManager();

    static const char* SceneName(SCENE_TYPE type);
    static std::optional<SCENE_TYPE> ParseSceneName(std::string_view name);
    /// Back to the start-up state (both types MAX, no manager). A new Application starts there anyway: the
    /// record is kept by the current Application.
    static void Reset();
};
