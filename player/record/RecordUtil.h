// RecordUtil: the routines that make one numbered action record per local action and upload it at once.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "data/enums/CostumeType.h"
#include "data/enums/EquipType.h"
#include "player/record/RecordData.h"

/// Static; main thread only. Every routine numbers its record save count + 1, stores that number as the
/// player's save count, then uploads (GameRecorder::SendRecord). Without a loaded player record no record is
/// made (logged), since there is nothing to number it against.
class RecordUtil {
public:
    /// The player's save count + 1.
    static int64_t GetRecordIndex();
    /// Stores `recordIndex` as the player's save count.
    static void SaveRecordIndex(int64_t recordIndex);
    /// Whole seconds from the player's registration to the game clock's UTC now, clamped to 0 .. INT32_MAX;
    /// nothing before the game clock has been synced with the server (or without a player record).
    static std::optional<uint32_t> GetRecordTimeStamp();
    /// Whether the game clock holds a server time.
    static bool IsGameClockSynced();

    static void SetAcquireSkillRecord(int32_t skillIdx);
    static void SetBlessEquipmentRecord(const EquipmentRecordData& target, int32_t itemId, bool isEquiped);
    /// No record (false, logged) before the game clock is synced; a negative time stamp is sent as 0.
    static bool SetClearStageRecord(int32_t stageIndex, int32_t clearTimeStamp, int32_t difficulty);
    static void SetEnhanceEquipmentRecord(const EquipmentRecordData& targetEquipment,
                                          const EquipmentRecordData& sourceEquipment, bool isEquipped);
    static void SetEnhanceSkillRecord(int32_t skillIdx, int32_t count);
    /// `addedStat` is indexed by MAIN_STAT_TYPE (STR, DEX, INT, CON, AGI, WIS); missing elements count 0.
    static void SetEnhanceStatRecord(std::span<const int32_t> addedStat);
    static void SetRewardBattlePass(int32_t battleId, int32_t rewardStep, bool isPayment);
    static void SetRewardDailyQuestRecord(int32_t dayCount, int32_t rewardIndex);
    /// The level is not written.
    static void SetRewardLevelUpRecord(int32_t level);
    static void SetRewardMainQuestRecord(int32_t questId, int32_t sequence);
    static void SetRewardWeeklyQuestRecord(int32_t weekCount, int32_t rewardIndex);
    static void SetUpdateDailyQuestRecord(int32_t dayCount, int32_t weeklyStep, int32_t progress);
    static void SetUpdateMainQuestRecord(int32_t questId, int32_t sequence, int32_t progress);
    static void SetUpdateWeeklyQuestRecord(int32_t weekCount, int32_t weeklyStep, int32_t progress);
    static void SetEnhanceMasteryRecord(int32_t equipmentIdx, int32_t count);
    static void SetCostumeMixRecord(const EquipmentRecordData& sourceEquipment1,
                                    const EquipmentRecordData& sourceEquipment2);
    static void SetUseResourceBox(int32_t boxIndex);
    static void SetUpgradeEquipmentRecord(const EquipmentRecordData& targetEquipment, bool isEquipped);
    static void SetSkillSlotRecord(int32_t skillIdx, int32_t slotIndex);
    static void SetAcquireMonsterCard(int32_t itemIdx);
    static void SetEquipEquipmentRecord(const EquipmentRecordData& recordData, EQUIP_SLOT_TYPE slotType);
    static void SetUnequipEquipmentRecord(EQUIP_SLOT_TYPE slotType);
    static void SetLockBagRecord(const BagRecordData& target, bool isLock, bool isEquipped);
    /// No record (false, logged) before the game clock is synced; a negative time stamp is sent as 0.
    static bool SetClearInfiniteTowerRecord(int32_t index, int32_t clearTimeStamp);
    static void SetUseSelectiveBoxRecord(int32_t selectBoxIndex, int32_t selectedIndex);
    /// From any costume layer handler with `IsHide(COSTUME_EQUIP_TYPE)`: HEAD, CHEST, CAPE, HAIR, BODY, MAKEUP
    /// (as the face flag), FACE_UP, FACE_DOWN; the two hand flags are always 0.
    template <class Handler> static void SetHideCostume(const Handler& handler) {
        using S = COSTUME_EQUIP_TYPE;
        SetHideCostumeFlags({false, false, handler.IsHide(S::HEAD), handler.IsHide(S::CHEST), handler.IsHide(S::CAPE),
                             handler.IsHide(S::HAIR), handler.IsHide(S::BODY), handler.IsHide(S::MAKEUP),
                             handler.IsHide(S::FACE_UP), handler.IsHide(S::FACE_DOWN)});
    }
    /// The ten flags in wire order (main hand, sub hand, head, chest, cape, hair, body, face, face up, face down).
    static void SetHideCostumeFlags(const std::array<bool, 10>& hidden);
    static void SetResetStatRecord();
    static void SetEnhanceMonsterCard(int32_t itemIdx, int32_t count);
    static void SetCompleteDailyQuestRecord(int32_t dayCount, int32_t step);
    static void SetCompleteWeeklyQuestRecord(int32_t weekCount, int32_t step);
    static void SetRewardTutorialRecord(int32_t tutorialIdx);
    static void SetDeleteSkillRecord(int32_t slotIndex);
    static void SetRewardEquipmentMastery(int32_t tableID, int32_t rewardStep);
    static void SetRewradSkillMastery(int32_t skillIdx, int32_t rewardStep);
};
