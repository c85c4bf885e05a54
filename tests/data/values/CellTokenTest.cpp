// Enumeration tokens and cell white space: names by exact case, numbers passed through, Unicode spaces removed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/util/EnumNames.h"
#include "data/enums/RewardType.h"
#include "data/enums/StatType.h"
#include "data/values/CellWhiteSpace.h"

namespace {

TEST(EnumToken, NamesAreExactAndNumbersPassThrough) {
    REWARD_TYPE reward = REWARD_TYPE::NONE;
    EXPECT_TRUE(TryParseEnum("TOKEN", reward));
    EXPECT_EQ(reward, REWARD_TYPE::TOKEN);
    EXPECT_TRUE(TryParseEnum("42", reward));
    EXPECT_EQ(static_cast<int32_t>(reward), 42);
    EXPECT_FALSE(TryParseEnum("token", reward));
    EXPECT_FALSE(TryParseEnum("", reward));
    EXPECT_EQ(static_cast<int32_t>(reward), 42);

    STAT_TYPE stat = STAT_TYPE::NONE;
    EXPECT_TRUE(TryParseEnum("MP_CONSUME_RECUDE_RATE", stat));
    EXPECT_EQ(stat, STAT_TYPE::MP_CONSUME_RECUDE_RATE);
    EXPECT_EQ(EnumToName(STAT_TYPE::INT), "INT");
    EXPECT_EQ(EnumToNameOrNumber(static_cast<STAT_TYPE>(77)), "77");
}

TEST(CellWhiteSpace, RemovesAndTrimsUnicodeWhiteSpace) {
    // U+2003 EM SPACE and U+3000 IDEOGRAPHIC SPACE are white space; the Hangul syllables around them are not.
    EXPECT_EQ(RemoveCellWhiteSpace("\xEA\xB0\x80 \xE2\x80\x83\xEB\x82\x98\xE3\x80\x80"), "\xEA\xB0\x80\xEB\x82\x98");
    EXPECT_EQ(TrimCellWhiteSpace("\xC2\xA0 a b\t\xE2\x80\xA8"), "a b");
    // A truncated multi-byte sequence is kept as text, never read past the end.
    EXPECT_EQ(RemoveCellWhiteSpace("a\xE2\x80"), "a\xE2\x80");
    EXPECT_EQ(TrimCellWhiteSpace("   "), "");
}

} // namespace
