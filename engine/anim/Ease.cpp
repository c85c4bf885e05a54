// Easing formulas.
#include "engine/anim/Ease.h"

#include <cmath>

namespace engine {

// Maps linear progress to eased progress by a closed formula per curve, with no state kept and no
// clamping of the input. The out curves mirror the in curves, and the polynomial in-out curves are
// put together from their in formula by one shared helper.
float EvaluateEase(Ease ease, float t) {
    constexpr float kPi = 3.14159265358979323846f;
    // Runs the in curve at double speed and half height, then the same turned round. For the
    // quadratic, t = 0.25 gives 0.5 * 0.5 / 2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875; the
    // halves meet at 0.5.
    auto inOut = [t](auto in) { return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2; };
    switch (ease) {
    case Ease::LINEAR: return t;
    case Ease::IN_SINE: return 1 - std::cos(t * kPi / 2);
    case Ease::OUT_SINE: return std::sin(t * kPi / 2);
    case Ease::IN_OUT_SINE: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::IN_QUAD: return t * t;
    case Ease::OUT_QUAD: return 1 - (1 - t) * (1 - t);
    case Ease::IN_OUT_QUAD: return inOut([](float x) { return x * x; });
    case Ease::IN_CUBIC: return t * t * t;
    case Ease::OUT_CUBIC: { float u = 1 - t; return 1 - u * u * u; }
    case Ease::IN_OUT_CUBIC: return inOut([](float x) { return x * x * x; });
    case Ease::IN_QUART: return t * t * t * t;
    case Ease::OUT_QUART: { float u = 1 - t; return 1 - u * u * u * u; }
    case Ease::IN_OUT_QUART: return inOut([](float x) { return x * x * x * x; });
    case Ease::IN_QUINT: return t * t * t * t * t;
    case Ease::OUT_QUINT: { float u = 1 - t; return 1 - u * u * u * u * u; }
    case Ease::IN_OUT_QUINT: return inOut([](float x) { return x * x * x * x * x; });
    }
    // Reached by a number that is no enumerator, which then acts as linear.
    return t;
}

} // namespace engine
