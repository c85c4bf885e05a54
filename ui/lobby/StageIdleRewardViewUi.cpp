// The idle reward icons as pooled UI objects, and where the idle box shows in the world.
#include "ui/lobby/StageIdleRewardViewUi.h"

#include <string>

#include "core/pools/GameObjectPoolManager.h"
#include "engine/camera/CameraFollow2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/ui/CameraProjection.h"
#include "engine/ui/RectTransform.h"
#include "ui/lobby/UiLobbyBodyStageWindow.h"
#include "ui/util/UiUtil.h"

StageIdleRewardViewUi::StageIdleRewardViewUi(UiLobbyBodyStageWindow* tab) : _tab(tab) {}

engine::Transform* StageIdleRewardViewUi::Spawn(std::string_view name) {
    if (!_tab) return nullptr;
    return GameObjectPoolManager::Instance().SpawnUiPrefab(std::string(name), HudCanvas());
}

void StageIdleRewardViewUi::Despawn(engine::Transform& instance) {
    GameObjectPoolManager::Instance().DespawnUiPrefab(&instance);
}

engine::Transform* StageIdleRewardViewUi::HudCanvas() { return UiUtil::HudCanvas(); }

bool StageIdleRewardViewUi::IsShown() {
    UiLobbyBodyStageWindow* tab = _tab.Get();
    return tab && tab->Owner().ActiveInHierarchy();
}

engine::Transform* StageIdleRewardViewUi::IdleBox() {
    UiLobbyBodyStageWindow* tab = _tab.Get();
    return tab ? tab->GetIdleBox() : nullptr;
}

engine::Vector3 StageIdleRewardViewUi::IdleBoxWorldPoint() {
    engine::Transform* box = IdleBox();
    auto* rect = box ? box->Owner().GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return {};
    const engine::Rect screen = UiUtil::GetScreenCoordinates(*rect);
    const engine::Vector2 centre{screen.x + screen.width / 2, screen.y + screen.height / 2};
    // The world view is the scene's follow camera; without one the world origin is the centre of the screen.
    engine::OrthographicCamera camera;
    if (auto* follow = engine::SceneRuntime::Current().FindObjectOfType<engine::CameraFollow2D>()) {
        const engine::Vector2 at = follow->Position();
        camera.position = {at.x, at.y, 0};
        camera.orthographicSize = follow->HalfHeight();
    }
    engine::Vector3 world = camera.ScreenToWorldPoint(centre);
    world.z = 0;
    return world;
}

void StageIdleRewardViewUi::PlayBurst(engine::Transform& burst, std::string_view animation) {
    // The burst template is a still picture for now: it has no skeleton whose track could take the animation.
    (void)burst;
    (void)animation;
}
