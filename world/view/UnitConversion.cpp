// Conversions between world and scene units, in the float32 steps the placement rules are written in.
#include "world/view/UnitConversion.h"

#include "core/math/CustomMath.h"

namespace Extensions {

namespace {
constexpr float kUnitToPixel = 100.0f;
} // namespace

Vector2Int ToPoint(engine::Vector3 point) {
    return {CustomMath::RoundToInt(point.x * kUnitToPixel), CustomMath::RoundToInt(point.y * kUnitToPixel)};
}

} // namespace Extensions
