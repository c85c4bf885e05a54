// The rounding family (halves away from zero, saturating into 32 bits) and the table sine and cosine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/math/CustomMath.h"

namespace {

// Pins the CustomMath rounding functions and the sine and cosine lookup to known results. One
// table feeds a parameterised test, so each of its rows runs as a case of its own; the other
// tables are looped over and print the row's name or angle on failure. Integer results are also
// checked at the ends of the 32-bit range, where too large or infinite input has to clamp and NaN
// has to give 0, since a plain cast is undefined there. The lookup is checked by index first and
// by value after.
struct RoundCase {
    float v;
    int32_t want;
};

class RoundToIntRule : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundToIntRule, Rounds) { EXPECT_EQ(CustomMath::RoundToInt(GetParam().v), GetParam().want) << GetParam().v; }

// 2147483647 has no exact float. The neighbours are 2147483520, which still converts as it is, and
// 2147483648, which already has to clamp.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// A half is added away from zero and the fraction dropped: -2.5 becomes -3.0, then -3. At
// 16777216, 2 to the power 24, the half is smaller than the float's spacing and vanishes, so the
// value passes unchanged.
INSTANTIATE_TEST_SUITE_P(Values, RoundToIntRule,
    testing::Values(RoundCase{2.5f, 3}, RoundCase{-2.5f, -3}, RoundCase{-0.4f, 0}, RoundCase{1.5f, 2}, RoundCase{0.5f, 1},
                    RoundCase{-0.5f, -1}, RoundCase{0.0f, 0}, RoundCase{-0.0f, 0}, RoundCase{2.4999998f, 2},
                    // The sum is a float: the float just below one half plus 0.5 rounds to 1.
                    RoundCase{0.49999997f, 1}, RoundCase{12.5f, 13}, RoundCase{-12.5f, -13},
                    RoundCase{16777216.0f, 16777216}, RoundCase{2147483520.0f, 2147483520},
                    RoundCase{2147483648.0f, kMax}, RoundCase{1e30f, kMax}, RoundCase{-2147483648.0f, kMin},
                    RoundCase{-1e30f, kMin}, RoundCase{std::numeric_limits<float>::infinity(), kMax},
                    RoundCase{-std::numeric_limits<float>::infinity(), kMin},
                    RoundCase{std::numeric_limits<float>::quiet_NaN(), 0}));

TEST(TruncToIntRule, TowardZeroAndSaturating) {
    EXPECT_EQ(CustomMath::TruncToInt(-1.9f), -1);
    EXPECT_EQ(CustomMath::TruncToInt(1.9f), 1);
    EXPECT_EQ(CustomMath::TruncToInt(3e9f), kMax);
    EXPECT_EQ(CustomMath::TruncToInt(-3e9f), kMin);
    EXPECT_EQ(CustomMath::TruncToInt(std::nanf("")), 0);
}

// The function pointer lets one loop run floor and ceil rows alike.
struct IntRule {
    const char* name;
    int32_t (*fn)(float);
    float v;
    int32_t want;
};

// Whole numbers are the edge: a floor that truncates and then subtracts one for every negative
// would turn -1.0 into -2, and a ceil that always adds one would turn 2.0 into 3.
const IntRule kIntRules[] = {
    {"FloorWholeNegative", CustomMath::FloorToInt, -1.0f, -1},
    {"FloorNegative", CustomMath::FloorToInt, -1.2f, -2},
    {"FloorPositive", CustomMath::FloorToInt, 1.8f, 1},
    {"FloorZero", CustomMath::FloorToInt, 0.0f, 0},
    {"FloorNaN", CustomMath::FloorToInt, std::numeric_limits<float>::quiet_NaN(), 0},
    {"CeilNegative", CustomMath::CeilToInt, -1.2f, -1},
    {"CeilPositive", CustomMath::CeilToInt, 1.2f, 2},
    {"CeilWhole", CustomMath::CeilToInt, 2.0f, 2},
    {"CeilNaN", CustomMath::CeilToInt, std::numeric_limits<float>::quiet_NaN(), 0},
    {"CeilHugeSaturates", CustomMath::CeilToInt, 1e20f, kMax},
    {"FloorHugeSaturates", CustomMath::FloorToInt, -1e20f, kMin},
};

TEST(IntRounding, Table) {
    for (const IntRule& r : kIntRules) EXPECT_EQ(r.fn(r.v), r.want) << r.name;
}

struct FloatRule {
    const char* name;
    float (*fn)(float);
    float v;
    float want;
};

// Worked for SecondDecimalUp: 1.236 x 100 + 0.5 = 124.1, cut to 124, gives 1.24. For negatives the
// half is subtracted: -1.235 gives -124 and then -1.24.
const FloatRule kFloatRules[] = {
    {"Round", CustomMath::Round, -2.5f, -3.0f},
    {"Floor", CustomMath::Floor, -0.5f, -1.0f},
    {"CeilPositive", CustomMath::Ceil, 0.1f, 1.0f},
    {"CeilNegativeTruncates", CustomMath::Ceil, -1.7f, -1.0f},
    {"Abs", CustomMath::Abs, -3.5f, 3.5f},
    {"AbsNegativeZero", CustomMath::Abs, -0.0f, 0.0f},
    // trunc(1.005 x 100 + 0.5) x 0.01 in single precision.
    {"SecondDecimalUp", CustomMath::RoundToSecondDecimalPoint, 1.236f, 1.24f},
    {"SecondDecimalNegative", CustomMath::RoundToSecondDecimalPoint, -1.235f, -1.24f},
    {"SecondDecimalZero", CustomMath::RoundToSecondDecimalPoint, 0.0f, 0.0f},
    {"DetailSecond", CustomMath::RoundDetailToSecondDecimalPoint, 1.5000001f, 1.5f},
    // 0.1235f is 0.12349999... in double: it rounds down.
    {"DetailThird", CustomMath::RoundDetailToThirdDecimalPoint, 0.1235f, 0.123f},
    {"DetailFourth", CustomMath::RoundDetailToFourthDecimalPoint, 29.999998f, 30.0f},
};

TEST(FloatRounding, Table) {
    // EXPECT_FLOAT_EQ allows a few units in the last place, which absorbs the error of scaling
    // back.
    for (const FloatRule& r : kFloatRules) EXPECT_FLOAT_EQ(r.fn(r.v), r.want) << r.name;
    EXPECT_DOUBLE_EQ(CustomMath::RoundByDouble(2.5), 3.0);
    // -0.125 x 100 is exactly -12.5, a true half, and goes away from zero to -13.
    EXPECT_DOUBLE_EQ(CustomMath::RoundToSecondDecimalPointByDouble(-0.125), -0.13);
    EXPECT_DOUBLE_EQ(CustomMath::RoundToFourthDecimalPointByDouble(1.00006), 1.0001);
    EXPECT_EQ(CustomMath::Abs(-7), 7);
    EXPECT_EQ(CustomMath::Abs(0), 0);
    EXPECT_EQ(CustomMath::Abs(kMin), kMax) << "the smallest int has no positive twin: the largest is given";
    EXPECT_FLOAT_EQ(CustomMath::Lerp(10.0f, 20.0f, 0.25f), 12.5f);
    EXPECT_EQ(CustomMath::Min(3, -4), -4);
    EXPECT_FLOAT_EQ(CustomMath::Max(0.5f, 0.25f), 0.5f);
}

struct IndexCase {
    float angle;
    int32_t index;
};

// The index is the angle times ten, rounded and then wrapped into 0 to 3599: -90 gives -900 + 3600
// = 2700, and 725 gives 7250 - 7200 = 50. Wrapping has to follow rounding, as 359.96 rounds to
// 3600 and must become 0. NaN and infinity fall back to 0.
TEST(SinCosTable, AnglesPickTheEntryOfTheirTenthOfADegree) {
    const IndexCase cases[] = {{0.0f, 0},     {0.04f, 0},    {0.05f, 1},     {30.0f, 300},
                               {90.0f, 900},  {-90.0f, 2700}, {725.0f, 50},  {359.94f, 3599},
                               {359.96f, 0},  {360.0f, 0},    {-720.0f, 0},  {std::numeric_limits<float>::quiet_NaN(), 0},
                               {std::numeric_limits<float>::infinity(), 0}};
    for (const IndexCase& c : cases) EXPECT_EQ(CustomMath::GetSinCosIndex(c.angle), c.index) << c.angle;
    // Exact equality is right here because both angles read the same entry.
    EXPECT_EQ(CustomMath::Sin(30.0f), CustomMath::Sin(30.04f)) << "one entry per tenth of a degree";
    EXPECT_NEAR(CustomMath::Sin(30.0f), 0.5f, 1e-6f);
    EXPECT_NEAR(CustomMath::Cos(-90.0f), 0.0f, 1e-6f);
    EXPECT_EQ(CustomMath::Cos(-90.0f), CustomMath::Cos(270.0f));
    EXPECT_EQ(CustomMath::Sin(359.96f), CustomMath::Sin(0.0f));
    EXPECT_NEAR(CustomMath::SinRadian(3.14159265f / 2.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(CustomMath::CosRadian(3.14159265f), -1.0f, 1e-6f);
}

} // namespace
