// CustomMath: saturating truncation, the rounding family and the sine and cosine tables.
#include "core/math/CustomMath.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

using Table = std::array<float, CustomMath::SinCosTableLength>;

// Entry i is the function of i tenths of a degree, the angle formed in single precision. The tables are
// computed rather than shipped as data: every build makes the same values.
template <double (*Fn)(double)>
Table MakeTable() {
    Table table{};
    for (int32_t i = 0; i < CustomMath::SinCosTableLength; ++i) {
        // Tenths of a degree become degrees, then radians: entry 900 is 90 degrees, about 1.5708.
        const float a = static_cast<float>(i) * 0.1f * 0.017453292f;
        table[static_cast<size_t>(i)] = static_cast<float>(Fn(static_cast<double>(a)));
    }
    return table;
}

// std::sin and std::cos are overloaded; these wrappers give MakeTable one plain double function
// each.
double SinOf(double a) { return std::sin(a); }
double CosOf(double a) { return std::cos(a); }

const Table& SinTable() {
    // Built on the first call and kept; the language guarantees a single initialization even with
    // several threads.
    static const Table table = MakeTable<&SinOf>();
    return table;
}
const Table& CosTable() {
    static const Table table = MakeTable<&CosOf>();
    return table;
}

// F sets the precision of the whole calculation, and unit must be the reciprocal of scale. With
// scale 100, 1.234 becomes 123.4, then 123.9, is cut to 123 and gives 1.23. The scaled value
// passes through 32 bits, so at scale 10000 results stop near 214748.36. Not a number fails both
// comparisons and gives 0.
template <class F>
F RoundDecimal(F v, F scale, F unit) {
    if (v > F(0)) return static_cast<F>(CustomMath::TruncToInt(v * scale + F(0.5))) * unit;
    if (v < F(0)) return static_cast<F>(CustomMath::TruncToInt(v * scale - F(0.5))) * unit;
    return F(0);
}

// Widening first can change the answer: 1.005f is slightly below 1.005, so in double it scales to
// 100.4999995 and gives 1.0, while the single-precision path rounds the product up to 100.5 and
// gives 1.01.
float RoundDetail(float v, double scale, double unit) {
    return static_cast<float>(RoundDecimal<double>(static_cast<double>(v), scale, unit));
}

} // namespace

int32_t CustomMath::TruncToInt(float v) {
    // 2^31 is exactly representable as a float; every float below it in magnitude truncates into range.
    constexpr float kTwo31 = 2147483648.0f;
    // Only a value that is not a number differs from itself. These checks must precede the cast,
    // which is undefined for values outside the int range.
    if (!(v == v)) return 0;
    if (v >= kTwo31) return std::numeric_limits<int32_t>::max();
    if (v <= -kTwo31) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

int32_t CustomMath::TruncToInt(double v) {
    if (!(v == v)) return 0;
    // Unlike in float, the largest int is exact in double, so it can serve as the bound itself.
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

int32_t CustomMath::RoundToInt(float v) {
    if (v > 0.0f) return TruncToInt(v + 0.5f);
    if (v < 0.0f) return TruncToInt(v - 0.5f);
    return 0;
}

float CustomMath::Round(float v) { return static_cast<float>(RoundToInt(v)); }

// The result still passes through 32 bits: 3e9 gives 2147483647.
double CustomMath::RoundByDouble(double v) {
    if (v > 0.0) return static_cast<double>(TruncToInt(v + 0.5));
    if (v < 0.0) return static_cast<double>(TruncToInt(v - 0.5));
    return 0.0;
}

int32_t CustomMath::FloorToInt(float v) {
    if (v > 0.0f) return TruncToInt(v);
    if (v < 0.0f) {
        const int32_t t = TruncToInt(v);
        // -2.5 truncates to -2, which differs, so the result is -3; -3.0 matches its truncation
        // and stays. The check for the smallest int keeps t - 1 from overflowing on saturated
        // input.
        return static_cast<float>(t) == v || t == std::numeric_limits<int32_t>::min() ? t : t - 1;
    }
    return 0;
}

float CustomMath::Floor(float v) { return static_cast<float>(FloorToInt(v)); }

int32_t CustomMath::CeilToInt(float v) {
    const int32_t t = TruncToInt(v);
    // 2.1 truncates to 2 and becomes 3, while -2.7 is already at its ceiling, -2. The check for
    // the largest int keeps t + 1 from overflowing.
    if (v > 0.0f && static_cast<float>(t) != v && t != std::numeric_limits<int32_t>::max()) return t + 1;
    return t;
}

float CustomMath::Ceil(float v) {
    if (v > 0.0f) return static_cast<float>(CeilToInt(v));
    if (v < 0.0f) return static_cast<float>(TruncToInt(v));
    return 0.0f;
}

float CustomMath::RoundToSecondDecimalPoint(float v) { return RoundDecimal<float>(v, 100.0f, 0.01f); }
double CustomMath::RoundToSecondDecimalPointByDouble(double v) { return RoundDecimal<double>(v, 100.0, 0.01); }
float CustomMath::RoundDetailToSecondDecimalPoint(float v) { return RoundDetail(v, 100.0, 0.01); }
double CustomMath::RoundToThirdDecimalPointByDouble(double v) { return RoundDecimal<double>(v, 1000.0, 0.001); }
float CustomMath::RoundDetailToThirdDecimalPoint(float v) { return RoundDetail(v, 1000.0, 0.001); }
double CustomMath::RoundToFourthDecimalPointByDouble(double v) { return RoundDecimal<double>(v, 10000.0, 0.0001); }
float CustomMath::RoundDetailToFourthDecimalPoint(float v) { return RoundDetail(v, 10000.0, 0.0001); }

float CustomMath::Abs(float v) {
    if (v > 0.0f) return v;
    if (v < 0.0f) return -v;
    return 0.0f;
}

int32_t CustomMath::Abs(int32_t v) {
    if (v > 0) return v;
    // The smallest int has no positive counterpart, so negating it would overflow.
    if (v == std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::max();
    return -v;
}

int32_t CustomMath::GetSinCosIndex(float angle) {
    float a = std::fmod(angle, 360.0f);
    // fmod keeps the sign of the angle, so negatives are shifted up by one turn. A tiny negative
    // angle can round to exactly 360 here, which the wrap to 0 below handles.
    if (a < 0.0f) a += 360.0f;
    const float x = a * 10.0f;
    int32_t index = x > 0.0f ? TruncToInt(x + 0.5f) : 0;
    if (index >= SinCosTableLength || index < 0) index = 0;
    return index;
}

// The index is within 0 to 3599 for any input, so the lookup needs no check of its own.
float CustomMath::Sin(float angle) { return SinTable()[static_cast<size_t>(GetSinCosIndex(angle))]; }
float CustomMath::Cos(float angle) { return CosTable()[static_cast<size_t>(GetSinCosIndex(angle))]; }
float CustomMath::SinRadian(float radian) { return Sin(radian * 57.29578f); }
float CustomMath::CosRadian(float radian) { return Cos(radian * 57.29578f); }
