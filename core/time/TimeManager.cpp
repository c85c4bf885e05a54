// TimeManager: the clock arithmetic, the alarm loop and the Korean remaining/receive time texts.
#include "core/time/TimeManager.h"

#include <cmath>
#include <exception>

#include "core/coroutine/CoroutineManager.h"
#include "core/environment/SystemEnvironment.h"
#include "engine/base/Log.h"
#include "engine/loop/Time.h"
#include "engine/text/TextFormat.h"

namespace {

float SecondsSinceStartup() { return static_cast<float>(engine::Time::RealtimeSinceStartup()); }

/// trunc() of a double that may be huge or NaN (outside data must not reach undefined casts).
int64_t TruncToInt64(double v) {
    // NaN has to be tested first, because it compares false with both limits and would reach the
    // cast.
    if (std::isnan(v)) return 0;
    // The limit lies just inside the int64_t range, whose maximum is about 9.223e18.
    if (v >= 9.2e18) return INT64_C(9200000000000000000);
    if (v <= -9.2e18) return -INT64_C(9200000000000000000);
    return static_cast<int64_t>(v);
}

const char* AmPm(int hour) { return hour > 12 ? "PM" : "AM"; }
int Hour12(int hour) { return hour > 12 ? hour - 12 : hour; }

} // namespace

// ---- clock ----

DateTime TimeManager::UTCNow() const {
    // The game clock is a server time plus the real seconds since it was stamped, so ServerTime
    // and ServerRealTime must be set as a pair. With 12:00:00 stamped at 100 and 160.5 now, the
    // result is 12:01:00.5. A ServerTime of another kind than Utc is additionally shifted by the
    // device's offset.
    const double elapsed = static_cast<double>(SecondsSinceStartup() - ServerRealTime);
    return ServerTime.AddSeconds(elapsed).ToUniversalTime();
}

DateTime TimeManager::NextDay() const {
    // At exactly midnight this is the following midnight, a full day ahead, not the current
    // moment.
    return DateTime(UTCNow().Date().Ticks(), DateTimeKind::Utc).AddDays(1);
}

bool TimeManager::IsValidTime(DateTime start, DateTime end) const {
    const DateTime now = UTCNow();
    // The start is included and the end is not, so back-to-back periods do not overlap.
    return start <= now && now < end;
}

DateTime TimeManager::GetNextWeekday(DateTime start, DayOfWeek day, int weekCount) {
    // Adding 7 before the remainder keeps the distance in 0..6: Thursday to Monday is (1 - 4 + 7)
    // % 7 = 4 days. If start already falls on the wanted day the distance is 0, so weekCount 0
    // returns start itself. The time of day is kept.
    const int days = (static_cast<int>(day) - static_cast<int>(start.DayOfWeek()) + 7) % 7 + 7 * weekCount;
    return start.AddDays(days);
}

DateTime TimeManager::TryParseStringToDateTimeUTC(std::string_view time) {
    std::optional<DateTime> parsed = DateTime::TryParse(time);
    // Text without a zone is read as device-local time here; text with one keeps its instant.
    // Unreadable text gives tick 0, so callers can only recognise failure by that value.
    return parsed ? parsed->ToUniversalTime() : DateTime();
}

int TimeManager::GetNationTime() {
    SystemEnvironment* environment = SystemEnvironment::Instance();
    if (!environment) return 0;
    // Offsets are fixed seconds per language (32400 is 9 hours) and do not follow the device's
    // zone or daylight saving. Without an environment, or for another language, the offset is 0.
    switch (environment->Language) {
    case LANGUAGE_TYPE::KR: return 32400;
    case LANGUAGE_TYPE::EN: return -18000;
    case LANGUAGE_TYPE::CNS: return 28800;
    case LANGUAGE_TYPE::CNT: return 28800;
    case LANGUAGE_TYPE::JP: return 32400;
    default: return 0;
    }
}

int TimeManager::GetNationTimeByUTC(int day, int hour, int min, int sec) {
    // `day` is a number of days, not a date. With KR, 1 day 2:30:00 gives 86400 + 9000 + 32400 =
    // 127800 seconds.
    return day * 86400 + hour * 3600 + min * 60 + sec + GetNationTime();
}

int64_t TimeManager::GetDateTimeTicks() { return DateTime::Now().Ticks(); }
float TimeManager::GetDeltaTime() { return engine::Time::DeltaTime(); }
float TimeManager::GetTime() { return static_cast<float>(engine::Time::Now()); }

void TimeManager::SetTimeScaleProperty(float scale) {
    // Zero is replaced by 0.5 here, so _timeScale does not become 0 through this setter.
    // SetTimeScale below passes zero on to the engine and leaves _timeScale alone.
    _timeScale = scale == 0 ? 0.5f : scale;
    engine::Time::SetTimeScale(_timeScale);
}

void TimeManager::SetTimeScale(float scale) { engine::Time::SetTimeScale(scale); }

int64_t TimeManager::TimeSet::GetRemainSeconds() const {
    TimeManager& clock = TimeManager::Instance();
    const DateTime now = clock.UTCNow();
    const DateTime nationNow = now.AddSeconds(GetNationTime());
    DateTime target = DateTime(now.Date().Ticks(), DateTimeKind::Utc)
                          .Add(TimeSpan(Hour, Minute, Second));
    if (target.TimeOfDay() <= now.TimeOfDay()) target = target.AddDays(1);
    return TruncToInt64((target - nationNow).TotalSeconds());
}

// ---- stamps and dates ----

void TimeManager::AddTime(std::string_view key) { _times[std::string(key)] = SecondsSinceStartup(); }

float TimeManager::GetIntervalTime(std::string_view key) const {
    auto it = _times.find(std::string(key));
    // An unknown key gives 0, which callers cannot tell from a stamp made just now.
    return it == _times.end() ? 0.0f : SecondsSinceStartup() - it->second;
}

std::string TimeManager::DateTimeTypeName(DateTimeType type) {
    switch (type) {
    case DateTimeType::None: return "None";
    case DateTimeType::ArenaSeasonEnd: return "ArenaSeasonEnd";
    }
    // Reached for values without a name; the number still gives them a key of their own in
    // _endDateTimes.
    return std::to_string(static_cast<int>(type));
}

void TimeManager::AddDateTime(DateTimeType type, DateTime time) { _endDateTimes[DateTimeTypeName(type)] = time; }

DateTime TimeManager::GetDateTime(DateTimeType type) const {
    auto it = _endDateTimes.find(DateTimeTypeName(type));
    // A date that was never set lies at the end of time, so a comparison with now sees it as not
    // yet reached.
    return it == _endDateTimes.end() ? DateTime::MaxValue() : it->second;
}

void TimeManager::SetArenaSeasonEndTime(DateTime time) {
    _arenaSeasonEndTime = time;
    // The date is held in a field and in the map; setting both here keeps the two readings equal.
    AddDateTime(DateTimeType::ArenaSeasonEnd, time);
}

// ---- alarms ----

void TimeManager::RemoveTimer(const TimeAlarm* timer) {
    for (auto& [name, alarm] : _timeAlarms) {
        if (alarm.get() == timer) {
            // Queued rather than erased, because alarms call this from TimeProcess while Tick() is
            // iterating over _timeAlarms. The arm count records which setting the request was
            // meant for.
            _passedTimeAlrams.push_back({name, alarm->ArmCount()});
            return;
        }
    }
}

void TimeManager::RemoveTimer(std::string_view timerName) {
    if (auto it = _timeAlarms.find(timerName); it != _timeAlarms.end())
        _passedTimeAlrams.push_back({it->first, it->second->ArmCount()});
}

void TimeManager::StartTimer() {
    // Stops the earlier loop first, so calling this again does not leave two loops evaluating the
    // alarms.
    StopAllRoutines();
    StartRoutine(AlarmLoop());
}

void TimeManager::Tick() {
    for (auto& entry : _timeAlarms) {
        // One failing alarm must not silence the others or end the loop.
        const std::string& name = entry.first;
        TimeAlarm& alarm = *entry.second;
        engine::Log::Guarded([&name] { return "time alarm " + name; }, [&] { alarm.TimeProcess(UTCNow()); });
    }
    while (!_passedTimeAlrams.empty()) {
        // Moved out before pop_front(), which destroys the queued element.
        const PassedAlarm passed = std::move(_passedTimeAlrams.front());
        _passedTimeAlrams.pop_front();
        // An observer that set the alarm again while hearing it wants it kept for its new moment.
        auto it = _timeAlarms.find(passed.name);
        // An alarm queued at count 1 and set again by its observer stands at 2, so the mismatch
        // keeps it. A second request for an alarm already erased finds nothing and is harmless.
        if (it != _timeAlarms.end() && it->second->ArmCount() == passed.armCount) _timeAlarms.erase(it);
    }
}

engine::Routine TimeManager::AlarmLoop() {
    while (true) {
        // Evaluated before the first wait, so the first check does not come a second late.
        Tick();
        co_await CoroutineManager::Waitforseconds(1.0f);
    }
}

// ---- texts ----

namespace {

// Whole years first only in the double form; the float form starts at days.
std::string RemainTimeText(double time, std::string_view remain, bool withYears) {
    // 31556952 seconds is the average Gregorian year of 365.2425 days. For 400 days the double
    // form prints 1 year and drops the rest, while the float form prints 400 days and 0 hours.
    const int64_t years = TruncToInt64(time / 31556952);
    if (withYears && years > 0) return engine::Format("{0}년 {1}", years, remain);
    const int64_t days = TruncToInt64(time / 86400);
    if (days > 0) {
        const int64_t hours = TruncToInt64((time - static_cast<double>(days) * 86400) / 3600);
        return engine::Format("{0}일 {1}시간 {2}", days, hours, remain);
    }
    const int64_t whole = TruncToInt64(time);
    const int64_t h = whole / 3600;
    const int64_t m = whole % 3600 / 60;
    // Picks the largest unit that fits and drops what lies below the printed ones: 3725 seconds
    // shows 1 hour 2 minutes. NaN fails these comparisons and ends as 0 seconds.
    if (time >= 3600) return engine::Format("{0}시간 {1}분 {2}", h, m, remain);
    if (time >= 60) return engine::Format("{0}분 {1}", m, remain);
    return engine::Format("{0}초 {1}", whole, remain);
}

} // namespace

std::string TimeManager::GetRemainTimeText(double time, std::string_view remain) {
    return RemainTimeText(time, remain, true);
}

std::string TimeManager::GetRemainTimeText(float time, std::string_view remain) {
    return RemainTimeText(time, remain, false);
}

std::string TimeManager::GetReceiveDateTimeText(DateTime t) {
    // Prints the fields of t as they stand, without a zone conversion, so the caller decides which
    // zone is shown.
    return engine::Format("{0}\n{1} {2}:{3}", engine::Format("{0}월 {1}일", t.Month(), t.Day()), AmPm(t.Hour()),
                          Hour12(t.Hour()), engine::Format("{0:D2}", t.Minute()));
}

std::string TimeManager::GetReceiveTimeText(DateTime t) {
    return engine::Format("{0} {1}:{2}", AmPm(t.Hour()), Hour12(t.Hour()), engine::Format("{0:D2}", t.Minute()));
}

std::string TimeManager::GetReceiveDateText(DateTime t) {
    return engine::Format("{0}월 {1}일 {2}", t.Month(), t.Day(), GetDayOfWeekString(t.DayOfWeek()));
}

std::string TimeManager::GetDayOfWeekString(DayOfWeek type) {
    static const char* const kNames[] = {"일요일", "월요일", "화요일", "수요일", "목요일", "금요일", "토요일"};
    const int i = static_cast<int>(type);
    // An enum class can hold any int, so the range is checked before indexing; other values give
    // an empty text.
    return i >= 0 && i < 7 ? kNames[i] : "";
}

std::string TimeManager::GetTimeText(float time) {
    const int64_t whole = TruncToInt64(time);
    const int64_t d = whole / 86400;
    const int64_t h = whole % 86400 / 3600;
    const int64_t m = whole % 3600 / 60;
    const int64_t s = whole % 60;
    // Shows at most two units and leaves out a zero second one, except below an hour: 86700
    // seconds gives 1 day without its 5 minutes, but 60 gives 1 minute 0 seconds.
    if (d > 0 && h > 0) return engine::Format("{0}일 {1}시간", d, h);
    if (d > 0) return engine::Format("{0}일", d);
    if (h > 0 && m > 0) return engine::Format("{0}시간 {1}분", h, m);
    if (h > 0) return engine::Format("{0}시간", h);
    if (m > 0) return engine::Format("{0}분 {1}초", m, s);
    if (s > 0) return engine::Format("{0}초", s);
    // Less than one second, or a negative time, gives an empty text, unlike GetRemainTimeText,
    // which still prints a count of seconds.
    return {};
}
