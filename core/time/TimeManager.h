// TimeManager: the game clock (server time advanced by monotonic seconds), named alarms, stamps and Korean time texts.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/singleton/MonoSingleton.h"
#include "core/time/DateTime.h"
#include "core/time/TimeAlarm.h"
#include "engine/routine/Routine.h"

/// Every expiry, countdown and reset of the game is measured against UTCNow, never the device calendar.
class TimeManager : public MonoSingleton<TimeManager> {
public:
    enum class DateTimeType : int { None = 0, ArenaSeasonEnd = 1 };

    /// A time of day.
    struct TimeSet {
        int Hour = 0;
        int Minute = 0;
        int Second = 0;
        /// Whole seconds from the nation time of now to this time of day on the UTC date of now, or of the next
        /// UTC date when this time of day is not later than the UTC time of day now.
        int64_t GetRemainSeconds() const;
    };

    /// The server's time at the last sync (zero date before the first).
    DateTime ServerTime;
    /// Seconds since start-up at the last sync.
    float ServerRealTime = 0;

    // Clock.
    DateTime UTCNow() const;
    /// The coming UTC midnight.
    DateTime NextDay() const;
    TimeSpan RemainTimeOfDay() const { return NextDay() - UTCNow(); }
    bool IsPassTime(DateTime time) const { return UTCNow() > time; }
    bool IsValidTime(DateTime start, DateTime end) const;
    /// `start` plus the days to the next `day` (0 when already on it) plus 7 x weekCount; the time of day stays.
    static DateTime GetNextWeekday(DateTime start, DayOfWeek day, int weekCount);
    /// The text as a date-time converted to UTC; the zero date when it does not parse.
    static DateTime TryParseStringToDateTimeUTC(std::string_view time);
    /// Seconds to add to UTC for the nation of the environment's language (0 without settings).
    static int GetNationTime();
    static int GetNationTimeByUTC(int day, int hour, int min, int sec);
    /// The device's local time now in ticks.
    static int64_t GetDateTimeTicks();
    static float GetDeltaTime();
    static float GetTime();
    float TimeScale() const { return _timeScale; }
    /// Stores the scale and sets the engine's; 0 becomes 0.5.
    void SetTimeScaleProperty(float scale);
    static void SetTimeScale(float scale);

    // Real-time stamps.
    void AddTime(std::string_view key);
    /// Seconds since the stamp of `key`; 0 when never stamped.
    float GetIntervalTime(std::string_view key) const;

    // End dates by type.
    void AddDateTime(DateTimeType type, DateTime time);
    /// The stored date-time, or the largest date-time.
    DateTime GetDateTime(DateTimeType type) const;
    DateTime ArenaSeasonEndTime() const { return _arenaSeasonEndTime; }
    void SetArenaSeasonEndTime(DateTime time);

    // Alarms.
    /// The alarm registered under `timerName` as T (a new T is registered when the name is free);
    /// nullptr when the name holds another kind.
    template <class T> T* GetTimer(std::string_view timerName);
    /// Queues the first name of `timer` for removal after the current tick.
    void RemoveTimer(const TimeAlarm* timer);
    void RemoveTimer(std::string_view timerName);
    bool HasTimer(std::string_view timerName) const { return _timeAlarms.count(std::string(timerName)) != 0; }
    /// Restarts the once-a-second alarm loop (its first tick runs at once).
    void StartTimer();

    // Texts.
    static std::string GetRemainTimeText(double time, std::string_view remain);
    static std::string GetRemainTimeText(float time, std::string_view remain);
    static std::string GetReceiveDateTimeText(DateTime receiveTime);
    static std::string GetReceiveTimeText(DateTime receiveTime);
    static std::string GetReceiveDateText(DateTime receiveTime);
    static std::string GetDayOfWeekString(DayOfWeek type);
    static std::string GetTimeText(float time);

private:
    engine::Routine AlarmLoop();
    void Tick();
    static std::string DateTimeTypeName(DateTimeType type);

    std::map<std::string, std::unique_ptr<TimeAlarm>, std::less<>> _timeAlarms;
    struct PassedAlarm {
        std::string name;
        uint64_t armCount = 0;
    };
    /// Alarms to unregister after the tick; one set again meanwhile (a larger arm count) stays.
    std::deque<PassedAlarm> _passedTimeAlrams;
    std::unordered_map<std::string, float> _times;
    std::map<std::string, DateTime, std::less<>> _endDateTimes;
    DateTime _arenaSeasonEndTime;
    float _timeScale = 1;
};

template <class T> T* TimeManager::GetTimer(std::string_view timerName) {
    static_assert(std::is_base_of_v<TimeAlarm, T>);
    auto it = _timeAlarms.find(timerName);
    if (it == _timeAlarms.end()) it = _timeAlarms.emplace(std::string(timerName), std::make_unique<T>()).first;
    return dynamic_cast<T*>(it->second.get());
}
