// TransformComponent: an entity's position, facing, angle and scale, with the marks the render pass reads.
#pragma once

#include <cstdint>

#include "engine/base/Math.h"
#include "world/ecs/EntityComponent.h"
#include "world/entity/ActorTypes.h"
#include "world/math/Vector2Int.h"

/// World logic writes it; the render pass (once per tick, and between ticks for interpolating entities)
/// places the entity's scene object from it and clears the marks.
class TransformComponent : public EntityComponentOf<EntityComponentIds::Transform> {
public:
    /// The previous position becomes the current one unless a move is already unrendered (so it keeps the
    /// position of the last render pass), then the position changes and is marked moved.
    void SetPosition(int32_t x, int32_t y) { SetPosition(Vector2Int(x, y)); }
    void SetPosition(Vector2Int position);
    /// Previous and current position both `position`, marked moved.
    void Initialize(Vector2Int position);
    Vector2Int Position() const { return _position; }
    Vector2Int PrevPosition() const { return _prevPosition; }
    void SetPrevPosition(Vector2Int position) { _prevPosition = position; }
    /// Position + CenterOffset.
    Vector2Int CenterPosition() const { return _position + _centerOffset; }
    Vector2Int CenterOffset() const { return _centerOffset; }
    void SetCenterOffset(Vector2Int offset) { _centerOffset = offset; }
    Vector2Int Size() const { return _size; }
    void SetSize(Vector2Int size) { _size = size; }
    /// Never assigned: always (0, 0).
    Vector2Int WorldPosition() const { return _worldPosition; }
    Vector2Int LocalToWorld() const { return _worldPosition; }

    DIRECTION_TYPE Direction() const { return _direction; }
    /// Stores a different facing and marks the rotation.
    void SetDirection(DIRECTION_TYPE direction);
    float Angle() const { return _angle; }
    /// Stores a different angle and marks the rotation.
    void SetAngle(float angle);
    engine::Vector2 Scale() const { return _scale; }
    /// Stores a scale whose squared distance from the current one is at least 1e-10, and marks it.
    void SetScale(engine::Vector2 scale);
    /// Scene-unit offset added when the scene object is placed; marks the position.
    engine::Vector3 RenderOffset() const { return _renderOffset; }
    void SetRenderOffset(engine::Vector3 offset);
    int32_t ZDepth() const { return _zDepth; }
    /// Stores the depth; marks the layer and the position.
    void SetZDepth(int32_t z);

    bool IsInitialize() const { return _isInitialize; }
    void SetIsInitialize(bool value) { _isInitialize = value; }
    /// Once initialised, a static transform is not rendered again.
    bool Static() const { return _static; }
    void SetStatic(bool value) { _static = value; }
    bool IsTranslate() const { return _isTransformlate; }
    void SetIsTranslate(bool value) { _isTransformlate = value; }
    bool IsInterpolate() const { return _isInterpolate; }
    void SetIsInterpolate(bool value) { _isInterpolate = value; }
    bool IsChangeLayer() const { return _isChangeLayer; }
    void SetIsChangeLayer(bool value) { _isChangeLayer = value; }
    bool IsRotate() const { return _isRotate; }
    void SetIsRotate(bool value) { _isRotate = value; }
    bool IsScale() const { return _isScale; }
    void SetIsScale(bool value) { _isScale = value; }
    bool IsApplyViewSize() const { return _isApplyViewSize; }
    void SetIsApplyViewSize(bool value) { _isApplyViewSize = value; }

    /// At (0, 0) facing RIGHT, scale 1, nothing rendered yet, every mark set.
    void OnAdd() override;
    /// Every field back to its default.
    void Reuse() override;

private:
    bool _isInitialize = false;
    bool _static = false;
    bool _isTransformlate = false;
    bool _isInterpolate = false;
    bool _isChangeLayer = false;
    Vector2Int _size;
    Vector2Int _prevPosition;
    Vector2Int _position;
    Vector2Int _centerOffset;
    int32_t _zDepth = 0;
    bool _isRotate = false;
    float _angle = 0;
    DIRECTION_TYPE _direction = DIRECTION_TYPE::RIGHT;
    bool _isScale = false;
    engine::Vector2 _scale{1, 1};
    Vector2Int _worldPosition;
    bool _isApplyViewSize = false;
    engine::Vector3 _renderOffset;
};
