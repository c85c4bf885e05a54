// Conversions between world units (integers, 100 per scene unit) and scene units.
#pragma once

#include "engine/base/Math.h"
#include "world/math/Vector2Int.h"

namespace Extensions {

/// The scene point of a world position: (x * 0.01, y * 0.01, 0), in single precision.
inline engine::Vector3 ToUnit(Vector2Int point) {
    constexpr float pixelToUnit = 0.01f;
    return {static_cast<float>(point.x) * pixelToUnit, static_cast<float>(point.y) * pixelToUnit, 0};
}
/// The world position of a scene point: x * 100 and y * 100, each rounded to the nearest integer (halves away from
/// zero).
Vector2Int ToPoint(engine::Vector3 point);

} // namespace Extensions
