// DateTime and TimeSpan: calendar fields, arithmetic, parsing with and without zones, texts.
#include <gtest/gtest.h>

#include <memory>

#include "core/time/DateTime.h"
#include "core/time/DeviceClock.h"
#include "engine/testing/TestDriver.h"
#include "engine/text/TextFormat.h"

namespace {

/// The device sits at UTC+9 for the whole case.
class DateTimeTest : public ::testing::Test {
protected:
    // A fixture member is built before SetUp and destroyed after TearDown, so the device clock is
    // swapped only while the driver is alive.
    engine::testing::TestDriver driver;

protected:
    void SetUp() override {
        // The first argument is 2024-03-01 00:00:00 UTC in microseconds since the Unix epoch, the
        // instant UtcNow must return below; the second is the zone offset in seconds, 32400.
        DeviceClock::Set(std::make_shared<engine::testing::ManualWallClock>(1'709'251'200'000'000, 9 * 3600));
    }
    // The device clock is static state: left in place, the nine-hour offset would reach later
    // tests in the same process.
    void TearDown() override { DeviceClock::Set(nullptr); }
};

TEST_F(DateTimeTest, CalendarFieldsAndWeekdays) {
    const DateTime t(2024, 2, 29, 13, 5, 9, DateTimeKind::Utc);
    EXPECT_EQ(t.Year(), 2024);
    EXPECT_EQ(t.Month(), 2);
    EXPECT_EQ(t.Day(), 29);
    EXPECT_EQ(t.Hour(), 13);
    EXPECT_EQ(t.Minute(), 5);
    EXPECT_EQ(t.Second(), 9);
    EXPECT_EQ(t.DayOfWeek(), DayOfWeek::Thursday);
    // January's 31 days plus 29, counted from 1.
    EXPECT_EQ(t.DayOfYear(), 60);
    EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
    EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    // A tick is 100 ns, so 9999 of them fill the last millisecond up to the final representable
    // tick.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999, DateTimeKind::Unspecified).AddTicks(9999), DateTime::MaxValue());
    EXPECT_EQ(DateTime(2023, 2, 29), DateTime::MinValue()) << "an invalid date is the zero date";
}

TEST_F(DateTimeTest, ArithmeticCrossesMonthsAndYearsAndSaturates) {
    EXPECT_EQ(DateTime(2024, 1, 31).AddDays(1), DateTime(2024, 2, 1));
    EXPECT_EQ(DateTime(2023, 12, 31, 23, 59, 59).AddSeconds(1), DateTime(2024, 1, 1));
    // February has no day 31, so the day is clamped to the month's last, the 29th in a leap year.
    EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1), DateTime(2024, 2, 29));
    // Two days rather than one, because 29 February lies between them.
    EXPECT_EQ(DateTime(2024, 3, 1) - DateTime(2024, 2, 28), TimeSpan::FromDays(2));
    EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue().AddSeconds(-1), DateTime::MinValue());
    EXPECT_LT(DateTime(2024, 1, 1), DateTime(2024, 1, 2));
    EXPECT_EQ(DateTime(2024, 1, 1).Date(), DateTime(2024, 1, 1, 0, 0, 0));
    // 90061.5 s is 1 day, 1 hour and 61.5 s. The parts are cut toward zero and each carries the
    // sign; rounding down would give -2 days.
    const TimeSpan s = TimeSpan::FromSeconds(-90061.5);
    EXPECT_EQ(s.Days(), -1);
    EXPECT_EQ(s.Hours(), -1);
    EXPECT_DOUBLE_EQ(s.TotalSeconds(), -90061.5);
}

TEST_F(DateTimeTest, KindConversionsUseTheDeviceOffset) {
    const DateTime utc(2024, 3, 1, 0, 0, 0, DateTimeKind::Utc);
    // A Local value equals an Unspecified one here, so equality looks at the clock reading and not
    // at the kind. That is why the kind gets its own check next.
    EXPECT_EQ(utc.ToLocalTime(), DateTime(2024, 3, 1, 9, 0, 0));
    EXPECT_EQ(utc.ToLocalTime().Kind(), DateTimeKind::Local);
    EXPECT_EQ(utc.ToUniversalTime(), utc);
    EXPECT_EQ(DateTime(2024, 3, 1, 9, 0, 0, DateTimeKind::Local).ToUniversalTime(), utc);
    EXPECT_EQ(DateTime(2024, 3, 1, 9, 0, 0).ToUniversalTime(), utc) << "unspecified counts as local";
    EXPECT_EQ(DateTime::UtcNow(), utc);
}

struct ParseCase {
    const char* text;
    bool ok;
    DateTime utc; // the instant, read as UTC
};

TEST_F(DateTimeTest, ParsesIsoLikeTextsAndRefusesTheRest) {
    // A zone offset is subtracted: 21:30:45+09:00 and 07:30:45-0500 are both 12:30:45 UTC. Texts
    // without a zone take the device's nine hours, so the bare date, midnight local, lands on
    // 15:00 of the day before. Refused rows leave the instant defaulted, as it is not compared.
    const ParseCase cases[] = {
        {"2024-03-01T12:30:45Z", true, DateTime(2024, 3, 1, 12, 30, 45, DateTimeKind::Utc)},
        {"2024-03-01T12:30:45.250Z", true, DateTime(2024, 3, 1, 12, 30, 45, 250, DateTimeKind::Utc)},
        {"2024-03-01T21:30:45+09:00", true, DateTime(2024, 3, 1, 12, 30, 45, DateTimeKind::Utc)},
        {"2024-03-01T07:30:45-0500", true, DateTime(2024, 3, 1, 12, 30, 45, DateTimeKind::Utc)},
        {"2024-03-01 21:30:45", true, DateTime(2024, 3, 1, 12, 30, 45, DateTimeKind::Utc)}, // no zone: device-local
        {"2024/3/1 21:30", true, DateTime(2024, 3, 1, 12, 30, 0, DateTimeKind::Utc)},
        {"2024-03-01", true, DateTime(2024, 2, 29, 15, 0, 0, DateTimeKind::Utc)},
        {"2024-02-30", false, {}},
        {"2024-03-01T25:00:00", false, {}},
        {"2024-03-01T12:30:45Zjunk", false, {}},
        {"not a date", false, {}},
        {"", false, {}},
    };
    for (const ParseCase& c : cases) {
        const std::optional<DateTime> parsed = DateTime::TryParse(c.text);
        // ASSERT ends the test on a mismatch, so the optional is not dereferenced below when it is
        // empty.
        ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
        if (c.ok) {
            // Parsed values differ in kind, so they are brought to UTC before comparing.
            EXPECT_EQ(parsed->ToUniversalTime(), c.utc) << c.text;
        }
    }
    // Even a text marked Z comes back as device-local time; callers that need UTC must convert it.
    EXPECT_EQ(DateTime::TryParse("2024-03-01T12:30:45Z")->Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::TryParse("2024-03-01T12:30:45")->Kind(), DateTimeKind::Unspecified);
}

TEST_F(DateTimeTest, Texts) {
    const DateTime t(2024, 3, 1, 13, 5, 9, 42, DateTimeKind::Local);
    EXPECT_EQ(t.ToString("yyyy-MM-dd'T'HH:mm:ss"), "2024-03-01T13:05:09");
    EXPECT_EQ(t.ToString("yyyy-MM-ddTHH:mm:ss"), "2024-03-01T13:05:09") << "T is written as is";
    EXPECT_EQ(t.ToString("M/d h:mm tt"), "3/1 1:05 PM");
    EXPECT_EQ(t.ToString("ddd dd MMM yy fff"), "Fri 01 Mar 24 042");
    // The offset at the end comes from the device clock, since the value is Local; the fraction
    // has seven digits, one per tick decimal.
    EXPECT_EQ(t.ToString("o"), "2024-03-01T13:05:09.0420000+09:00");
    EXPECT_EQ(engine::Format("{0:HH:mm}", t), "13:05");
    // The formatter receives a backslash before each colon, which makes the colon literal.
    EXPECT_EQ(engine::Format("{0:hh\\:mm\\:ss}", TimeSpan(1, 2, 3)), "01:02:03");
}

} // namespace
