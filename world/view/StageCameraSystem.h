// StageCameraSystem: the camera following the camera target of a battle or idle world (slot StageCamera).
#pragma once

#include "engine/base/Object.h"
#include "engine/services/ScreenRotation.h"
#include "world/ecs/ReactiveSystem.h"

namespace engine {
class CameraFollow2D;
class SceneObject;
} // namespace engine
class RenderComponent;

/// The camera never follows the character's object itself but a focus object that copies only its x (without the
/// render offset) and keeps y at 0, so jumps, knockback heights and offsets do not move the view vertically. The
/// screen orientation is read on every execution. The town camera derives from it.
class StageCameraSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::StageCamera;
    static constexpr std::string_view FocusObjectName = "_cameraFocusInstance";
    EntitySystemIds GetSystemId() const override { return SystemId; }

    /// Finds (or makes) the scene's camera controller, makes the focus object and applies the screen mode.
    void Initialize(EcsContexts& contexts) override;
    /// The screen mode, then the camera step.
    void ExecuteOnce() override;
    /// Destroys the focus object.
    void Clear() override;
    void OnAddEntity(Entity& entity) override;
    void OnRemoveEntity(Entity& entity) override;

    void RefreshScreenMode();
    /// Landscape: half-height 6, offsets (0.4, 0.4); portrait: 11, (0.6, 0); other orientations change nothing.
    virtual void SetScreenMode(engine::ScreenOrientation orientation);
    virtual void AddFocusTarget(Entity& entity);
    virtual void RemoveFocusTarget(Entity& entity);
    /// Moves the focus object to the followed entity's pivot x and steps the controller once.
    virtual void UpdateCamera();

    engine::CameraFollow2D* Camera() const { return _camera.Get(); }
    engine::SceneObject* FocusObject() const { return _cameraFocusInstance.Get(); }

protected:
    engine::Ref<engine::CameraFollow2D> _camera;

private:
    engine::Ref<engine::SceneObject> _cameraFocusInstance;
    RenderComponent* _cameraFocusTargetRenderComponent = nullptr;
};
