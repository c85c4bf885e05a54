// Platform-independent rounding of the world and the tables: halves away from zero, saturating into 32 bits.
#pragma once

#include <cstdint>

/// Static rounding routines whose results do not depend on the platform's rounding mode.
class CustomMath {
public:
    CustomMath() = delete;

    /// Nearest integer, halves away from zero: v > 0 gives trunc(v + 0.5), v < 0 gives trunc(v - 0.5), else 0.
    /// The sum is formed in single precision. A result beyond 32 bits gives the nearest end of the range;
    /// a value that is not a number gives 0.
    static int32_t RoundToInt(float v);

    /// Truncates toward zero into 32 bits, saturating at both ends; not a number gives 0.
    static int32_t TruncToInt(float v);
};
