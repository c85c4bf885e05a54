// QuestUtil: the static routines through which screens, reply handlers and the store report quest events,
// claim completions and rewards, flush progress and read quest and pass texts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/enums/QuestType.h"
#include "data/tables/TableEnums.h"
#include "data/tables/UiNotificationType.h"
#include "records/NetProgressData.h"
#include "player/store/PlayerTypes.h"
#include "player/quest/RepeatType.h"

/// Main thread only.
class QuestUtil {
public:
    QuestUtil() = delete;

    /// `progress` events of one kind, to every daily and weekly quest counting it that is not completed.
    static void UpdateRepeatQuest(REPEAT_QUEST_TYPE repeatQuestType, int progress);
    /// The player marks repeat quest `step` complete (`count`: the day count, or the week count). A quest that
    /// is already completed or has not reached its clear count is refused (logged): no record, no points.
    static bool CompleteRepeatQuest(REPEAT_TYPE type, int count, int step);
    /// The player claims point reward `rewardIndx` of the day or week.
    static void RewardRepeatQuest(REPEAT_TYPE type, int count, int rewardIndx);
    /// An increment event for main quests and event pass steps.
    static void AddQuestProgress(QUEST_TYPE type, int progress, int param);
    /// An absolute-value event for main quests and event pass steps.
    static void UpdateQuestProgress(QUEST_TYPE type, int progress, int param);
    /// The player claims a main quest.
    static void RewardMainQuest(int groupIdx, int currentSequence);
    /// Writes and reports main quest progress not yet stored.
    static void SendMainQuestProgressRecord();
    /// Writes and reports repeat quest progress not yet stored.
    static void SendRepeatQuestProgressRecord(REPEAT_TYPE type);
    /// Writes one repeat quest's progress into the stored record and reports it.
    static void SendRepeatQuestProgressRecrod(REPEAT_TYPE repeatType, int step, int progress);

    static int GetNetDailyQuestProcess(DAILY_QUEST_STEP_TYPE step, const NetDailyQuestData& data);
    static int GetNetWeeklyQuestProcess(WEEKLY_QUEST_STEP_TYPE step, const NetWeeklyQuestData& data);
    static bool IsNetDailyQuestComplete(DAILY_QUEST_STEP_TYPE step, const NetDailyQuestData& data);
    static bool IsNetWeeklyQuestComplete(WEEKLY_QUEST_STEP_TYPE step, const NetWeeklyQuestData& data);
    static int GetCurrentPoint(REPEAT_TYPE type);

    /// The quick-move shortcut of a repeat quest.
    static void SetQuickMove(REPEAT_QUEST_TYPE repeatQuestType);
    /// The quest's text; empty for other values.
    static std::string GetRepeatQuestTypeText(REPEAT_QUEST_TYPE questType, int targetValue);
    /// The quest's text; nothing where a kind has none.
    static std::optional<std::string> GetQuestTypeText(QUEST_TYPE type, int targetValue, int param1, int param2);

    // Battle passes.
    static int FindProcessPassStep(int passId);
    static bool IsHasCompleteStep(int battlePassIdx);
    static bool IsAnyCompletePassStep();
    static int GetCommonBattlePassPoint(int tableId);
    static int GetEventBattlePassProgress(int tableId, int step);
    /// The reward claim: raises the rewarded steps and makes one record per raised track (free, then paid).
    static void UpdateBattlePass(int tableId, int freeRewardStep, int paidRewardStep);
    static bool IsPassExpired(int passIndex);
};
