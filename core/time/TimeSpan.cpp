// TimeSpan: unit conversions and texts.
#include "core/time/TimeSpan.h"

#include <cmath>
#include <limits>

#include "engine/text/NumberFormat.h"

namespace {
// Turns fractional durations into ticks and formats spans as text. The five From factories differ
// only in the tick size they pass to FromUnits, which rounds to whole milliseconds before scaling
// to ticks: 0.6 ms becomes 1 ms, so 10,000 ticks. NaN gives a zero span. FormatValue goes through
// ToString, so both give the same text.
TimeSpan FromUnits(double value, int64_t ticksPerUnit) {
    const double millis = std::round(value * (static_cast<double>(ticksPerUnit) / TimeSpan::TicksPerMillisecond));
    const double ticks = millis * TimeSpan::TicksPerMillisecond;
    if (std::isnan(ticks)) return TimeSpan(0);
    // Casting a double beyond the int64 range is undefined, so the cutoff sits slightly below the
    // real limit of about 9.22e18.
    if (ticks >= 9.2e18) return TimeSpan(std::numeric_limits<int64_t>::max());
    if (ticks <= -9.2e18) return TimeSpan(std::numeric_limits<int64_t>::min());
    return TimeSpan(static_cast<int64_t>(ticks));
}
} // namespace

TimeSpan TimeSpan::FromDays(double days) { return FromUnits(days, TicksPerDay); }
TimeSpan TimeSpan::FromHours(double hours) { return FromUnits(hours, TicksPerHour); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return FromUnits(minutes, TicksPerMinute); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return FromUnits(seconds, TicksPerSecond); }
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) { return FromUnits(milliseconds, TicksPerMillisecond); }

std::string TimeSpan::ToString(std::string_view format) const {
    std::string out;
    engine::FormatTimeSpanTicks(_ticks, format, out);
    return out;
}

std::string FormatValue(const TimeSpan& span, std::string_view format) { return span.ToString(format); }
