// TransformComponent: the dirty-mark rules.
#include "world/entity/TransformComponent.h"

// Stores an entity's placement and raises a mark for each kind of change, so the render pass can
// tell what to update. The first move after the moved mark is cleared saves the starting point:
// from 0, moves to 5 and then 8 leave the previous position at 0.
void TransformComponent::SetPosition(Vector2Int position) {
    if (!_isTransformlate) _prevPosition = _position;
    _position = position;
    _isTransformlate = true;
}

// Setting both positions leaves no distance between them to interpolate over.
void TransformComponent::Initialize(Vector2Int position) {
    _prevPosition = position;
    _position = position;
    _isTransformlate = true;
}

void TransformComponent::SetDirection(DIRECTION_TYPE direction) {
    if (direction == _direction) return;
    _direction = direction;
    _isRotate = true;
}

void TransformComponent::SetAngle(float angle) {
    if (angle == _angle) return;
    _angle = angle;
    _isRotate = true;
}

void TransformComponent::SetScale(engine::Vector2 scale) {
    // The float nearest 1e-10: smaller changes are noise.
    constexpr float kEpsilon = 9.9999994e-11f;
    // The test compares squared lengths: a change of 0.001 on one axis gives about 1e-6 and is
    // stored, while 0.000001 gives about 1e-12 and is dropped. Dropped changes leave the stored
    // scale alone, so small steps still add up against it.
    const float dx = scale.x - _scale.x;
    const float dy = scale.y - _scale.y;
    if (dx * dx + dy * dy < kEpsilon) return;
    _scale = scale;
    _isScale = true;
}

void TransformComponent::SetRenderOffset(engine::Vector3 offset) {
    _renderOffset = offset;
    _isTransformlate = true;
}

void TransformComponent::SetZDepth(int32_t z) {
    _zDepth = z;
    _isChangeLayer = true;
    _isTransformlate = true;
}

// Clears the fields OnAdd does not touch, then lets it set the rest.
void TransformComponent::Reuse() {
    EntityComponentOf::Reuse();
    _isChangeLayer = false;
    _size = {};
    _prevPosition = {};
    _worldPosition = {};
    OnAdd();
}

void TransformComponent::OnAdd() {
    _position = {};
    _renderOffset = {};
    _direction = DIRECTION_TYPE::RIGHT;
    _scale = {1, 1};
    _isScale = true;
    _isInitialize = false;
    _angle = 0;
    _zDepth = 0;
    _isTransformlate = true;
    _isRotate = true;
    _centerOffset = {};
    _static = false;
    _isApplyViewSize = true;
    _isInterpolate = false;
}
