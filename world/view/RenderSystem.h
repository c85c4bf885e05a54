// RenderSystem: places the entities' scene objects from their transforms, in the tick and between ticks (slot Render).
#pragma once

#include "world/ecs/ReactiveSystem.h"

/// The world's render pass sets the interpolation flag, runs the system and clears the flag again.
class RenderSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::Render;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    /// True only while the world's interpolated pass runs.
    void SetInterpolate(bool interpolate) { _isInterpolate = interpolate; }
    bool IsInterpolate() const { return _isInterpolate; }
    // PENDING: the tick pass (moved transforms) and the interpolated pass (interpolating transforms).

private:
    bool _isInterpolate = false;
};
