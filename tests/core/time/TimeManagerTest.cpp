// The game clock: server-time arithmetic, the once-a-second alarms, stamps, and the Korean time texts.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/time/DeviceClock.h"
#include "core/time/TimeManager.h"
#include "engine/base/Log.h"
#include "engine/loop/Time.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/TestDriver.h"

namespace {

struct RemainCase {
    double seconds;
    const char* expected;
};

class RemainTimeTexts : public ::testing::TestWithParam<RemainCase> {};

TEST_P(RemainTimeTexts, WithSuffix) {
    EXPECT_EQ(TimeManager::GetRemainTimeText(GetParam().seconds, "전"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Korean, RemainTimeTexts,
                         ::testing::Values(RemainCase{3661, "1시간 1분 전"}, RemainCase{90061, "1일 1시간 전"},
                                           RemainCase{61, "1분 전"}, RemainCase{59, "59초 전"},
                                           RemainCase{400.0 * 86400, "1년 전"}, RemainCase{-30, "-30초 전"},
                                           RemainCase{59.9, "59초 전"}, RemainCase{3600, "1시간 0분 전"},
                                           RemainCase{1e300, "9200000000000000000년 전"}));

TEST(TimeTexts, FloatFormHasNoYearsAndHugeValuesDoNotOverflow) {
    // The float argument selects another overload, which stops at days, so 400 days are not turned
    // into a year. The space before the suffix stays even when the suffix is empty.
    EXPECT_EQ(TimeManager::GetRemainTimeText(400.0f * 86400, ""), "400일 0시간 ");
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // alone and leaves the hours after it open.
    EXPECT_EQ(TimeManager::GetRemainTimeText(1e30f, "후 만료").rfind("9200000000000000000일", 0), 0u); // saturated
}

TEST(TimeTexts, ReceiveTimes) {
    // Hours above 12 lose 12 and read PM, so 23:59 becomes 11:59. Hour 0 is printed as 0, and only
    // the minutes are padded to two digits.
    const struct {
        int hour, minute;
        const char* expected;
    } cases[] = {{12, 5, "AM 12:05"}, {13, 5, "PM 1:05"}, {0, 7, "AM 0:07"}, {23, 59, "PM 11:59"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TimeManager::GetReceiveTimeText(DateTime(2024, 3, 1, c.hour, c.minute, 0)), c.expected);
    }
    EXPECT_EQ(TimeManager::GetReceiveDateTimeText(DateTime(2024, 3, 1, 13, 5, 0)), "3월 1일\nPM 1:05");
    EXPECT_EQ(TimeManager::GetReceiveDateText(DateTime(2024, 3, 1)), "3월 1일 금요일");
    EXPECT_EQ(TimeManager::GetDayOfWeekString(DayOfWeek::Sunday), "일요일");
    // 7 is past the last weekday; an unknown day gives an empty text, not an error.
    EXPECT_EQ(TimeManager::GetDayOfWeekString(static_cast<DayOfWeek>(7)), "");
}

TEST(TimeTexts, DurationTexts) {
    // A zero second unit is dropped after days and hours (86400 is just one day) but kept after
    // minutes (60 still shows 0 seconds). GetRemainTimeText differs: it prints the zero minutes of
    // 3600. A duration of 0 gives an empty text.
    const struct {
        float seconds;
        const char* expected;
    } cases[] = {{90000, "1일 1시간"}, {86400, "1일"}, {3660, "1시간 1분"}, {3600, "1시간"},
                 {61, "1분 1초"},      {60, "1분 0초"}, {5, "5초"},         {0, ""}};
    for (const auto& c : cases) EXPECT_EQ(TimeManager::GetTimeText(c.seconds), c.expected) << c.seconds;
}

TEST(TimeCalendar, NextWeekday) {
    const DateTime friday(2024, 3, 1, 10, 30, 0, DateTimeKind::Utc);
    // Thursday is six days after Friday, and the time of day, 10:30, is carried over.
    EXPECT_EQ(TimeManager::GetNextWeekday(friday, DayOfWeek::Thursday, 0), friday.AddDays(6));
    const DateTime thursday(2024, 3, 7, 10, 30, 0, DateTimeKind::Utc);
    // With 0 extra weeks a date already on the wanted weekday is returned itself, not the one a
    // week later. The last argument adds whole weeks on top, so 2 gives 14 days.
    EXPECT_EQ(TimeManager::GetNextWeekday(thursday, DayOfWeek::Thursday, 0), thursday);
    EXPECT_EQ(TimeManager::GetNextWeekday(thursday, DayOfWeek::Thursday, 2), thursday.AddDays(14));
    // A text that cannot be parsed yields the default DateTime, so callers must compare with that
    // value to notice the failure.
    EXPECT_EQ(TimeManager::TryParseStringToDateTimeUTC("garbage"), DateTime());
}

/// Observer that records and may throw.
struct Listener : IObserver<bool> {
    int heard = 0;
    bool fail = false;
    void OnValueChange(bool) override {
        // Counted before the throw, so a failing listener still shows that it was called.
        ++heard;
        if (fail) throw std::runtime_error("observer failed");
    }
};

/// An alarm kind that always fails.
struct BrokenAlarm : TimeAlarm {
    void TimeProcess(DateTime) override { throw std::runtime_error("alarm failed"); }
};

class TimeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The device clock stands at the Unix epoch with no offset, far from the 2024 server
        // times, so a result taken from the device instead of the server would stand out.
        DeviceClock::Set(std::make_shared<engine::testing::ManualWallClock>(0, 0));
        TimeManager::CreateInstance();
        // Collects only messages of type Exception. Each view is copied into a string, as the text
        // behind it need not outlive the call.
        hook = engine::Log::AddHandler([this](std::string_view m, std::string_view, engine::LogType t) {
            if (t == engine::LogType::Exception) exceptions.emplace_back(m);
        });
    }
    void TearDown() override {
        // The handler holds this fixture's address; if it stayed registered, a later log message
        // would write into a destroyed vector.
        engine::Log::RemoveHandler(hook);
        DeviceClock::Set(nullptr);
    }
    /// Syncs the clock to `server` now.
    TimeManager& SyncTo(DateTime server) {
        TimeManager& clock = TimeManager::Instance();
        clock.ServerTime = server;
        // Pairs the server time with the monotonic reading at which it held. UTCNow moves on from
        // that pair: 23:59:00 read 30 seconds later is 23:59:30.
        clock.ServerRealTime = static_cast<float>(engine::Time::RealtimeSinceStartup());
        // Started after both values are set, so that ticks work from the new server time.
        clock.StartTimer();
        return clock;
    }
    engine::testing::TestDriver driver;
    int hook = 0;
    std::vector<std::string> exceptions;
};

TEST_F(TimeManagerTest, UtcNowAdvancesWithMonotonicSeconds) {
    TimeManager& clock = SyncTo(DateTime(2024, 12, 31, 23, 59, 0, DateTimeKind::Utc));
    driver.RunFor(30, 0.5);
    EXPECT_EQ(clock.UTCNow(), DateTime(2024, 12, 31, 23, 59, 30, DateTimeKind::Utc));
    EXPECT_EQ(clock.NextDay(), DateTime(2025, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(clock.RemainTimeOfDay(), TimeSpan::FromSeconds(30));
    EXPECT_TRUE(clock.IsPassTime(DateTime(2024, 12, 31, 23, 59, 29, DateTimeKind::Utc)));
    // The comparison is strict: the present moment has not passed yet.
    EXPECT_FALSE(clock.IsPassTime(clock.UTCNow()));
    // The start of the range is inclusive, since it equals the present time here and still counts
    // as valid.
    EXPECT_TRUE(clock.IsValidTime(clock.UTCNow(), clock.NextDay()));
    EXPECT_FALSE(clock.IsValidTime(clock.NextDay(), clock.NextDay().AddDays(1)));
}

TEST_F(TimeManagerTest, LastDayOfAMonthCountsDownToTheFirstOfTheNext) {
    // A leap day: the next day must roll over into March, and from 18:00 six hours remain.
    TimeManager& clock = SyncTo(DateTime(2024, 2, 29, 18, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(clock.NextDay(), DateTime(2024, 3, 1, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(clock.RemainTimeOfDay(), TimeSpan(6, 0, 0));
}

TEST_F(TimeManagerTest, EndAlarmFiresInTheFirstTickAfterItsEndThenIsGone) {
    TimeManager& clock = SyncTo(DateTime(2024, 3, 1, 0, 0, 0, DateTimeKind::Utc));
    // The first request under a name creates the alarm; later requests with the same type return
    // the same object.
    auto* alarm = clock.GetTimer<TimeAlarm_CheckTimeEnd>("DailyQuestTimer");
    ASSERT_NE(alarm, nullptr);
    EXPECT_EQ(clock.GetTimer<TimeAlarm_CheckTimeEnd>("DailyQuestTimer"), alarm);
    // A name stays bound to the type it was created with. Asking for another type gives null and
    // leaves the existing alarm alone, so results must be checked before use.
    EXPECT_EQ(clock.GetTimer<TimeAlarm_DayChange>("DailyQuestTimer"), nullptr);
    Listener listener;
    EXPECT_TRUE(alarm->Add(&listener));
    // Adding the same observer twice is refused; otherwise it would hear each event twice.
    EXPECT_FALSE(alarm->Add(&listener));
    alarm->Set(DateTime(2024, 3, 1, 0, 0, 2, DateTimeKind::Utc));

    driver.RunFor(2.0, 0.25); // the tick at exactly the end time does not fire
    EXPECT_EQ(listener.heard, 0);
    // Alarms are looked at once a second and must be past their end, so one ending at second 2 is
    // heard only by second 3. It is then removed from the manager, and the pointer obtained above
    // must not be used any more.
    driver.RunFor(1.0, 0.25);
    EXPECT_EQ(listener.heard, 1);
    EXPECT_FALSE(clock.HasTimer("DailyQuestTimer"));
    driver.RunFor(3.0, 0.25);
    EXPECT_EQ(listener.heard, 1) << "fires once";
}

// An observer that sets the alarm again while hearing it (the next daily reset) keeps it: the alarm fires again
// at its new end instead of being dropped by the removal queued when it fired.
TEST_F(TimeManagerTest, EndAlarmSetAgainWhileNotifyingStaysForItsNewEnd) {
    TimeManager& clock = SyncTo(DateTime(2024, 3, 1, 0, 0, 0, DateTimeKind::Utc));
    struct Rearming : IObserver<bool> {
        TimeAlarm_CheckTimeEnd* alarm = nullptr;
        int heard = 0;
        void OnValueChange(bool) override {
            ++heard;
            // Runs inside the notification, so the alarm gets its new end before the manager
            // finishes with the one that just fired.
            alarm->Set(TimeManager::Instance().UTCNow() + TimeSpan::FromSeconds(2));
        }
    } rearming;
    rearming.alarm = clock.GetTimer<TimeAlarm_CheckTimeEnd>("DailyQuestTimer");
    rearming.alarm->Add(&rearming);
    rearming.alarm->Set(DateTime(2024, 3, 1, 0, 0, 1, DateTimeKind::Utc));

    // The end is at second 1 and a tick exactly on the end does not fire, so the tick near second
    // 2 does and moves the end to about second 4. The tick near second 5 brings the next
    // notification, within the 5.5 seconds run in total.
    driver.RunFor(2.5, 0.25);
    EXPECT_EQ(rearming.heard, 1);
    ASSERT_TRUE(clock.HasTimer("DailyQuestTimer"));
    // The same object survives, so the observer's stored pointer remains usable.
    EXPECT_EQ(clock.GetTimer<TimeAlarm_CheckTimeEnd>("DailyQuestTimer"), rearming.alarm);
    driver.RunFor(3.0, 0.25);
    EXPECT_EQ(rearming.heard, 2);

    // The second notification moved the end to about second 7. The check happens at 6.5, so the
    // alarm cannot have fired again and only the explicit removal can explain its absence.
    clock.RemoveTimer("DailyQuestTimer");
    driver.RunFor(1.0, 0.25);
    EXPECT_FALSE(clock.HasTimer("DailyQuestTimer")) << "an explicit removal still applies";
}

TEST_F(TimeManagerTest, AFailingAlarmOrObserverIsLoggedAndTheLoopKeepsRunning) {
    TimeManager& clock = SyncTo(DateTime(2024, 3, 1, 0, 0, 0, DateTimeKind::Utc));
    clock.GetTimer<BrokenAlarm>("A_Broken");
    auto* end = clock.GetTimer<TimeAlarm_CheckTimeEnd>("B_End");
    // The failing observer is added first, so its exception comes before the healthy one has been
    // called.
    Listener failing, healthy;
    failing.fail = true;
    end->Add(&failing);
    end->Add(&healthy);
    end->Set(DateTime(2024, 3, 1, 0, 0, 3, DateTimeKind::Utc));
    driver.RunFor(5.0, 0.25);
    EXPECT_EQ(healthy.heard, 1) << "the observer after a failing one still hears";
    EXPECT_EQ(failing.heard, 1);
    // A lower bound, because the handler gathers exceptions from the observer as well as one per
    // tick from the alarm.
    EXPECT_GE(exceptions.size(), 5u) << "the broken alarm failed in every tick and was logged";
    // Added after five seconds of failures: it can be heard only if ticks still run and the broken
    // alarm does not keep them from reaching others.
    auto* later = clock.GetTimer<TimeAlarm_CheckTimeEnd>("C_Later");
    Listener late;
    later->Add(&late);
    later->Set(DateTime(2024, 3, 1, 0, 0, 6, DateTimeKind::Utc));
    driver.RunFor(3.0, 0.25);
    EXPECT_EQ(late.heard, 1) << "the loop survived the failures";
}

TEST_F(TimeManagerTest, StampsAndEndDates) {
    TimeManager& clock = TimeManager::Instance();
    // A stamp that was never added reads as an interval of zero, which looks the same as one added
    // just now.
    EXPECT_EQ(clock.GetIntervalTime("UpdatedFriendList"), 0.0f);
    clock.AddTime("UpdatedFriendList");
    driver.RunFor(2.0, 0.5);
    EXPECT_FLOAT_EQ(clock.GetIntervalTime("UpdatedFriendList"), 2.0f);
    // An end date that has not been set reads as the latest possible date, so it counts as not
    // reached.
    EXPECT_EQ(clock.GetDateTime(TimeManager::DateTimeType::ArenaSeasonEnd), DateTime::MaxValue());
    clock.SetArenaSeasonEndTime(DateTime(2024, 4, 1));
    EXPECT_EQ(clock.GetDateTime(TimeManager::DateTimeType::ArenaSeasonEnd), DateTime(2024, 4, 1));
    // The argument picks a setting and is not the scale itself: 0 gives 0.5. The result reaches
    // both the clock's own value and the engine's.
    clock.SetTimeScaleProperty(0);
    EXPECT_EQ(clock.TimeScale(), 0.5f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
}

TEST_F(TimeManagerTest, DayChangeAlarmFollowsTheStoredDay) {
    // The process id keeps test runs at the same time from sharing one preferences file.
    const auto folder = std::filesystem::temp_directory_path() / ("core_daychange_" + std::to_string(::getpid()));
    engine::Preferences::SetFile(folder / "prefs.json");
    // With no stored day, the first TimeProcess below counts as a change and notifies.
    engine::Preferences::DeleteAll();
    // Driven by hand without the manager's loop, so the dates passed in are the only time it sees.
    TimeAlarm_DayChange alarm;
    Listener listener;
    alarm.Add(&listener);
    alarm.TimeProcess(DateTime(2024, 3, 5));
    // Later on the same day: the stored day matches, so nobody is notified.
    alarm.TimeProcess(DateTime(2024, 3, 5, 23, 0, 0));
    EXPECT_EQ(listener.heard, 1);
    // The stored value is the day of the month, 5 for 5 March.
    EXPECT_EQ(engine::Preferences::GetInt("last_join_day"), 5);
    alarm.TimeProcess(DateTime(2024, 3, 6));
    EXPECT_EQ(listener.heard, 2);
    std::filesystem::remove_all(folder);
}

} // namespace
