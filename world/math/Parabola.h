// Parabola: a point along an arc between two points.
#pragma once

#include <cstdint>

#include "engine/base/Math.h"

/// Stateless.
class Parabola {
public:
    Parabola() = delete;
    /// The point at fraction t of the arc from a to b rising `height` above the straight line at t = 0.5:
    /// x and y interpolated, plus (1 - (2 |0.5 - t|)^2) x height on y.
    static engine::Vector2 Move(engine::Vector2 a, engine::Vector2 b, int32_t height, float t);
};
