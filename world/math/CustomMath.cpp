// Saturating truncation and half-away-from-zero rounding.
#include "world/math/CustomMath.h"

#include <limits>

int32_t CustomMath::TruncToInt(float v) {
    // 2^31 is exactly representable as a float; every float below it in magnitude truncates into range.
    constexpr float kTwo31 = 2147483648.0f;
    if (!(v == v)) return 0;
    if (v >= kTwo31) return std::numeric_limits<int32_t>::max();
    if (v <= -kTwo31) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

int32_t CustomMath::RoundToInt(float v) {
    if (v > 0.0f) return TruncToInt(v + 0.5f);
    if (v < 0.0f) return TruncToInt(v - 0.5f);
    return 0;
}
