// DateTime: an instant or calendar time in ticks of 100 ns since 0001-01-01T00:00:00, with its kind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/time/TimeSpan.h"

enum class DateTimeKind : int { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek : int { Sunday = 0, Monday = 1, Tuesday = 2, Wednesday = 3, Thursday = 4, Friday = 5, Saturday = 6 };

/// Gregorian calendar from year 1 to 9999. Comparison and differences look at ticks only, not at the kind.
/// Arithmetic past either end saturates at MinValue / MaxValue.
class DateTime {
public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
    /// Ticks from 0001-01-01 to 1970-01-01.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    constexpr explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : _ticks(ticks < 0 ? 0 : ticks > MaxTicks ? MaxTicks : ticks), _kind(kind) {}
    /// Out-of-range fields give MinValue (check with IsValidDate first for outside input).
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind);

    static constexpr DateTime MinValue() { return DateTime(0); }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }
    static bool IsValidDate(int year, int month, int day);
    static int DaysInMonth(int year, int month);
    static bool IsLeapYear(int year);

    /// The device's time now, through DeviceClock.
    static DateTime UtcNow();
    static DateTime Now();
    static DateTime FromUnixMilliseconds(int64_t millis, DateTimeKind kind = DateTimeKind::Utc);

    /// ISO-like texts: "2024-03-01", "2024-03-01T13:05:00", "2024-03-01 13:05:00.123", "2024/03/01 13:05";
    /// a zone designator ("Z", "+09:00", "+0900", "-05") converts the instant to device-local time (kind Local);
    /// without one the kind is Unspecified. Anything else (or trailing text) is no value.
    static std::optional<DateTime> TryParse(std::string_view text);

    constexpr int64_t Ticks() const { return _ticks; }
    constexpr DateTimeKind Kind() const { return _kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    int Hour() const { return static_cast<int>(_ticks / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(_ticks / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(_ticks / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(_ticks / TimeSpan::TicksPerMillisecond % 1000); }
    ::DayOfWeek DayOfWeek() const { return static_cast<::DayOfWeek>((_ticks / TimeSpan::TicksPerDay + 1) % 7); }
    /// Midnight of the same day, same kind.
    DateTime Date() const { return DateTime(_ticks - _ticks % TimeSpan::TicksPerDay, _kind); }
    TimeSpan TimeOfDay() const { return TimeSpan(_ticks % TimeSpan::TicksPerDay); }
    /// Milliseconds since 1970-01-01 of this value read as UTC.
    int64_t ToUnixMilliseconds() const { return (_ticks - UnixEpochTicks) / TimeSpan::TicksPerMillisecond; }

    DateTime AddTicks(int64_t ticks) const;
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    /// Fractional amounts are rounded to the nearest millisecond.
    DateTime AddDays(double days) const { return Add(TimeSpan::FromDays(days)); }
    DateTime AddHours(double hours) const { return Add(TimeSpan::FromHours(hours)); }
    DateTime AddMinutes(double minutes) const { return Add(TimeSpan::FromMinutes(minutes)); }
    DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
    DateTime AddMilliseconds(double ms) const { return Add(TimeSpan::FromMilliseconds(ms)); }
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const { return AddMonths(years * 12); }

    /// Utc stays; Local and Unspecified are shifted by the device's offset (as a local time).
    DateTime ToUniversalTime() const;
    /// Local stays; Utc and Unspecified are shifted by the device's offset (as a UTC time).
    DateTime ToLocalTime() const;
    DateTime WithKind(DateTimeKind kind) const { return DateTime(_ticks, kind); }

    TimeSpan operator-(const DateTime& o) const { return TimeSpan(_ticks - o._ticks); }
    DateTime operator+(TimeSpan s) const { return Add(s); }
    DateTime operator-(TimeSpan s) const { return AddTicks(-s.Ticks()); }
    bool operator==(const DateTime& o) const { return _ticks == o._ticks; }
    auto operator<=>(const DateTime& o) const { return _ticks <=> o._ticks; }

    /// Custom date formats: yyyy yy MM M dd d HH H hh h mm m ss s f..fffffff tt ddd dddd MMM MMMM K, quotes and '\';
    /// standard "o", "s", "u"; empty gives "MM/dd/yyyy HH:mm:ss".
    std::string ToString(std::string_view format = {}) const;

private:
    int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

/// Lets DateTime values go into engine::Format ("{0:yyyy-MM-dd}").
std::string FormatValue(const DateTime& time, std::string_view format);
