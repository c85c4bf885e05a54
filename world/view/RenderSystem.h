// RenderSystem: places the entities' scene objects from their transforms, in the tick and between ticks (slot Render).
#pragma once

#include <cstdint>
#include <vector>

#include "world/ecs/RowListSystem.h"

class RenderComponent;
class TransformComponent;

/// A listed entity's two components, as the render pass reads them.
struct RenderPlaced {
    RenderComponent* render;
    TransformComponent* transform;
};

/// Runs in every world tick over moved transforms, and, with the interpolation flag set by the world's render
/// pass, on frames without a tick over interpolating transforms (drawn one tick behind, carried toward their
/// current position within one tick duration). Its time is the driver's render clock. A transform is made to
/// interpolate as its entity is made (the client's fighter alone does): the interpolated pass visits only the
/// entities the last tick pass found interpolating and those listed since, not the whole list of a fight.
class RenderSystem : public RowListSystem<RenderPlaced> {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::Render;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    /// The base set-up, then the clock starts now; not interpolating.
    void Initialize(EcsContexts& contexts) override;
    /// True only while the world's interpolated pass runs.
    void SetInterpolate(bool interpolate) { _isInterpolate = interpolate; }
    bool IsInterpolate() const { return _isInterpolate; }
    /// Places each entity with the real milliseconds since the previous execution (of either pass).
    void Execute(const std::vector<Entity*>& entities) override;
    void OnAddEntity(Entity& entity) override;
    void OnRemoveEntity(Entity& entity) override;
    void Reserve(size_t entities) override;
    /// The placement of one entity given the elapsed real time in whole milliseconds.
    void Render(Entity& entity, int32_t elapsedMilliseconds);

private:
    /// The rows let a pass read the transform marks of an entity that did not move and nothing else of it.
    RenderPlaced MakeRow(Entity& entity) override;
    /// Whether this pass places an entity with this transform at all.
    bool Due(const TransformComponent& transform) const;
    /// The placement of an entity the pass is due to place.
    void Place(RenderComponent& render, TransformComponent& transform, int32_t elapsedMilliseconds);

    /// The tick pass over the list.
    void PlaceMoved(const std::vector<Entity*>& entities, int32_t elapsedMilliseconds);

    /// The listed entities the interpolated pass visits, in list order: those the last tick pass found
    /// interpolating, then those listed since.
    std::vector<Entity*> _interpolating;
    /// Render clock reading of the last execution, in microseconds.
    int64_t _prevTime = 0;
    float _frameRate = 1.0f / 30.0f;
    bool _isInterpolate = false;
};
