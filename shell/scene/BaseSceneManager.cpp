// Creation of any scene manager and the shared environment accessor.
#include "shell/scene/BaseSceneManager.h"

#include "core/environment/SystemEnvironment.h"
#include "core/resources/ResourceManager.h"
#include "shell/scene/SceneController.h"

// Gives every scene manager its shared start-up. Creation puts the environment's source asset into
// the resource cache, if there is one, and records this manager as the current scene; start then
// runs the virtual StartTask, which here only waits for WaitForDataLoad. Overrides of OnCreate
// must call this one, or SceneController keeps the previous manager.
void BaseSceneManager::OnCreate() {
    if (SystemEnvironment* environment = GetSystemEnvironment()) {
        ResourceManager::Instance().Cached(ResourceManager::SettingsAssetName, environment->SourceAsset());
    }
    SceneController::SetCurrentScene(this);
}

void BaseSceneManager::OnStart() { StartRoutine(StartTask()); }

engine::Routine BaseSceneManager::StartTask() { co_await WaitForDataLoad(); }

engine::Routine BaseSceneManager::WaitForDataLoad() { co_await engine::NextFrame{}; }

SystemEnvironment* BaseSceneManager::GetSystemEnvironment() {
    // A failed load leaves the pointer null, so the next call tries again; after a success the
    // same object is returned.
    if (!_systemEnvironment) {
        engine::AssetPtr asset =
            ResourceManager::Instance().LoadBuiltIn(SYSTEM_ENVIRONMENT_PATH, AssetBundleType::ScriptableObject);
        if (asset) _systemEnvironmentOwned = SystemEnvironment::FromAsset(asset);
        _systemEnvironment = _systemEnvironmentOwned.get();
    }
    return _systemEnvironment;
}
