// PlayerSnapshot: the played character's record and its progress lists (clears, skills, masteries, quests,
// benefits, cards, passes, looks, collections, assembles, history), with their setters, lookups and values.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/time/DateTime.h"
#include "records/NetBagData.h"
#include "records/NetInfoRecords.h"
#include "records/NetPlayerData.h"
#include "records/NetProgressData.h"
#include "player/store/PlayerTypes.h"

class PlayerLoadout;
class PlayerStatSheet;

/// A part of the player store. The lists are present (possibly empty) once a snapshot has been applied; the
/// record is null until the first snapshot or cache load and after a clear. Main thread only.
class PlayerSnapshot {
public:
    /// The loadout's skill slots and the sheet's skill and mastery stats follow the lists they point into.
    PlayerSnapshot(PlayerLoadout& loadout, PlayerStatSheet& sheet);

    std::unique_ptr<NetPlayerData> PlayerData;
    RecordList<NetStageClearData> StageClearDatas;
    RecordList<NetSkillData> SkillDatas;
    RecordList<NetMasteryData> MasteryDatas;
    RecordList<NetQuestData> QuestDatas;
    RecordList<NetBenefitData> BenefitDatas;
    RecordList<NetMonsterCardData> MonsterCardDatas;
    RecordList<NetBattlePassData> BattlePassDatas;
    RecordList<NetPortraitData> PortraitDatas;
    RecordList<NetBorderData> BorderDatas;
    RecordList<NetCollectionData> CollectionDatas;
    RecordList<NetItemAssembleData> ItemAssembleDatas;
    RecordList<NetPlayHistoryData> PlayHistoryDatas;
    std::unique_ptr<NetDailyQuestData> DailyQuestData;
    std::unique_ptr<NetWeeklyQuestData> WeeklyQuestData;

    /// The player record, or an empty one while no player is loaded (before the first snapshot, after a clear).
    const NetPlayerData& PlayerOrEmpty() const;
    /// The player record to change, or null (logged: `what` is ignored) while no player is loaded.
    NetPlayerData* PlayerToChange(std::string_view what);

    // ---- Values of the record ----
    /// level / 5 x 60 + 180 minutes.
    int32_t IdleRewardMaxMinutes() const;
    /// min(100, level / 5 x 5 + 20).
    int32_t LimitSkillLevel() const;
    /// The equipment mastery cap, same formula as LimitSkillLevel.
    int32_t LimitEquipmentLevel() const;
    /// min(level / 5 + 1, 10).
    int32_t LimitQuickBattleCount() const;
    bool IsAdSkip() const;
    int32_t GetLastClearStageIndex() const;
    int32_t GetCurrentActiveStageIndex() const;
    int32_t GetCurrentInfiniteTowerIndex() const;
    bool IsJoinGuild() const;

    /// Writes the record's idle reward time and schedules the idle reward's local notification from it.
    void SetIdleRewardTime(DateTime utcTime);
    void UpdatePlayerProperties(const std::vector<NetIntStringPairInfo>& list);
    /// A value that does not parse as the field's integer is logged and skipped.
    void UpdatePlayerProperty(PLAYER_PROPERTY_TYPE propertyType, std::string_view data);

    // ---- Setters of a snapshot ----
    void SetPlayerData(const NetPlayerData& value);
    /// Sorted by time_stamp ascending.
    void SetStageClearData(std::vector<NetStageClearData> value);
    /// Empties the skill slots and drops the stats of the skills replaced.
    void SetSkillData(std::vector<NetSkillData> value);
    /// Drops the stats of the masteries replaced.
    void SetMasteryData(std::vector<NetMasteryData> value);
    void SetMonsterCardData(std::vector<NetMonsterCardData> value);
    void SetQuestData(std::vector<NetQuestData> value);
    void SetDailyQuestData(const NetDailyQuestData& value);
    void SetWeeklyQuestData(const NetWeeklyQuestData& value);
    void SetBenefitData(std::vector<NetBenefitData> value);
    void SetBattlePassData(std::vector<NetBattlePassData> value);
    void SetCollectionData(std::vector<NetCollectionData> value);
    void SetBorderData(std::vector<NetBorderData> value);
    void SetPortraitData(std::vector<NetPortraitData> value);
    void SetItemAssembleData(std::vector<NetItemAssembleData> value);
    void SetPlayHistoryData(std::vector<NetPlayHistoryData> value);

    // ---- Repeat quest records ----
    /// A new day's record: the day count of today, every step and the reward count zero.
    void ResetDailyQuest();
    void ResetWeeklyQueset();
    void SetDailyQuestData(DAILY_QUEST_STEP_TYPE step, int32_t progress, bool isComplete);
    void SetWeeklyQuestData(WEEKLY_QUEST_STEP_TYPE step, int32_t progress, bool isComplete);

    // ---- Lookups ----
    NetCollectionData* FindCollectionData(int32_t attrId) const;
    NetMonsterCardData* FindMonsterCardData(int32_t attrId) const;
    NetQuestData* FindNetQuestData(int32_t gruopId, int32_t sequence) const;
    NetSkillData* FindSkillData(int64_t skillAttrId) const;
    int32_t FindMasteryLevel(int32_t idx) const;
    NetBattlePassData* FindBattlePass(int32_t tableId) const;
    bool FindBattlePassStepPaid(int32_t tableId) const;
    int32_t FindBattlePassPoint(int32_t tableId) const;

    // ---- Entries made by the client ----
    NetSkillData CreateSkillData(int32_t id, int32_t level) const;
    void AddSkill(int32_t id);
    void AddMastery(int32_t attrIdx);
    void AddBenefit(int32_t idx, int32_t minute);
    void AddQuestData(int32_t groupId, int32_t sequence);
    void AddBattlePassData(int32_t passId);

    /// Drops the record and every list (a store with no player).
    void ClearSnapshot();

private:
    PlayerLoadout& _loadout;
    PlayerStatSheet& _sheet;
};
