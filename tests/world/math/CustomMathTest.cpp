// Half-away-from-zero rounding in single precision, saturating into 32 bits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "world/math/CustomMath.h"

namespace {

// Runs CustomMath::RoundToInt over a table of floats and TruncToInt over a few calls, comparing
// each result with the exact 32-bit integer expected. Both accept a float of any size: values out
// of range stop at kMax or kMin, and NaN gives 0.
struct RoundCase {
    float v;
    int32_t want;
};

class RoundToIntRule : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundToIntRule, Rounds) { EXPECT_EQ(CustomMath::RoundToInt(GetParam().v), GetParam().want) << GetParam().v; }

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// 2147483520 is the largest float below 2^31 and passes unchanged; the next one, 2147483648, no
// longer fits and gives kMax.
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
    // 3e9 lies above 2147483647, and a bare cast of it to int32_t would be undefined, so the limit
    // has to be applied before the cast.
    EXPECT_EQ(CustomMath::TruncToInt(3e9f), kMax);
    EXPECT_EQ(CustomMath::TruncToInt(-3e9f), kMin);
    EXPECT_EQ(CustomMath::TruncToInt(std::nanf("")), 0);
}

} // namespace
