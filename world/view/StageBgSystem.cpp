// StageBgSystem and TownBgSystem: spawning the background, scrolling it and giving it back.
#include "world/view/StageBgSystem.h"

#include "core/pools/BaseDynamicPool.h"
#include "core/pools/GameObjectPoolManager.h"
#include "core/singleton/SingletonRoot.h"
#include "engine/base/Log.h"
#include "engine/camera/CameraFollow2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Transform.h"
#include "world/ecs/Entity.h"
#include "world/view/ParallaxBg.h"
#include "world/view/RenderComponent.h"
#include "world/view/TownBgSystem.h"
#include "world/view/ViewTemplateKinds.h"

// Spawns a pooled background, keeps references to its transform and parallax layers, and scrolls
// the layers on execution. SpawnBg does the shared work, while the virtual CreateBg picks the
// template and the virtual UpdateTarget picks the position: the stage scrolls by the first listed
// entity's render position, the town by the scene camera's. When nothing is spawned the references
// stay unset, and scrolling and Clear then skip the background.
void StageBgSystem::SpawnBg(std::string_view name) {
    // A world run without scenes (rule tests) has nothing to draw a background in.
    if (!SingletonRoot::IsRunning()) return;
    RegisterViewTemplateKinds();
    engine::Transform* spawned =
        GameObjectPoolManager::Instance().SpawnBgPrefab(std::string(name), {0, _bgPositionY, 0});
    if (!spawned) {
        // The world runs on without scenery rather than stopping.
        engine::Log::Warning("StageBgSystem: no background template \"" + std::string(name) + "\"");
        return;
    }
    _bgInstace = spawned;
    _parallaxBg = spawned->Owner().GetComponent<ParallaxBg>();
}

void StageBgSystem::CreateBg(std::string_view bgName) { SpawnBg(bgName); }

void StageBgSystem::UpdateTarget(Entity& entity) {
    const auto* render = entity.GetComponent<RenderComponent>();
    if (ParallaxBg* bg = _parallaxBg.Get(); bg && render) bg->UpdateParallax({render->Position.x, render->Position.y});
}

void StageBgSystem::Execute(const std::vector<Entity*>& entities) {
    // The bound on the list's size keeps front() from being called on an empty list.
    for (size_t i = 0; i < entities.size(); ++i) UpdateTarget(*entities.front());
}

void StageBgSystem::Clear() {
    ReactiveSystem::Clear();
    // Null when the object has already gone, so only a live background is handed back; this has to
    // come before the Reset that forgets it.
    if (engine::Transform* bg = _bgInstace.Get()) {
        GameObjectPoolManager::Instance().DespawnBgPrefab(bg);
    }
    _bgInstace.Reset();
    _parallaxBg.Reset();
}

void TownBgSystem::Initialize(EcsContexts& contexts) {
    StageBgSystem::Initialize(contexts);
    CreateBg("");
}

void TownBgSystem::CreateBg(std::string_view bgName) {
    (void)bgName;
    SpawnBg("Town");
    if (_parallaxBg) _cameraInstance = engine::SceneRuntime::Current().FindObjectOfType<engine::CameraFollow2D>();
}

void TownBgSystem::UpdateTarget(Entity& entity) {
    (void)entity;
    if (!_parallaxBg) return;
    // Looked up again while unset, so a camera that appears after the background, or replaces one
    // that is gone, is still picked up.
    if (!_cameraInstance) _cameraInstance = engine::SceneRuntime::Current().FindObjectOfType<engine::CameraFollow2D>();
    engine::CameraFollow2D* camera = _cameraInstance.Get();
    if (ParallaxBg* bg = _parallaxBg.Get(); bg && camera) bg->UpdateParallax(camera->Position());
}
