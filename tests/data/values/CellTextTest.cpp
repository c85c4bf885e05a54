// Number and enumeration tokens: strict 32-bit decimals, names by exact case, numbers passed through.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "data/enums/RewardType.h"
#include "data/enums/StatType.h"
#include "data/values/CellText.h"
#include "data/values/CellWhiteSpace.h"

namespace {

// Checks the token readers at their edges. Integer cases share one parameterised body, which also
// watches the output variable when parsing fails. The enumeration test carries a single variable
// through successes and failures, so its statements depend on their order. White space is checked
// on raw UTF-8 bytes, where one space may take two or three bytes.
struct IntCase {
    const char* text;
    bool ok;
    int32_t want;
};

class Int32Token : public testing::TestWithParam<IntCase> {};

TEST_P(Int32Token, Parses) {
    const IntCase& c = GetParam();
    // No case expects 77, so an output that was never written cannot pass for a parsed number.
    int32_t out = 77;
    EXPECT_EQ(TryParseInt32(c.text, out), c.ok) << c.text;
    EXPECT_EQ(out, c.ok ? c.want : 77) << c.text;
}

// The whole token must be a number: "12a" and "1.5" fail instead of giving 12 or 1. 2147483647 is
// the last value accepted upwards; one more fails and neither wraps nor saturates. The 0 in
// failing cases is a filler that is not compared.
INSTANTIATE_TEST_SUITE_P(Tokens, Int32Token,
    testing::Values(IntCase{"0", true, 0}, IntCase{"1001", true, 1001}, IntCase{"-5", true, -5}, IntCase{"+5", true, 5},
                    IntCase{"007", true, 7}, IntCase{"2147483647", true, 2147483647},
                    IntCase{"-2147483648", true, INT32_MIN}, IntCase{"2147483648", false, 0},
                    IntCase{"-2147483649", false, 0}, IntCase{"99999999999999999999999", false, 0},
                    IntCase{"", false, 0}, IntCase{"-", false, 0}, IntCase{"+", false, 0}, IntCase{"1.5", false, 0},
                    IntCase{"1e3", false, 0}, IntCase{"0x10", false, 0}, IntCase{"12a", false, 0},
                    IntCase{"--1", false, 0}, IntCase{" 1", false, 0}));

TEST(EnumToken, NamesAreExactAndNumbersPassThrough) {
    REWARD_TYPE reward = REWARD_TYPE::NONE;
    EXPECT_TRUE(TryParseEnum("TOKEN", reward));
    EXPECT_EQ(reward, REWARD_TYPE::TOKEN);
    EXPECT_TRUE(TryParseEnum("42", reward));
    EXPECT_EQ(static_cast<int32_t>(reward), 42);
    EXPECT_FALSE(TryParseEnum("token", reward));
    EXPECT_FALSE(TryParseEnum("", reward));
    // Still 42 from the earlier success: neither failed parse reset it.
    EXPECT_EQ(static_cast<int32_t>(reward), 42);

    STAT_TYPE stat = STAT_TYPE::NONE;
    EXPECT_TRUE(TryParseEnum("MP_CONSUME_RECUDE_RATE", stat));
    EXPECT_EQ(stat, STAT_TYPE::MP_CONSUME_RECUDE_RATE);
    EXPECT_EQ(EnumToName(STAT_TYPE::INT), "INT");
    // 77 has no name, so its decimal digits come back.
    EXPECT_EQ(EnumToNameOrNumber(static_cast<STAT_TYPE>(77)), "77");
}

TEST(CellWhiteSpace, RemovesAndTrimsUnicodeWhiteSpace) {
    // U+2003 EM SPACE and U+3000 IDEOGRAPHIC SPACE are white space; the Hangul syllables around them are not.
    EXPECT_EQ(RemoveCellWhiteSpace("\xEA\xB0\x80 \xE2\x80\x83\xEB\x82\x98\xE3\x80\x80"), "\xEA\xB0\x80\xEB\x82\x98");
    // Trimming works on the ends alone, so the space between a and b stays.
    EXPECT_EQ(TrimCellWhiteSpace("\xC2\xA0 a b\t\xE2\x80\xA8"), "a b");
    // A truncated multi-byte sequence is kept as text, never read past the end.
    EXPECT_EQ(RemoveCellWhiteSpace("a\xE2\x80"), "a\xE2\x80");
    EXPECT_EQ(TrimCellWhiteSpace("   "), "");
}

} // namespace
