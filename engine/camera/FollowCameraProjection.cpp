// FollowCameraProjection: finding the controller and reading its view.
#include "engine/camera/FollowCameraProjection.h"

#include "engine/camera/CameraFollow2D.h"
#include "engine/scene/SceneRuntime.h"

namespace engine {

// Turns the follow controller into an orthographic camera and maps points through it. The view is
// rebuilt on each call, so it shows the controller's latest position; the projection keeps just a
// reference to the controller.
OrthographicCamera ViewOf(const CameraFollow2D& camera) {
    OrthographicCamera view;
    const Vector2 at = camera.Position();
    view.position = {at.x, at.y, 0};
    view.orthographicSize = camera.HalfHeight();
    return view;
}

std::optional<OrthographicCamera> FollowCameraView() {
    const CameraFollow2D* camera = SceneRuntime::Current().FindObjectOfType<CameraFollow2D>();
    if (!camera) return std::nullopt;
    return ViewOf(*camera);
}

OrthographicCamera FollowCameraProjection::Current() const {
    // The search repeats while no live controller is held. A live one is kept without asking the
    // current scene again.
    if (!_camera) _camera = SceneRuntime::Current().FindObjectOfType<CameraFollow2D>();
    const CameraFollow2D* camera = _camera.Get();
    return camera ? ViewOf(*camera) : OrthographicCamera{};
}

Vector2 FollowCameraProjection::WorldToScreenPoint(Vector3 world) const { return Current().WorldToScreenPoint(world); }

Vector3 FollowCameraProjection::ScreenToWorldPoint(Vector2 screen) const { return Current().ScreenToWorldPoint(screen); }

} // namespace engine
