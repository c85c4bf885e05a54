// CameraFollow2D: the 2D camera-follow controller: targets with influences, follow offsets, the view's half-height,
// a manual step and optional numeric boundaries.
#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform;

/// A scene component; its object's transform is the camera's position (scene units, the view's centre). It moves
/// only when stepped: the weighted centre of its targets, shifted by the follow offsets (fractions of the view's
/// half-width and half-height), kept inside the enabled boundaries.
class CameraFollow2D : public Component {
public:
    struct Target {
        Ref<Transform> transform;
        float horizontalInfluence = 1;
        float verticalInfluence = 1;
    };
    /// Limits of the visible area in scene units; each side applies only when enabled.
    struct Boundaries {
        bool enabled = false;
        bool useLeft = false, useRight = false, useTop = false, useBottom = false;
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    void AddCameraTarget(Transform* target, float horizontalInfluence = 1, float verticalInfluence = 1);
    /// Removes the target at once; false when it was not a target.
    bool RemoveCameraTarget(Transform* target);
    const std::vector<Target>& CameraTargets() const { return _targets; }

    /// The view's half-height in scene units (the orthographic size). Durations are not modelled: a change is
    /// applied at once.
    void UpdateSize(float halfHeight) { _halfHeight = halfHeight; }
    float HalfHeight() const { return _halfHeight; }
    /// Width over height of the screen the view fills.
    void SetAspect(float aspect) { _aspect = aspect > 0 ? aspect : 1; }
    float HalfWidth() const { return _halfHeight * _aspect; }
    void SetFollowOffset(float horizontal, float vertical) {
        _offsetX = horizontal;
        _offsetY = vertical;
    }
    float OffsetX() const { return _offsetX; }
    float OffsetY() const { return _offsetY; }
    Boundaries& GetBoundaries() { return _boundaries; }

    /// One step: moves to where the targets put it (nothing without a live target).
    void Move(float deltaTime);
    /// The camera's position (the view's centre).
    Vector2 Position() const;

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    std::vector<Target> _targets;
    float _halfHeight = 6;
    float _aspect = 16.0f / 9.0f;
    float _offsetX = 0, _offsetY = 0;
    Boundaries _boundaries;
};

} // namespace engine
