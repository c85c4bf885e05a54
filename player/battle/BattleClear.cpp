// BattleClear: the records, the store, the quest progress and the contents a clear moves on.
#include "player/battle/BattleClear.h"

#include <cmath>

#include "data/enums/QuestType.h"
#include "player/UserManager.h"
#include "player/contents/ContentsManager.h"
#include "player/quest/QuestUtil.h"
#include "player/record/RecordUtil.h"

// Carries a won stage or tower floor into the clear records and the player's store. Each clear
// computes its stamp once and gives it to both, so the two agree; a stage clear then also advances
// the quest and the contents. The caller supplies the time, and nothing here reads the clock.
int32_t BattleClear::ClearTimeStamp(const DateTime& now) {
    const double seconds = (now - UserManager::Instance().PlayerOrEmpty().reg_date).TotalSeconds();
    // 90.7 seconds become 90, and a time half a second before registration gives 0.
    return static_cast<int32_t>(std::trunc(seconds));
}

void BattleClear::ClearStage(int32_t stageIndex, const DateTime& now) {
    const int32_t stamp = ClearTimeStamp(now);
    UserManager& store = UserManager::Instance();
    RecordUtil::SetClearStageRecord(stageIndex, stamp, 0);
    store.AddStageClear(stageIndex, stamp, now);
    QuestUtil::AddQuestProgress(QUEST_TYPE::STAGE_CLEAR, 1, stageIndex);
    ContentsManager::Instance().SetClearStage(stageIndex);
    // The first clear starts the idle reward clock.
    if (stageIndex == 1) store.SetIdleRewardTime(now);
}

void BattleClear::ClearInfiniteTower(int32_t floor, const DateTime& now) {
    const int32_t stamp = ClearTimeStamp(now);
    UserManager& store = UserManager::Instance();
    RecordUtil::SetClearInfiniteTowerRecord(floor, stamp);
    store.AddInfiniteTowerClear(floor, stamp, now);
}
