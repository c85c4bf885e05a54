// Numeric and time-span format texts as the screens show them.
#include <gtest/gtest.h>

#include <string>

#include "engine/text/NumberFormat.h"

using namespace engine;

namespace {

// Checks number and time-span formatting against tables of value, format and expected text. Each
// formatter writes into the caller's string and returns whether it understood the format; a
// refused format still leaves a plain form of the value there. Time spans are listed in seconds
// and passed on as ticks, 10,000,000 to the second.
struct IntCase {
    int64_t value;
    const char* format;
    const char* expected;
};

class IntegerFormats : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntegerFormats, Text) {
    const IntCase& c = GetParam();
    std::string out;
    // True means the format was understood, not that there is text: zero under "#,###" succeeds
    // with an empty result.
    EXPECT_TRUE(FormatInteger(c.value, c.format, out));
    EXPECT_EQ(out, c.expected) << c.value << " as \"" << c.format << "\"";
}

// The digit count in D is a minimum and leaves out the sign, so -5 as D3 is "-005" and 123 as D2
// stays whole. A trailing comma divides by a thousand: 1500000 under "#,0," becomes 1500, shown as
// "1,500". With sections, the second takes negatives and supplies its own sign, so -3 gives "(3)",
// and the third takes zero. INT64_MIN has no positive int64_t counterpart, so its digits cannot
// come from simple negation.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerFormats,
    ::testing::Values(IntCase{0, "", "0"}, IntCase{-42, "", "-42"}, IntCase{7, "D2", "07"}, IntCase{123, "D2", "123"},
                      IntCase{-5, "D3", "-005"}, IntCase{1234567, "#,0", "1,234,567"}, IntCase{0, "#,0", "0"},
                      IntCase{999, "#,0", "999"}, IntCase{1000, "#,###", "1,000"},
                      IntCase{0, "#,###", ""}, // the price text of zero is empty
                      IntCase{-1234, "#,###", "-1,234"}, IntCase{5, "00", "05"}, IntCase{123, "00", "123"},
                      IntCase{1234567, "N0", "1,234,567"}, IntCase{12, "N2", "12.00"}, IntCase{255, "X", "FF"},
                      IntCase{255, "x4", "00ff"}, IntCase{1500000, "#,0,", "1,500"},
                      IntCase{42, "\"#\"0", "#42"}, IntCase{3, "0' pcs'", "3 pcs"},
                      IntCase{-3, "0;(0)", "(3)"}, IntCase{0, "0;(0);zero", "zero"},
                      IntCase{INT64_MIN, "", "-9223372036854775808"}, IntCase{INT64_MIN, "#,0", "-9,223,372,036,854,775,808"}));

struct DoubleCase {
    double value;
    const char* format;
    const char* expected;
};

class FractionFormats : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(FractionFormats, Text) {
    const DoubleCase& c = GetParam();
    std::string out;
    EXPECT_TRUE(FormatDouble(c.value, c.format, out));
    EXPECT_EQ(out, c.expected) << c.value << " as \"" << c.format << "\"";
}

// Rounding can carry into new digits, as 99.99 under "0.0" becomes "100.0". A value that rounds to
// zero loses its minus sign, so -0.001 gives "0". A percent sign in the format multiplies by 100
// first, turning 0.25 into "25%".
INSTANTIATE_TEST_SUITE_P(
    Cases, FractionFormats,
    ::testing::Values(DoubleCase{1.0, "0.##", "1"}, DoubleCase{1.5, "0.##", "1.5"}, DoubleCase{1.256, "0.##", "1.26"},
                      DoubleCase{0.005, "0.##", "0.01"}, // decimal half, rounded away from zero
                      DoubleCase{2.5, "0", "3"}, DoubleCase{-2.5, "0", "-3"}, DoubleCase{-0.001, "0.##", "0"},
                      DoubleCase{1.2, "0.00", "1.20"}, DoubleCase{1234.5, "#,0.0", "1,234.5"},
                      DoubleCase{0.5, "#", "1"}, DoubleCase{0.25, "0%", "25%"}, DoubleCase{99.99, "0.0", "100.0"},
                      DoubleCase{0.1, "", "0.1"}, DoubleCase{1e20, "", "1E+20"}, DoubleCase{123.456, "F1", "123.5"},
                      DoubleCase{1234.5, "N1", "1,234.5"}));

TEST(FractionFormats, FloatDefaultIsShortest) {
    std::string out;
    // Widened to double, 0.1f is about 0.1000000015, so the shortest text has to be sought at
    // float precision.
    EXPECT_TRUE(FormatFloat(0.1f, "", out));
    EXPECT_EQ(out, "0.1");
    // The same string is used again, so the formatter must replace its old content and not append
    // to it.
    EXPECT_TRUE(FormatFloat(2.675f, "0.##", out));
    EXPECT_EQ(out, "2.68"); // 7 significant digits: 2.675000 rounds up
}

// D works on whole numbers only and Q is no known format. Both return false, yet the caller still
// gets readable text.
TEST(FractionFormats, IntegerOnlyFormatIsRefusedButStillShowsTheValue) {
    std::string out;
    EXPECT_FALSE(FormatDouble(1.5, "D2", out));
    EXPECT_EQ(out, "1.5");
    EXPECT_FALSE(FormatInteger(3, "Q", out));
    EXPECT_EQ(out, "3");
}

struct SpanCase {
    int64_t seconds;
    const char* format;
    const char* expected;
};

class TimeSpanFormats : public ::testing::TestWithParam<SpanCase> {};

TEST_P(TimeSpanFormats, Text) {
    const SpanCase& c = GetParam();
    std::string out;
    // The seconds field is int64_t, so the product is 64-bit: 3723 becomes 37,230,000,000 ticks,
    // too many for 32 bits.
    EXPECT_TRUE(FormatTimeSpanTicks(c.seconds * 10'000'000, c.format, out));
    EXPECT_EQ(out, c.expected);
}

// 3723 seconds are 1 h 2 min 3 s, and 90061 are one day plus 1 h 1 min 1 s. The empty format puts
// the days in front, as in "1.01:01:01", while "c" on -5 shows no day part. "g" leaves the hour
// unpadded. Each doubled backslash in the source is a single one in the format.
INSTANTIATE_TEST_SUITE_P(Cases, TimeSpanFormats,
                         ::testing::Values(SpanCase{3723, "hh\\:mm\\:ss", "01:02:03"},
                                           SpanCase{90000 + 61, "hh\\:mm\\:ss", "01:01:01"}, // days not shown
                                           SpanCase{-61, "hh\\:mm\\:ss", "00:01:01"},       // no sign
                                           SpanCase{90061, "", "1.01:01:01"}, SpanCase{-5, "c", "-00:00:05"},
                                           SpanCase{3723, "g", "1:02:03"}, SpanCase{86400, "d' days'", "1 days"}));

TEST(TimeSpanFormats, UnknownLetterIsRefused) {
    std::string out;
    EXPECT_FALSE(FormatTimeSpanTicks(10'000'000, "hh:mm", out)); // ':' must be escaped
    // After a refusal the value appears in the default form, here for one second.
    EXPECT_EQ(out, "00:00:01");
}

} // namespace
