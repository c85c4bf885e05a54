// UserManager experience, level-ups and battle clears.
#include "data/tables/ActorTables.h"
#include "data/tables/StageTables.h"
#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "player/notices/PlayerNotices.h"
#include "player/UserManager.h"
#include "player/quest/QuestUtil.h"
#include "player/record/RecordUtil.h"

// Turns experience and clears into levels, notices and rewards on the player record. Experience is
// a running total that is never reduced on a level-up: with max_exp 100 and 300 in rows 1 and 2,
// going from 90 to 310 at level 1 reaches level 3 if row 3 exists. AddPlayerExp finds the levels
// first, lets LevelUpPlayer take them one by one, then grants the points and stores the total.
// Stage and tower clears publish their reward list first and pass each reward to AddReward
// afterwards. Gains of zero or less are ignored.
void UserManager::AddPlayerExp(int32_t value) {
    if (value <= 0) return;
    const int64_t oldExp = PlayerData->exp;
    const int64_t newExp = oldExp + value;
    const int32_t prevLevel = PlayerData->level;
    const auto* levels = TableManager::Instance().PlayerLevelTableData();
    // Every row is looked up before anything changes: the levels reached, and where the last level table row
    // ends the levelling stops, the experience still stored.
    std::vector<Reward> gained;
    int32_t level = prevLevel;
    for (const auto* row = levels->TryFindData(level); row && newExp >= row->max_exp; row = levels->TryFindData(level)) {
        if (!levels->TryFindData(level + 1)) break;
        gained.emplace_back(REWARD_TYPE::STAT_POINT, 0, row->stat_point);
        ++level;
    }
    for (size_t i = 0; i < gained.size(); ++i) LevelUpPlayer();
    if (!gained.empty()) {
        LevelUpNotice notice;
        notice.PrevLevel = prevLevel;
        notice.CurrentLevel = PlayerData->level;
        const int32_t now = PlayerData->level;
        // Limits move only when a multiple of 5 is crossed, and integer division counts the
        // crossings. From level 4 to 11 that is 2 - 0 = 2 extra hours and quick battles, and both
        // limits become 2 * 5 + 20 = 30. From 6 to 9 nothing changes.
        if (now / 5 != prevLevel / 5) {
            notice.AddIdleHours = now / 5 - prevLevel / 5;
            notice.LimitEquipmentLevel = now / 5 * 5 + 20;
            notice.LimitSkillLevel = now / 5 * 5 + 20;
            notice.AddQuickBattleCount = now / 5 - prevLevel / 5;
        }
        for (const Reward& r : gained) {
            AddReward(REWARD_EVENT_TYPE::LEVEL_UP, r);
            notice.StatPoint += r.Amount;
        }
        LastLevelUpNotice = notice;
        PlayerNotices::Get().QueueLevelUpReward(notice);
        PlayerNotices::Get().UpdateLevel();
    }
    PlayerData->exp = newExp;
    PlayerNotices::Get().UpdateExp();
}

// Takes exactly one level, so a gain of several levels still records each one and reports each to
// the quests.
void UserManager::LevelUpPlayer() {
    PlayerData->level += 1;
    RecordUtil::SetRewardLevelUpRecord(PlayerData->level);
    QuestUtil::UpdateQuestProgress(QUEST_TYPE::PLAYER_LEVEL, PlayerData->level, 0);
}

void UserManager::AddStageClear(int32_t stageId, int32_t clearTimeStamp, DateTime clearDate) {
    const auto& row = TableManager::Instance().StageTableData()->FindData(stageId);
    auto clear = std::make_unique<NetStageClearData>();
    clear->attr_idx = stageId;
    clear->time_stamp = clearTimeStamp;
    clear->clear_date = clearDate;
    clear->pid = PlayerData->pid;
    StageClearDatas.push_back(std::move(clear));
    // A copy, because the job rewards are appended to it and the table row must stay as it is.
    std::vector<Reward> rewards = row.reward_list;
    if (const auto* job = TableManager::Instance().StageJobRewardTableData()->TryFindData(stageId, static_cast<JOB_TYPE>(PlayerData->job)))
        rewards.insert(rewards.end(), job->reward_list.begin(), job->reward_list.end());
    LastClearRewards = rewards;
    PlayerNotices::Get().QueueClearReward(rewards);
    for (const Reward& r : rewards) AddReward(REWARD_EVENT_TYPE::STAGE_CLEAR, r);
}

void UserManager::AddInfiniteTowerClear(int32_t floorId, int32_t clearTimeStamp, DateTime clearDate) {
    (void)clearTimeStamp;
    (void)clearDate;
    std::vector<Reward> rewards = TableManager::Instance().InfiniteTowerTableData()->FindData(floorId).reward_list;
    LastClearRewards = rewards;
    PlayerNotices::Get().QueueClearReward(rewards);
    for (const Reward& r : rewards) AddReward(REWARD_EVENT_TYPE::TOWER_CLEAR, r);
    // Counts up by one whatever floorId was passed, so it has to be called once for each floor
    // cleared.
    PlayerData->infinite_tower_step += 1;
}
