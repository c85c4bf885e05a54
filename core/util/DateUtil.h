// DateUtil: differences of two date-times in whole units, day numbers and same-day tests.
#pragma once

#include <cstdint>

#include "core/time/DateTime.h"

/// The difference is `date` minus `target`; the Diff routines give |floor(total units)|, saturated to int32.
class DateUtil {
public:
    static int32_t GetSecondsDiff(DateTime target, DateTime date);
    static int32_t GetMinutesDiff(DateTime target, DateTime date);
    static int32_t GetHoursDiff(DateTime target, DateTime date);
    static int32_t GetDaysDiff(DateTime target, DateTime date);
    /// The day number of a date: whole seconds of its ticks / 86400, floored.
    static int64_t GetDays(DateTime date);
    /// floor(|GetDays(date) - GetDays(target)| / 7).
    static int32_t GetWeeksDiff(DateTime target, DateTime date);
    /// Same day, month and year.
    static bool IsToday(DateTime target, DateTime date);
};
