// Conversions between world and scene units, in the float32 steps the placement rules are written in.
#include "world/view/UnitConversion.h"

#include "core/math/CustomMath.h"

namespace Extensions {

namespace {
constexpr float kPixelToUnit = 0.01f;
constexpr float kUnitToPixel = 100.0f;
} // namespace

engine::Vector3 ToUnit(Vector2Int point) {
    return {static_cast<float>(point.x) * kPixelToUnit, static_cast<float>(point.y) * kPixelToUnit, 0};
}

Vector2Int ToPoint(engine::Vector3 point) {
    return {CustomMath::RoundToInt(point.x * kUnitToPixel), CustomMath::RoundToInt(point.y * kUnitToPixel)};
}

} // namespace Extensions
