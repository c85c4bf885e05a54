// StageCameraSystem: the focus object, the screen modes and the camera step.
#include "world/view/StageCameraSystem.h"

#include "core/platform/OrientationManager.h"
#include "core/singleton/SingletonRoot.h"
#include "engine/camera/CameraFollow2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/ui/ScreenSize.h"
#include "world/ecs/Entity.h"
#include "world/view/RenderComponent.h"

namespace {

/// The scene's one camera controller, made on an object "CameraFollow2D" when the scene has none.
engine::CameraFollow2D* SceneCamera() {
    // An existing controller is reused, so the scene does not end up with two of them steering the
    // view.
    if (auto* found = engine::SceneRuntime::Current().FindObjectOfType<engine::CameraFollow2D>()) return found;
    return engine::SceneObject::Create("CameraFollow2D")->AddComponent<engine::CameraFollow2D>();
}

} // namespace

void StageCameraSystem::Initialize(EcsContexts& contexts) {
    ReactiveSystem::Initialize(contexts);
    // A world run without scenes (rule tests) has no view to steer.
    if (!SingletonRoot::IsRunning()) return;
    _camera = SceneCamera();
    _cameraFocusInstance = engine::SceneObject::Create(std::string(FocusObjectName));
    // Comes after _camera is set, because RefreshScreenMode returns at once without a camera.
    RefreshScreenMode();
}

void StageCameraSystem::RefreshScreenMode() {
    if (!_camera) return;
    SetScreenMode(OrientationManager::IsPortrait() ? engine::ScreenOrientation::PORTRAIT
                                                   : engine::ScreenOrientation::LANDSCAPE_LEFT);
}

void StageCameraSystem::SetScreenMode(engine::ScreenOrientation orientation) {
    engine::CameraFollow2D* camera = _camera.Get();
    if (!camera) return;
    // A height of 0 would divide by zero, so the camera then keeps its aspect. The casts matter
    // too: 1920 by 1080 gives about 1.78, where integer division would give 1.
    if (engine::ScreenSize::Height() > 0)
        camera->SetAspect(static_cast<float>(engine::ScreenSize::Width()) / static_cast<float>(engine::ScreenSize::Height()));
    if (orientation == engine::ScreenOrientation::LANDSCAPE_LEFT) {
        camera->UpdateSize(6);
        camera->SetFollowOffset(0.4f, 0.4f);
    } else if (orientation == engine::ScreenOrientation::PORTRAIT) {
        camera->UpdateSize(11);
        camera->SetFollowOffset(0.6f, 0);
    }
}

void StageCameraSystem::ExecuteOnce() {
    // Done before the camera step, so a rotation of the screen already counts in the same
    // execution.
    RefreshScreenMode();
    UpdateCamera();
}

void StageCameraSystem::OnAddEntity(Entity& entity) {
    ReactiveSystem::OnAddEntity(entity);
    AddFocusTarget(entity);
}

void StageCameraSystem::OnRemoveEntity(Entity& entity) {
    ReactiveSystem::OnRemoveEntity(entity);
    RemoveFocusTarget(entity);
}

void StageCameraSystem::AddFocusTarget(Entity& entity) {
    if (engine::CameraFollow2D* camera = _camera.Get(); camera && _cameraFocusInstance)
        camera->AddCameraTarget(&_cameraFocusInstance.Get()->GetTransform(), 1, 1);
    // The camera's target is the shared focus object; the entity only supplies the x it copies. An
    // entity added later therefore replaces the earlier one as the source, and one without a
    // render component leaves UpdateCamera idle.
    _cameraFocusTargetRenderComponent = entity.GetComponent<RenderComponent>();
}

void StageCameraSystem::RemoveFocusTarget(Entity& entity) {
    (void)entity;
    if (engine::CameraFollow2D* camera = _camera.Get(); camera && _cameraFocusInstance)
        camera->RemoveCameraTarget(&_cameraFocusInstance.Get()->GetTransform());
    // This is a plain pointer that cannot tell when its component is gone, unlike the Ref members,
    // so it must not outlive the entity's listing.
    _cameraFocusTargetRenderComponent = nullptr;
}

void StageCameraSystem::UpdateCamera() {
    engine::SceneObject* focus = _cameraFocusInstance.Get();
    if (!focus || !_cameraFocusTargetRenderComponent) return;
    // Set before Move, so the camera steps towards this execution's position: a pivot of (3.2,
    // 1.5) puts the focus at (3.2, 0, 0).
    focus->GetTransform().SetPosition({_cameraFocusTargetRenderComponent->PivotPosition.x, 0, 0});
    // The step is a fixed thirtieth of a second, whatever real time has passed, so 30 executions
    // move the camera by one second.
    if (engine::CameraFollow2D* camera = _camera.Get()) camera->Move(1.0f / 30.0f);
}

void StageCameraSystem::Clear() {
    ReactiveSystem::Clear();
    // Only the focus object, which Initialize created, is destroyed; the camera controller may
    // have been in the scene before and stays.
    if (engine::SceneObject* focus = _cameraFocusInstance.Get()) engine::Destroy(focus);
    _cameraFocusInstance.Reset();
}
