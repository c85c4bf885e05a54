// UiUtil's experience ratio of the player's level.
#include <algorithm>

#include "data/tables/ActorTables.h"
#include "data/tables/TableManager.h"
#include "player/UserManager.h"
#include "ui/util/UiUtil.h"

float UiUtil::ExpRate(int32_t level, int64_t exp, int64_t levelEnd, int64_t previousLevelEnd) {
    // Cumulative experience grows past 2^31, so everything stays 64-bit; an empty span (two equal rows, a
    // level-1 row of 0) gives 0 instead of an infinity on the slider.
    const int64_t start = level < 2 ? 0 : previousLevelEnd;
    const int64_t span = levelEnd - start;
    if (span <= 0) return 0.0f;
    const double rate = static_cast<double>(exp - start) / static_cast<double>(span);
    return static_cast<float>(std::clamp(rate, 0.0, 1.0));
}

float UiUtil::GetPlayerExpRate() {
    const NetPlayerData* record = UserManager::Instance().PlayerData.get();
    if (!record) return 0.0f;
    const NetPlayerData& player = *record;
    const auto& levels = *TableManager::Instance().PlayerLevelTableData();
    const int32_t level = player.level;
    const int64_t end = levels.FindData(level).max_exp;
    const int64_t previous = level < 2 ? 0 : levels.FindData(level - 1).max_exp;
    return ExpRate(level, player.exp, end, previous);
}
