// TimeSpan: a signed duration in ticks of 100 ns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// A duration; components (Days, Hours, ...) truncate toward zero, totals are fractional.
class TimeSpan {
public:
    // The unit constants build on one another as 64-bit values, so products with int components
    // are computed in 64 bits.
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    // Explicit, so a bare number cannot silently become a duration: TimeSpan(5) is 5 ticks, or 500
    // ns.
    constexpr explicit TimeSpan(int64_t ticks) : _ticks(ticks) {}
    // Components are summed without range checks, so (0, 90, 0) is the same span as (1, 30, 0),
    // and negative parts subtract.
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : _ticks(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}
    // With four arguments the first is days; with three it is hours.
    constexpr TimeSpan(int days, int hours, int minutes, int seconds)
        : _ticks(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}

    /// Conversions from fractional units round to the nearest millisecond; out-of-range values saturate.
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);
    static constexpr TimeSpan Zero() { return TimeSpan(0); }

    constexpr int64_t Ticks() const { return _ticks; }
    constexpr int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
    // Division and remainder both keep the sign of the ticks, so -1.5 hours reads as Hours -1 and
    // Minutes -30. For 25.5 hours, Days is 1, Hours is 1 and Minutes is 30, while TotalHours is
    // 25.5.
    constexpr int Hours() const { return static_cast<int>(_ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(_ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(_ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(_ticks / TicksPerMillisecond % 1000); }
    // The totals go through double, which is exact only up to 2^53 ticks, about 28.5 years; longer
    // spans may lose the last ticks.
    constexpr double TotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(_ticks) / TicksPerMillisecond; }

    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(_ticks + o._ticks); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(_ticks - o._ticks); }
    constexpr TimeSpan operator-() const { return TimeSpan(-_ticks); }
    constexpr TimeSpan Duration() const { return TimeSpan(_ticks < 0 ? -_ticks : _ticks); }
    // Compares the signed ticks, so -2 hours is less than 1 hour; compare Duration() values when
    // only the length matters.
    constexpr auto operator<=>(const TimeSpan&) const = default;

    /// "[-][d.]hh:mm:ss[.fffffff]", or a time-span format such as "hh\:mm\:ss".
    std::string ToString(std::string_view format = {}) const;

private:
    int64_t _ticks = 0;
};

/// Lets TimeSpan values go into engine::Format ("{0:hh\\:mm\\:ss}").
std::string FormatValue(const TimeSpan& span, std::string_view format);
