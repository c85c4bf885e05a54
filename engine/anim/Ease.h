// Easing curves of tweens.
#pragma once

#include <cstdint>

namespace engine {

/// Standard easing curves; numbers are stable (templates store them).
enum class Ease : uint8_t {
    LINEAR = 0,
    IN_SINE = 1, OUT_SINE = 2, IN_OUT_SINE = 3,
    IN_QUAD = 4, OUT_QUAD = 5, IN_OUT_QUAD = 6,
    IN_CUBIC = 7, OUT_CUBIC = 8, IN_OUT_CUBIC = 9,
    IN_QUART = 10, OUT_QUART = 11, IN_OUT_QUART = 12,
    IN_QUINT = 13, OUT_QUINT = 14, IN_OUT_QUINT = 15,
};

/// The ease a tween has unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OUT_QUAD;

/// The curve at `t` (0 -> 0, 1 -> 1), evaluated without clamping `t`.
float EvaluateEase(Ease ease, float t);

} // namespace engine
