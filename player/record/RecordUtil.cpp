// RecordUtil: the common record steps and one routine per produced kind.
#include "player/record/RecordUtil.h"

#include <algorithm>
#include <limits>

#include "core/time/TimeManager.h"
#include "data/enums/StatType.h"
#include "engine/base/Log.h"
#include "player/UserManager.h"
#include "player/record/GameRecorder.h"
#include "player/record/RecordEvent.h"
#include "player/record/RecordFactory.h"
#include "player/record/RecordKinds.h"

namespace {
uint32_t U(int32_t v) { return static_cast<uint32_t>(v); }
uint32_t Flag(bool v) { return v ? 1u : 0u; }

bool HasPlayerRecord() {
    return !UserManager::IsNull() && UserManager::Instance().PlayerData != nullptr;
}

// The common steps: number, event, kind object, header, save count stored before the upload.
template <class T, class Fill> void MakeRecord(Fill&& fill) {
    if (!HasPlayerRecord()) {
        engine::Log::Error("Action record not made: no player record is loaded");
        return;
    }
    const int64_t n = RecordUtil::GetRecordIndex();
    RecordEvent* recordEvent = GameRecorder::CreateRecordEvent();
    T* record = RecordFactory::CreateRecord<T>(T::Kind);
    fill(*record);
    recordEvent->SetRecordEvent(RecordEvent::LOGIC_VERSION, RecordEvent::DATA_VERSION, UserManager::Instance().Pid, n,
                                record);
    RecordUtil::SaveRecordIndex(n);
    GameRecorder::SendRecord(recordEvent);
}

uint32_t ClampTimeStamp(int32_t clearTimeStamp) { return U(std::max(clearTimeStamp, 0)); }
} // namespace

int64_t RecordUtil::GetRecordIndex() {
    return UserManager::Instance().LastRecordCount() + 1;
}

void RecordUtil::SaveRecordIndex(int64_t recordIndex) {
    UserManager::Instance().SetLastRecordCount(recordIndex);
}

bool RecordUtil::IsGameClockSynced() {
    return !TimeManager::IsNull() && TimeManager::Instance().ServerTime != DateTime();
}

std::optional<uint32_t> RecordUtil::GetRecordTimeStamp() {
    if (!IsGameClockSynced() || !HasPlayerRecord()) return std::nullopt;
    const TimeSpan since = TimeManager::Instance().UTCNow() - UserManager::Instance().PlayerData->reg_date;
    const int64_t seconds = since.Ticks() / TimeSpan::TicksPerSecond;
    return static_cast<uint32_t>(std::clamp<int64_t>(seconds, 0, std::numeric_limits<int32_t>::max()));
}

void RecordUtil::SetAcquireSkillRecord(int32_t skillIdx) {
    MakeRecord<AcquireSkillRecord>([&](AcquireSkillRecord& r) { r.SkillIdx = U(skillIdx); });
}

void RecordUtil::SetBlessEquipmentRecord(const EquipmentRecordData& target, int32_t itemId, bool isEquiped) {
    MakeRecord<BlessEquipmentRecord>([&](BlessEquipmentRecord& r) {
        r.TargetEquipment = target;
        r.ItemIdx = U(itemId);
        r.Equipped = Flag(isEquiped);
    });
}

bool RecordUtil::SetClearStageRecord(int32_t stageIndex, int32_t clearTimeStamp, int32_t difficulty) {
    if (!IsGameClockSynced()) {
        engine::Log::Error("Stage clear record not made: the game clock is not synced with the server");
        return false;
    }
    MakeRecord<ClearStageRecord>([&](ClearStageRecord& r) {
        r.StageIdx = U(stageIndex);
        r.Difficulty = U(difficulty);
        r.TimeStamp = ClampTimeStamp(clearTimeStamp);
    });
    return HasPlayerRecord();
}

void RecordUtil::SetEnhanceEquipmentRecord(const EquipmentRecordData& targetEquipment,
                                           const EquipmentRecordData& sourceEquipment, bool isEquipped) {
    MakeRecord<EnhanceEquipmentRecord>([&](EnhanceEquipmentRecord& r) {
        r.TargetEquipment = targetEquipment;
        r.SourceEquipment = sourceEquipment;
        r.Equipped = Flag(isEquipped);
    });
}

void RecordUtil::SetEnhanceSkillRecord(int32_t skillIdx, int32_t count) {
    MakeRecord<EnhanceSkillRecord>([&](EnhanceSkillRecord& r) {
        r.SkillIdx = U(skillIdx);
        r.count = U(count);
    });
}

void RecordUtil::SetEnhanceStatRecord(std::span<const int32_t> addedStat) {
    // The array is in MAIN_STAT_TYPE order (STR, DEX, INT, CON, AGI, WIS); the wire wants STR, CON, DEX, AGI, INT, WIS.
    auto at = [&](MAIN_STAT_TYPE type) {
        const size_t i = static_cast<size_t>(type);
        return i < addedStat.size() ? U(addedStat[i]) : 0u;
    };
    MakeRecord<EnhanceStatRecord>([&](EnhanceStatRecord& r) {
        r.StrAdd = at(MAIN_STAT_TYPE::STR);
        r.ConAdd = at(MAIN_STAT_TYPE::CON);
        r.DexAdd = at(MAIN_STAT_TYPE::DEX);
        r.AgiAdd = at(MAIN_STAT_TYPE::AGI);
        r.IntAdd = at(MAIN_STAT_TYPE::INT);
        r.WisAdd = at(MAIN_STAT_TYPE::WIS);
    });
}

void RecordUtil::SetRewardBattlePass(int32_t battleId, int32_t rewardStep, bool isPayment) {
    MakeRecord<RewardBattlePassRecord>([&](RewardBattlePassRecord& r) {
        r.BattlePassIdx = U(battleId);
        r.Step = U(rewardStep);
        r.IsPayReward = Flag(isPayment);
    });
}

void RecordUtil::SetRewardDailyQuestRecord(int32_t dayCount, int32_t rewardIndex) {
    MakeRecord<RewardDailyQuestRecord>([&](RewardDailyQuestRecord& r) {
        r.DayCount = U(dayCount);
        r.RewardIndex = U(rewardIndex);
    });
}

void RecordUtil::SetRewardLevelUpRecord(int32_t /*level*/) {
    MakeRecord<RewardLevelupRecord>([](RewardLevelupRecord&) {});
}

void RecordUtil::SetRewardMainQuestRecord(int32_t questId, int32_t sequence) {
    MakeRecord<RewardMainQuestRecord>([&](RewardMainQuestRecord& r) {
        r.QuestIdx = U(questId);
        r.Sequence = U(sequence);
    });
}

void RecordUtil::SetRewardWeeklyQuestRecord(int32_t weekCount, int32_t rewardIndex) {
    MakeRecord<RewardWeeklyQuestRecord>([&](RewardWeeklyQuestRecord& r) {
        r.WeekCount = U(weekCount);
        r.RewardIndex = U(rewardIndex);
    });
}

void RecordUtil::SetUpdateDailyQuestRecord(int32_t dayCount, int32_t weeklyStep, int32_t progress) {
    MakeRecord<UpdateDailyQuestRecord>([&](UpdateDailyQuestRecord& r) {
        r.DayCount = U(dayCount);
        r.QuestSlotIndex = U(weeklyStep);
        r.ProgressCount = U(progress);
    });
}

void RecordUtil::SetUpdateMainQuestRecord(int32_t questId, int32_t sequence, int32_t progress) {
    MakeRecord<UpdateMainQuestRecord>([&](UpdateMainQuestRecord& r) {
        r.QuestIdx = U(questId);
        r.Sequence = U(sequence);
        r.ProgressCount = U(progress);
    });
}

void RecordUtil::SetUpdateWeeklyQuestRecord(int32_t weekCount, int32_t weeklyStep, int32_t progress) {
    MakeRecord<UpdateWeeklyQuestRecord>([&](UpdateWeeklyQuestRecord& r) {
        r.WeekCount = U(weekCount);
        r.QuestSlotIndex = U(weeklyStep);
        r.ProgressCount = U(progress);
    });
}

void RecordUtil::SetEnhanceMasteryRecord(int32_t equipmentIdx, int32_t count) {
    MakeRecord<EnhanceMasteryRecord>([&](EnhanceMasteryRecord& r) {
        r.EquipmentIdx = U(equipmentIdx);
        r.count = U(count);
    });
}

void RecordUtil::SetCostumeMixRecord(const EquipmentRecordData& sourceEquipment1,
                                     const EquipmentRecordData& sourceEquipment2) {
    MakeRecord<MixCostumeRecord>([&](MixCostumeRecord& r) {
        r.SourceEquipment1 = sourceEquipment1;
        r.SourceEquipment2 = sourceEquipment2;
    });
}

void RecordUtil::SetUseResourceBox(int32_t boxIndex) {
    MakeRecord<UseResourceBoxRecord>([&](UseResourceBoxRecord& r) { r.ItemIdx = U(boxIndex); });
}

void RecordUtil::SetUpgradeEquipmentRecord(const EquipmentRecordData& targetEquipment, bool isEquipped) {
    MakeRecord<UpgradeEquipmentRecord>([&](UpgradeEquipmentRecord& r) {
        r.TargetEquipment = targetEquipment;
        r.Equipped = Flag(isEquipped);
    });
}

void RecordUtil::SetSkillSlotRecord(int32_t skillIdx, int32_t slotIndex) {
    MakeRecord<SetSkillRecord>([&](SetSkillRecord& r) {
        r.SkillIdx = U(skillIdx);
        r.SlotIdx = U(slotIndex);
    });
}

void RecordUtil::SetAcquireMonsterCard(int32_t itemIdx) {
    MakeRecord<AcquireMonsterCardRecord>([&](AcquireMonsterCardRecord& r) { r.ItemIdx = U(itemIdx); });
}

void RecordUtil::SetEquipEquipmentRecord(const EquipmentRecordData& recordData, EQUIP_SLOT_TYPE slotType) {
    MakeRecord<EquipEquipmentRecord>([&](EquipEquipmentRecord& r) {
        r.TargetEquipment = recordData;
        r.SlotIdx = U(static_cast<int32_t>(slotType));
    });
}

void RecordUtil::SetUnequipEquipmentRecord(EQUIP_SLOT_TYPE slotType) {
    MakeRecord<UnequipEquipmentRecord>(
        [&](UnequipEquipmentRecord& r) { r.SlotIdx = U(static_cast<int32_t>(slotType)); });
}

void RecordUtil::SetLockBagRecord(const BagRecordData& target, bool isLock, bool isEquipped) {
    MakeRecord<LockBagRecord>([&](LockBagRecord& r) {
        r.TargetBag = target;
        r.Lock = Flag(isLock);
        r.Equipped = Flag(isEquipped);
    });
}

bool RecordUtil::SetClearInfiniteTowerRecord(int32_t index, int32_t clearTimeStamp) {
    if (!IsGameClockSynced()) {
        engine::Log::Error("Tower clear record not made: the game clock is not synced with the server");
        return false;
    }
    MakeRecord<ClearInfiniteTower>([&](ClearInfiniteTower& r) {
        r.step = U(index);
        r.TimeStamp = ClampTimeStamp(clearTimeStamp);
    });
    return HasPlayerRecord();
}

void RecordUtil::SetUseSelectiveBoxRecord(int32_t selectBoxIndex, int32_t selectedIndex) {
    MakeRecord<UseSelectiveBoxRecord>([&](UseSelectiveBoxRecord& r) {
        r.ItemIdx = U(selectBoxIndex);
        r.SelectedIndex = U(selectedIndex);
    });
}

void RecordUtil::SetHideCostumeFlags(const std::array<bool, 10>& h) {
    MakeRecord<HideCostumeRecord>([&](HideCostumeRecord& r) {
        r.hideLookMainHand = Flag(h[0]);
        r.hideLookSubHand = Flag(h[1]);
        r.hideLookHead = Flag(h[2]);
        r.hideLookChest = Flag(h[3]);
        r.hideLookCape = Flag(h[4]);
        r.hideLookHair = Flag(h[5]);
        r.hideLookBody = Flag(h[6]);
        r.hideLookFace = Flag(h[7]);
        r.hideFaceUp = Flag(h[8]);
        r.hideFaceDown = Flag(h[9]);
    });
}

void RecordUtil::SetResetStatRecord() {
    MakeRecord<ResetStatRecord>([](ResetStatRecord&) {});
}

void RecordUtil::SetEnhanceMonsterCard(int32_t itemIdx, int32_t count) {
    MakeRecord<EnhanceMonsterCardRecord>([&](EnhanceMonsterCardRecord& r) {
        r.ItemIdx = U(itemIdx);
        r.count = U(count);
    });
}

void RecordUtil::SetCompleteDailyQuestRecord(int32_t dayCount, int32_t step) {
    MakeRecord<CompleteDailyQuestRecord>([&](CompleteDailyQuestRecord& r) {
        r.DayCount = U(dayCount);
        r.QuestSlotIndex = U(step);
    });
}

void RecordUtil::SetCompleteWeeklyQuestRecord(int32_t weekCount, int32_t step) {
    MakeRecord<CompleteWeeklyQuestRecord>([&](CompleteWeeklyQuestRecord& r) {
        r.WeekCount = U(weekCount);
        r.QuestSlotIndex = U(step);
    });
}

void RecordUtil::SetRewardTutorialRecord(int32_t tutorialIdx) {
    MakeRecord<RewardTutorialRecord>([&](RewardTutorialRecord& r) { r.TutorialIdx = U(tutorialIdx); });
}

void RecordUtil::SetDeleteSkillRecord(int32_t slotIndex) {
    MakeRecord<DeleteSkillRecord>([&](DeleteSkillRecord& r) { r.SlotIdx = U(slotIndex); });
}

void RecordUtil::SetRewardEquipmentMastery(int32_t tableID, int32_t rewardStep) {
    MakeRecord<RewardEquipmentMasteryRecord>([&](RewardEquipmentMasteryRecord& r) {
        r.MasteryIdx = U(tableID);
        r.RewardStep = U(rewardStep);
    });
}

void RecordUtil::SetRewradSkillMastery(int32_t skillIdx, int32_t rewardStep) {
    MakeRecord<RewardSkillMasteryRecord>([&](RewardSkillMasteryRecord& r) {
        r.SkillIdx = U(skillIdx);
        r.RewardStep = U(rewardStep);
    });
}
