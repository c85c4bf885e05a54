// UserUtil: the player's day and week counts since registration, and the live store's player record.
#pragma once

#include <cstdint>

#include "core/time/DateTime.h"

struct NetPlayerData;

/// Static; reads the live player store. Main thread only.
class UserUtil {
public:
    UserUtil() = delete;
    /// Whole UTC calendar days from the registration date to today (game clock).
    static int32_t GetDayCount();
    /// Whole weeks between the same two dates.
    static int32_t GetWeekCount();
    static DateTime GetRegistDate();
    static NetPlayerData* GetPlayerData();
    /// Whole UTC calendar days from `regist` to today (game clock).
    static int32_t DaysSince(DateTime regist);
    /// Whole weeks between the same two dates.
    static int32_t WeeksSince(DateTime regist);
};
