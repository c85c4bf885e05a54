// Parabola: the arc term in single precision.
#include "world/math/Parabola.h"

#include "core/math/CustomMath.h"

// Adds a parabola to a straight interpolation; with height 100, t = 0.25 gives edge 0.5 and a rise
// of 75.
engine::Vector2 Parabola::Move(engine::Vector2 a, engine::Vector2 b, int32_t height, float t) {
    const float edge = 2.0f * CustomMath::Abs(0.5f - t);
    const float arc = (1.0f - edge * edge) * static_cast<float>(height);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t + arc};
}
