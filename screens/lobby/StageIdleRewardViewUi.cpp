// The idle reward icons as pooled UI objects, and where the idle box shows in the world.
#include "screens/lobby/StageIdleRewardViewUi.h"

#include <string>

#include "engine/camera/FollowCameraProjection.h"
#include "engine/pool/SpawnPool.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "screens/lobby/UiLobbyBodyStageWindow.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiTemplateSpawn.h"

StageIdleRewardViewUi::StageIdleRewardViewUi(UiLobbyBodyStageWindow* tab) : _tab(tab) {}

engine::Transform* StageIdleRewardViewUi::Spawn(std::string_view name) {
    UiLobbyBodyStageWindow* tab = _tab.Get();
    engine::SpawnPool* pool = tab ? tab->GetSpawnPool() : nullptr;
    engine::Transform* canvas = HudCanvas();
    if (!pool || !canvas) return nullptr;
    engine::SceneObject* copy = SpawnUiTemplate(*pool, name, *canvas);
    return copy ? &copy->GetTransform() : nullptr;
}

void StageIdleRewardViewUi::Despawn(engine::Transform& instance) {
    // A copy that outlived the tab was taken with the tab's pool; nothing is left to return it to.
    UiLobbyBodyStageWindow* tab = _tab.Get();
    if (engine::SpawnPool* pool = tab ? tab->GetSpawnPool() : nullptr) pool->Despawn(&instance.Owner());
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
    const engine::OrthographicCamera camera = engine::FollowCameraView().value_or(engine::OrthographicCamera{});
    engine::Vector3 world = camera.ScreenToWorldPoint(centre);
    world.z = 0;
    return world;
}

void StageIdleRewardViewUi::PlayBurst(engine::Transform& burst, std::string_view animation) {
    // The burst template is a still picture for now: it has no skeleton whose track could take the animation.
    (void)burst;
    (void)animation;
}
