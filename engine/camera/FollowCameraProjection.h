// FollowCameraProjection: the scene's camera-follow controller as the projection of a world-space canvas.
#pragma once

#include <optional>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/CameraProjection.h"

namespace engine {

class CameraFollow2D;

/// A camera-follow controller's view as an orthographic camera: its position at the screen's centre, its
/// half-height as the orthographic size.
OrthographicCamera ViewOf(const CameraFollow2D& camera);
/// The view of the active scene's camera-follow controller; nothing when no scene holds an active one.
std::optional<OrthographicCamera> FollowCameraView();

/// A component to put beside a world-space canvas as its camera (so it lives as long as the canvas). It maps
/// through the active scene's camera-follow controller, found when first needed and again once it is gone, so
/// the canvas lines up with the world the renderer draws through the same controller. Without a controller it
/// maps as an orthographic camera of the default size at the origin.
class FollowCameraProjection final : public Component, public ICameraProjection {
public:
    Vector2 WorldToScreenPoint(Vector3 world) const override;
    Vector3 ScreenToWorldPoint(Vector2 screen) const override;
    /// The controller's view as an orthographic camera, at this moment.
    OrthographicCamera Current() const;

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    mutable Ref<CameraFollow2D> _camera;
};

} // namespace engine
