// UserUtil: calendar counts on the game clock from the record's registration date.
#include "player/store/UserUtil.h"

#include "core/time/TimeManager.h"
#include "core/util/DateUtil.h"
#include "player/store/PlayerStore.h"

// Counts calendar days and weeks from registration to today on the game clock, and hands out the
// live store's player record.
int32_t UserUtil::GetDayCount() { return DaysSince(GetRegistDate()); }
int32_t UserUtil::GetWeekCount() { return WeeksSince(GetRegistDate()); }
int32_t UserUtil::DaysSince(DateTime regist) {
    // Date() drops the time of day, so 23:50 to 00:10 the next day already counts as one day.
    const DateTime today = TimeManager::Instance().UTCNow().Date();
    return DateUtil::GetDaysDiff(today, regist.Date());
}
int32_t UserUtil::WeeksSince(DateTime regist) {
    const DateTime today = TimeManager::Instance().UTCNow().Date();
    return DateUtil::GetWeeksDiff(today, regist.Date());
}
DateTime UserUtil::GetRegistDate() { return PlayerStore::Current().PlayerOrEmpty().reg_date; }
// The store keeps ownership of the record.
NetPlayerData* UserUtil::GetPlayerData() { return PlayerStore::Current().PlayerData.get(); }
