// Text and date utilities: shared builders, white space, the substring search, whole-unit date differences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/DateUtil.h"
#include "core/util/StringUtil.h"
#include "engine/testing/TestDriver.h"

namespace {

// The search moves on by one unit after a hit, so "aa" is found in "aaaa" at 0, 1 and 2. An empty
// pattern yields no hits. Each Korean syllable counts as one unit despite its three UTF-8 bytes,
// which puts the second match at 4, and the emoji counts as two.
TEST(StringUtil, SearchFindsEveryOverlappingOccurrence) {
    const struct {
        const char* source;
        const char* pattern;
        std::vector<int> expected;
    } cases[] = {
        {"aaaa", "aa", {0, 1, 2}},
        {"ab", "abc", {}},
        {"xabcyabc", "abc", {1, 5}},
        {"abc", "", {}},
        {"나쁜말 나쁜말", "나쁜", {0, 4}},
        {"\xF0\x9F\x98\x80x\xF0\x9F\x98\x80", "x", {2}}, // indexes count UTF-16 units
    };
    for (const auto& c : cases) EXPECT_EQ(StringUtil::SearchString(c.source, c.pattern), c.expected) << c.source;
    // Many hash collisions: every hit is confirmed by comparison.
    std::u16string source(5000, u'\x1234');
    // A pattern of 4999 units fits into 5000 at offsets 0 and 1 only.
    EXPECT_EQ(StringUtil::SearchString(source, std::u16string(4999, u'\x1234')).size(), 2u);
}

TEST(StringUtil, BuildersAndWhiteSpace) {
    engine::testing::TestDriver driver;
    const std::string first = StringUtil::ConCatGCSafe("Lv.", "10");
    const std::string second = StringUtil::ConCatGCSafe("a", "b", "c", "d");
    EXPECT_EQ(first, "Lv.10") << "a later call does not change an earlier result";
    EXPECT_EQ(second, "abcd");
    const std::string_view rest[] = {"d", "e"};
    EXPECT_EQ(StringUtil::ConCatGCSafe("a", "b", "c", rest), "abcde");
    std::string& builder = StringUtil::GetStringBuilder();
    // The builder is shared and emptied on every request, so text must be copied out before
    // anything else asks for it.
    builder += "x";
    EXPECT_EQ(StringUtil::GetStringBuilder(), "");

    EXPECT_TRUE(StringUtil::IsEmptyOrWhiteSpace("   "));
    EXPECT_TRUE(StringUtil::IsEmptyOrWhiteSpace(""));
    EXPECT_TRUE(StringUtil::IsEmptyOrWhiteSpace("\t\n\xE3\x80\x80")); // ideographic space
    EXPECT_FALSE(StringUtil::IsEmptyOrWhiteSpace(" a "));
    // White space is removed everywhere, not just trimmed at the ends.
    EXPECT_EQ(StringUtil::RemoveWhiteSpace(" [ 1 , 2 ]\t\n"), "[1,2]");
    // Only the escaped quotes are unescaped; the backslash and n remain two characters.
    EXPECT_EQ(StringUtil::ToJsonString(R"(say \"hi\" \n)"), R"(say "hi" \n)");
}

TEST(DateUtil, WholeUnitDifferences) {
    const DateTime date(2024, 3, 1, 12, 0, 0);
    // The difference is the second date minus the first: -1.5 hours rounds down to -2, giving 2.
    // With the dates the other way round, +1.5 rounds down to 1, so swapping arguments can change
    // the result.
    EXPECT_EQ(DateUtil::GetHoursDiff(date.AddMinutes(90), date), 2) << "floor before the absolute value";
    EXPECT_EQ(DateUtil::GetHoursDiff(date.AddMinutes(-90), date), 1);
    EXPECT_EQ(DateUtil::GetMinutesDiff(date.AddSeconds(-150), date), 2);
    EXPECT_EQ(DateUtil::GetSecondsDiff(date, date), 0);
    EXPECT_EQ(DateUtil::GetDaysDiff(date.AddDays(-3.5), date), 3);
    EXPECT_EQ(DateUtil::GetWeeksDiff(date, date.AddDays(13)), 1);
    EXPECT_EQ(DateUtil::GetWeeksDiff(date, date.AddDays(14)), 2);
    // An exact number of weeks has nothing to round, so here the order makes no difference.
    EXPECT_EQ(DateUtil::GetWeeksDiff(date.AddDays(14), date), 2);
    EXPECT_EQ(DateUtil::GetSecondsDiff(DateTime::MinValue(), DateTime::MaxValue()), 2147483647) << "saturates";
    EXPECT_TRUE(DateUtil::IsToday(DateTime(2024, 3, 1, 0, 0, 0), DateTime(2024, 3, 1, 23, 59, 59)));
    // Same day and month but another year: the year has to be compared too.
    EXPECT_FALSE(DateUtil::IsToday(DateTime(2024, 3, 1), DateTime(2023, 3, 1)));
}

} // namespace
