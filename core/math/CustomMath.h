// CustomMath: the game's platform-independent rounding family and its table-driven sine and cosine.
#pragma once

#include <cstdint>

/// Static routines whose results do not depend on the platform's rounding mode or its trigonometry. Every
/// routine that truncates does so toward zero into 32 bits, saturating at the ends of the range (a value that
/// is not a number gives 0), so no result leaves the 32-bit range.
class CustomMath {
public:
    CustomMath() = delete;

    /// Entries of the sine and cosine tables: one per tenth of a degree.
    static constexpr int32_t SinCosTableLength = 3600;

    /// Nearest integer, halves away from zero: v > 0 gives trunc(v + 0.5), v < 0 gives trunc(v - 0.5), else 0.
    /// The sum is formed in single precision.
    static int32_t RoundToInt(float v);
    /// RoundToInt as a float.
    static float Round(float v);
    /// RoundToInt in double precision.
    static double RoundByDouble(double v);
    /// Toward minus infinity: trunc(v), one less for a negative value that is not whole; 0 for 0.
    static int32_t FloorToInt(float v);
    static float Floor(float v);
    /// Toward plus infinity: trunc(v), one more for a positive value that is not whole.
    static int32_t CeilToInt(float v);
    /// As CeilToInt for v > 0, trunc(v) for v < 0, else 0.
    static float Ceil(float v);

    /// trunc(v x 100 +- 0.5) x 0.01 in single precision (half away from zero); 0 for 0.
    static float RoundToSecondDecimalPoint(float v);
    static double RoundToSecondDecimalPointByDouble(double v);
    /// The second-decimal rounding of a float computed in double precision, returned as a float.
    static float RoundDetailToSecondDecimalPoint(float v);
    static double RoundToThirdDecimalPointByDouble(double v);
    static float RoundDetailToThirdDecimalPoint(float v);
    static double RoundToFourthDecimalPointByDouble(double v);
    static float RoundDetailToFourthDecimalPoint(float v);

    static float Min(float a, float b) { return a < b ? a : b; }
    static int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
    /// v for v > 0, -v for v < 0, else 0.
    static float Abs(float v);
    /// -v for v <= 0 (the smallest int gives the largest), else v.
    static int32_t Abs(int32_t v);
    /// (b - a) x delta + a.
    static float Lerp(float a, float b, float delta) { return (b - a) * delta + a; }

    /// Table sine and cosine of an angle in degrees (the entry of GetSinCosIndex).
    static float Sin(float angle);
    static float Cos(float angle);
    /// The same with angle = radian x 57.29578.
    static float SinRadian(float radian);
    static float CosRadian(float radian);
    /// The table entry of an angle: brought into [0, 360), times 10, rounded half up; 3600 and beyond (359.95
    /// up to 360) and a value that is not a number give 0. 90 is entry 900, -90 entry 2700, 725 entry 50.
    static int32_t GetSinCosIndex(float angle);
    /// Nothing: the tables are constants made on first use.
    static void Initialize() {}

    /// Truncates toward zero into 32 bits, saturating at both ends; not a number gives 0.
    static int32_t TruncToInt(float v);
    static int32_t TruncToInt(double v);
};
