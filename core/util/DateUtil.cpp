// DateUtil: floors before absolute values, so -1.5 hours count as 2.
#include "core/util/DateUtil.h"

#include <cmath>
#include <limits>

namespace {
// Measures the distance between two date-times in whole units. The second to day routines pass a
// signed total to AbsFloor, so argument order matters: 90 minutes gives 1 hour when date is later,
// 2 when it is earlier.
int32_t AbsFloor(double units) {
    const double v = std::fabs(std::floor(units));
    // The negated test also catches NaN, which would make the cast undefined.
    if (!(v < static_cast<double>(std::numeric_limits<int32_t>::max()))) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}
} // namespace

int32_t DateUtil::GetSecondsDiff(DateTime target, DateTime date) { return AbsFloor((date - target).TotalSeconds()); }
int32_t DateUtil::GetMinutesDiff(DateTime target, DateTime date) { return AbsFloor((date - target).TotalMinutes()); }
int32_t DateUtil::GetHoursDiff(DateTime target, DateTime date) { return AbsFloor((date - target).TotalHours()); }
int32_t DateUtil::GetDaysDiff(DateTime target, DateTime date) { return AbsFloor((date - target).TotalDays()); }

int64_t DateUtil::GetDays(DateTime date) { return date.Ticks() / TimeSpan::TicksPerSecond / 86400; }

int32_t DateUtil::GetWeeksDiff(DateTime target, DateTime date) {
    // Counts midnights crossed, not elapsed time: Monday 23:00 to the next Monday 01:00 is 7 day
    // numbers, so one week.
    int64_t days = GetDays(date) - GetDays(target);
    if (days < 0) days = -days;
    return static_cast<int32_t>(days / 7);
}

bool DateUtil::IsToday(DateTime target, DateTime date) {
    return target.Day() == date.Day() && target.Month() == date.Month() && target.Year() == date.Year();
}
