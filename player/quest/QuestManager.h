// QuestManager: main, daily and weekly quest progress, what is written to the stored records, and the resets.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "core/singleton/MonoSingleton.h"
#include "core/time/DateTime.h"
#include "core/time/TimeAlarm.h"
#include "data/tables/TableEnums.h"
#include "data/values/Reward.h"
#include "records/NetProgressData.h"
#include "player/quest/RepeatType.h"

class TimeAlarm_CheckTimeEnd;
struct NetSkillData;
struct NetMasteryData;
struct NetStageClearData;

/// One for the run; main thread only. Progress lives here; the stored records in the player data store are
/// brought up to it by the writes and flushes, each change reported by an action record.
class QuestManager : public MonoSingleton<QuestManager>, public IObserver<bool> {
public:
    static constexpr int DEFALUT_SEQUENCE_IDX = 1;
    static constexpr int INVAILD_VALUE = -1;
    static constexpr const char* DailyTimerName = "DailyQuestTimer";
    static constexpr const char* WeeklyTimerName = "WeeklyQuestTimer";

    /// Rebuilds the progress maps from the tables and arms both reset alarms (also run on creation).
    void Initialize();

    DateTime DailyQuestUpdateDate;
    DateTime WeeklyQuestUpdateDate;

    void AddQuestReceiver(IReceivableQuest* receiver);
    void RemoveQuestReciver(IReceivableQuest* receiver);
    void NotifyRepeatRefreshQuest(REPEAT_TYPE questType);

    /// Zero progress, no completions, a fresh stored record; the open windows are told.
    void ResetDailyQuest();
    void ResetWeeklyQueset();

    /// Sets one repeat quest's progress; writes and reports it when the rules say so.
    void UpdateRepeatQuest(REPEAT_TYPE questType, int tableId, int progress);
    /// True for the kinds whose daily progress is written at every change.
    static bool IsUniqueRepeatQuest(REPEAT_QUEST_TYPE repeat);
    /// The tracked progress; 0 (logged) for a table id without entry.
    int GetRepeatQuestProgress(REPEAT_TYPE questType, int tableId) const;
    bool IsCompleteRepeatQuest(REPEAT_TYPE questType, int step, int progress) const;
    bool IsRewardedRepeatQueset(REPEAT_TYPE type, int step) const;
    /// Lists the quest as completed when its tracked progress reached its clear count and it is not yet listed;
    /// true when it was listed now.
    bool AddCompleteDailyQuest(int questId);
    bool AddCompleteWeeklyQuest(int questId);
    int GetCurrentTotalQuestPoint(REPEAT_TYPE type) const;
    /// The point reward row's rewards; empty for another kind or a missing row.
    std::vector<Reward> GetRepeatQuestReward(REPEAT_TYPE repeatType, int tableId) const;

    void AddMainQuestProgress(int groupIdx, int sequence, int progress);
    void UpdateMainQuestProgress(int groupIdx, int sequence, int progress);
    void AddQuestSequence(int groupIdx);
    bool IsCompleteQuest(int groupIdx, int sequence) const;
    /// -1 when there is no entry.
    int GetMainQuestProcess(int groupId, int sequence) const;
    /// -1 for a group without entry.
    int GetMainQuestSequence(int gropuId) const;
    /// True also for a group without entry (nothing to offer).
    bool IsMaxMainQuestSequence(int gropuId, int sequence) const;
    bool IsProcessQuest(int groupIdx, int sequence) const;
    /// The (group, sequence) pairs offered now, in the order the groups got their sequence.
    void GetMainQuestList(std::vector<std::pair<int, int>>& questList) const;

    // Loading from the stored state, in this order after every full snapshot.
    void SetWeeklyQuestData(const NetWeeklyQuestData& data);
    void SetDailyQuestData(const NetDailyQuestData& data);
    void SetQuestData(const std::vector<const NetQuestData*>& data);
    void SetPlayerHistoryData(const std::vector<const NetPlayHistoryData*>& historyData);
    void SetStageClearData(const std::vector<const NetStageClearData*>& clearDatas);
    void SetMasteryData(const std::vector<const NetMasteryData*>& masteryData);
    void SetSkillData(const std::vector<const NetSkillData*>& skillDatas);

    /// Stores the instant and arms the alarm for it.
    void SetExpireDailyTime(DateTime endTime);
    void SetExpireWeeklyTime(DateTime endTime);

    /// The next 00:00 UTC strictly after `now`.
    static DateTime NextDailyReset(DateTime now);
    /// The next Thursday 00:00 UTC strictly after `now` (a Thursday resets a week later).
    static DateTime NextWeeklyReset(DateTime now);

    /// The alarm callback: runs the resets that are due.
    void OnValueChange(bool isPassed) override;

    /// The main quest rows of one group, in table order.
    struct MainQuestGroup {
        int GroupId = 0;
        std::vector<const struct MainQuestTable_MainQuestData*> Rows;
    };
    const std::vector<MainQuestGroup>& MainQuestGroups() const { return _mainQuestGroups; }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    using GroupSeq = std::pair<int, int>;
    void ArmTimer(const char* name, DateTime endTime);
    void DropTimers();
    std::vector<int>& Completed(REPEAT_TYPE type);
    const std::vector<int>* CompletedOf(REPEAT_TYPE type) const;
    std::map<int, int>* ProgressOf(REPEAT_TYPE type);
    const std::map<int, int>* ProgressOf(REPEAT_TYPE type) const;
    int* MainProgress(int group, int sequence);
    const int* MainProgress(int group, int sequence) const;
    void SetMainProgress(int group, int sequence, int progress);
    int* GroupSequence(int group);
    const int* GroupSequence(int group) const;

    std::map<REPEAT_TYPE, std::vector<int>> _rewardedRepeatQuestTableIds;
    std::map<REPEAT_TYPE, std::map<int, int>> _repeatQuestProgress;
    /// Groups in the order they got their current sequence.
    std::vector<std::pair<int, int>> _mainQuestGroupIdMappingSequence;
    /// Progress entries in the order they were made (stored entries first, then table rows).
    std::vector<std::pair<GroupSeq, int>> _mainQuestProcess;
    std::map<GroupSeq, size_t> _mainQuestProcessIndex;
    std::map<int, int> _mainQuestMaxSequence;
    std::vector<IReceivableQuest*> _questReceivableList;
    std::vector<MainQuestGroup> _mainQuestGroups;
};
