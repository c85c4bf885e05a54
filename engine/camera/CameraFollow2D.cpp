// CameraFollow2D: the weighted target centre, the offsets and the boundary clamp.
#include "engine/camera/CameraFollow2D.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

// Keeps a list of weighted targets and, on each step, moves the owner's transform to their
// weighted centre, shifted by the offsets and then clamped to the boundaries. Position() reads
// that same transform, so no second copy can drift from it. A target added twice has two entries,
// and both count.
void CameraFollow2D::AddCameraTarget(Transform* target, float horizontalInfluence, float verticalInfluence) {
    if (!target) return;
    _targets.push_back({Ref<Transform>(target), horizontalInfluence, verticalInfluence});
}

bool CameraFollow2D::RemoveCameraTarget(Transform* target) {
    const auto it = std::find_if(_targets.begin(), _targets.end(),
                                 [&](const Target& t) { return t.transform.Get() == target; });
    if (it == _targets.end()) return false;
    _targets.erase(it);
    return true;
}

Vector2 CameraFollow2D::Position() const {
    const Vector3 p = Owner().GetTransform().Position();
    return {p.x, p.y};
}

void CameraFollow2D::Move(float deltaTime) {
    (void)deltaTime; // the follow has no damping: one step reaches the target
    float sumX = 0, sumY = 0, weightX = 0, weightY = 0;
    for (const Target& t : _targets) {
        const Transform* transform = t.transform.Get();
        // A destroyed target stays in the list but adds no weight, so the rest still average
        // correctly.
        if (!transform) continue;
        const Vector3 p = transform->Position();
        sumX += p.x * t.horizontalInfluence;
        weightX += t.horizontalInfluence;
        sumY += p.y * t.verticalInfluence;
        weightY += t.verticalInfluence;
    }
    Transform& own = Owner().GetTransform();
    Vector3 position = own.Position();
    // Targets at x 0 and 10 with influences 1 and 3 give 30 / 4 = 7.5; an offset of 0.5 with a
    // half-width of 8 adds 4. Without positive weight the axis keeps its coordinate, which also
    // avoids dividing by zero.
    if (weightX > 0) position.x = sumX / weightX + _offsetX * HalfWidth();
    if (weightY > 0) position.y = sumY / weightY + _offsetY * _halfHeight;
    if (_boundaries.enabled) {
        const float hw = HalfWidth();
        if (_boundaries.useLeft && position.x - hw < _boundaries.left) position.x = _boundaries.left + hw;
        // Runs after the left side, so the right limit wins when the view is wider than the
        // bounds.
        if (_boundaries.useRight && position.x + hw > _boundaries.right) position.x = _boundaries.right - hw;
        if (_boundaries.useBottom && position.y - _halfHeight < _boundaries.bottom)
            position.y = _boundaries.bottom + _halfHeight;
        if (_boundaries.useTop && position.y + _halfHeight > _boundaries.top) position.y = _boundaries.top - _halfHeight;
    }
    own.SetPosition(position);
}

} // namespace engine
