// Number tokens: strict 32-bit decimals with an optional sign and nothing else.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/util/CellText.h"

namespace {

struct IntCase {
    const char* text;
    bool ok;
    int32_t want;
};

class Int32Token : public testing::TestWithParam<IntCase> {};

TEST_P(Int32Token, Parses) {
    const IntCase& c = GetParam();
    // No row expects 77, so it shows whether the output was touched. A refused token must leave
    // the caller's value as it was.
    int32_t out = 77;
    EXPECT_EQ(TryParseInt32(c.text, out), c.ok) << c.text;
    EXPECT_EQ(out, c.ok ? c.want : 77) << c.text;
}

// Both ends of the 32-bit range are paired with the number just outside them: 2147483647 passes
// and 2147483648 does not. A token that merely begins with a number, such as 12a or 1.5, is
// refused whole.
INSTANTIATE_TEST_SUITE_P(Tokens, Int32Token,
    testing::Values(IntCase{"0", true, 0}, IntCase{"1001", true, 1001}, IntCase{"-5", true, -5}, IntCase{"+5", true, 5},
                    IntCase{"007", true, 7}, IntCase{"2147483647", true, 2147483647},
                    IntCase{"-2147483648", true, INT32_MIN}, IntCase{"2147483648", false, 0},
                    IntCase{"-2147483649", false, 0}, IntCase{"99999999999999999999999", false, 0},
                    IntCase{"", false, 0}, IntCase{"-", false, 0}, IntCase{"+", false, 0}, IntCase{"1.5", false, 0},
                    IntCase{"1e3", false, 0}, IntCase{"0x10", false, 0}, IntCase{"12a", false, 0},
                    IntCase{"--1", false, 0}, IntCase{" 1", false, 0}));

} // namespace
