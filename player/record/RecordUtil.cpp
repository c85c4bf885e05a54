// RecordUtil: the common record steps and one routine per produced kind.
#include "player/record/RecordUtil.h"

#include <algorithm>
#include <limits>

#include "core/time/TimeManager.h"
#include "data/enums/StatType.h"
#include "engine/base/Log.h"
#include "player/store/PlayerStore.h"
#include "player/record/GameRecorder.h"
#include "player/record/RecordEvent.h"
#include "player/record/RecordFactory.h"
#include "player/record/RecordKinds.h"

namespace {
// What an argument becomes in its record field: numbers as their 32 bits, flags 0 or 1, slots as their number,
// record data as it is.
uint32_t Word(int32_t v) { return static_cast<uint32_t>(v); }
// Passes on values that are already converted, such as the result of ClampTimeStamp. Without this
// exact match, a uint32_t could convert equally well to int32_t or to bool, and the call would not
// compile.
uint32_t Word(uint32_t v) { return v; }
uint32_t Word(bool v) { return v ? 1u : 0u; }
uint32_t Word(EQUIP_SLOT_TYPE v) { return static_cast<uint32_t>(v); }
// Returned by reference, so the assignment in Record makes the only copy of the record data.
const EquipmentRecordData& Word(const EquipmentRecordData& v) { return v; }
const BagRecordData& Word(const BagRecordData& v) { return v; }

// Goes through Find, whose result can be tested for null, before other code here relies on
// PlayerStore::Current(). A store whose PlayerData is still null counts as not loaded.
bool HasPlayerRecord() {
    const PlayerStore* store = PlayerStore::Find();
    return store && store->PlayerData != nullptr;
}

// The common steps: number, event, kind object, header, bytes, then the save count stored before the upload.
// The bytes come first: a record that cannot be written (too large for the writer) must not use up a number,
// or every later record would leave a gap the server refuses.
template <class T, class Fill> void MakeRecord(Fill&& fill) {
    // Must come before GetRecordIndex and the Pid read, since both go through
    // PlayerStore::Current(). The caller gets no result from this early return, so routines that
    // report success test HasPlayerRecord again.
    if (!HasPlayerRecord()) {
        engine::Log::Error("Action record not made: no player record is loaded");
        return;
    }
    // Reads the next number without reserving it. With a save count of 41, n is 42; if writing the
    // bytes throws, the count is still 41 and the next record gets 42 again.
    const int64_t n = RecordUtil::GetRecordIndex();
    RecordEvent* recordEvent = GameRecorder::CreateRecordEvent();
    T* record = RecordFactory::CreateRecord<T>(T::Kind);
    fill(*record);
    const int64_t pid = PlayerStore::Current().Pid;
    // Ties the filled record to its header. The record must be filled before RecordToBytes runs,
    // because later changes to its fields would not reach the bytes.
    recordEvent->SetRecordEvent(RecordEvent::LOGIC_VERSION, RecordEvent::DATA_VERSION, pid, n, record);
    std::vector<uint8_t> bytes;
    try {
        bytes = GameRecorder::RecordToBytes(*recordEvent);
    } catch (...) {
        // Gives the event back on the failure path, then lets the caller see the exception. The
        // save count and the upload are both skipped, so the player's numbering is as it was
        // before the call.
        GameRecorder::DestroyRecordEvent(recordEvent);
        throw;
    }
    // The bytes are a separate buffer by now, so the event is not needed for the upload.
    GameRecorder::DestroyRecordEvent(recordEvent);
    // Reached only once the bytes exist. Storing n before SendRecord means that a record made
    // after this point, even while this one is still being uploaded, gets n + 1 and not the same
    // number.
    RecordUtil::SaveRecordIndex(n);
    GameRecorder::SendRecord(pid, n, std::move(bytes));
}

/// A record of kind T whose fields, in the order named, take the arguments in order.
template <class T, auto... Fields, class... Args> void Record(const Args&... args) {
    // Checks the count only, not the meaning. Two swapped int32_t arguments still compile and land
    // in each other's fields, so compare both lists when editing a row below.
    static_assert(sizeof...(Fields) == sizeof...(Args), "one argument per field");
    // Pairs fields and arguments by position, left to right: fields SkillIdx and count with
    // arguments 7 and 2 give SkillIdx = 7, then count = 2. With no fields the fold expands to
    // nothing, which is how records without a body are made. Capturing by reference is fine
    // because MakeRecord runs the lambda before it returns.
    MakeRecord<T>([&](T& r) { ((r.*Fields = Word(args)), ...); });
}

// Clamps before the conversion to unsigned: -5 becomes 0 and 120 stays 120. Converted directly, -1
// would turn into 4294967295.
uint32_t ClampTimeStamp(int32_t clearTimeStamp) { return Word(std::max(clearTimeStamp, 0)); }

bool ClockSynced(const char* record) {
    if (RecordUtil::IsGameClockSynced()) return true;
    engine::Log::Error(std::string(record) + " record not made: the game clock is not synced with the server");
    return false;
}
} // namespace

// Two calls with no SaveRecordIndex between them return the same number.
int64_t RecordUtil::GetRecordIndex() {
    return PlayerStore::Current().LastRecordCount() + 1;
}

// Stores the value as given, without comparing it with the present count, so callers must pass the
// number they got from GetRecordIndex.
void RecordUtil::SaveRecordIndex(int64_t recordIndex) {
    PlayerStore::Current().SetLastRecordCount(recordIndex);
}

// The null test comes first so that Instance() is not called when there is no manager. A
// ServerTime equal to a default DateTime means that no server time has been set yet.
bool RecordUtil::IsGameClockSynced() {
    return !TimeManager::IsNull() && TimeManager::Instance().ServerTime != DateTime();
}

std::optional<uint32_t> RecordUtil::GetRecordTimeStamp() {
    if (!IsGameClockSynced() || !HasPlayerRecord()) return std::nullopt;
    const TimeSpan since = TimeManager::Instance().UTCNow() - PlayerStore::Current().PlayerData->reg_date;
    // Integer division drops the fraction: 1.9 seconds after registration counts as 1.
    const int64_t seconds = since.Ticks() / TimeSpan::TicksPerSecond;
    // A game clock 3 seconds behind the registration date gives 0, not a wrapped unsigned value.
    // Clamping in 64 bits before the cast also keeps very long spans from being cut off.
    return static_cast<uint32_t>(std::clamp<int64_t>(seconds, 0, std::numeric_limits<int32_t>::max()));
}

// One row per record: the kind made, then its fields and what fills them, in wire order.
using R = RecordUtil;

void R::SetAcquireSkillRecord(int32_t skillIdx) { Record<AcquireSkillRecord, &AcquireSkillRecord::SkillIdx>(skillIdx); }

void R::SetBlessEquipmentRecord(const EquipmentRecordData& target, int32_t itemId, bool isEquiped) {
    using T = BlessEquipmentRecord;
    Record<T, &T::TargetEquipment, &T::ItemIdx, &T::Equipped>(target, itemId, isEquiped);
}

// The parameters are not in field order: the call (12, 300, 2) writes StageIdx 12, Difficulty 2
// and TimeStamp 300. The time stamp is the caller's value; GetRecordTimeStamp is not called here.
bool R::SetClearStageRecord(int32_t stageIndex, int32_t clearTimeStamp, int32_t difficulty) {
    if (!ClockSynced("Stage clear")) return false;
    using T = ClearStageRecord;
    Record<T, &T::StageIdx, &T::Difficulty, &T::TimeStamp>(stageIndex, difficulty, ClampTimeStamp(clearTimeStamp));
    // Record returns nothing, so the condition it checked is tested again: true means the record
    // was made and handed to SendRecord, false that no player record was loaded.
    return HasPlayerRecord();
}

void R::SetEnhanceEquipmentRecord(const EquipmentRecordData& targetEquipment,
                                  const EquipmentRecordData& sourceEquipment, bool isEquipped) {
    using T = EnhanceEquipmentRecord;
    Record<T, &T::TargetEquipment, &T::SourceEquipment, &T::Equipped>(targetEquipment, sourceEquipment, isEquipped);
}

void R::SetEnhanceSkillRecord(int32_t skillIdx, int32_t count) {
    using T = EnhanceSkillRecord;
    Record<T, &T::SkillIdx, &T::count>(skillIdx, count);
}

void R::SetEnhanceStatRecord(std::span<const int32_t> addedStat) {
    // The array is in MAIN_STAT_TYPE order (STR, DEX, INT, CON, AGI, WIS); the wire wants STR, CON, DEX, AGI, INT, WIS.
    auto at = [&](MAIN_STAT_TYPE type) {
        // The enum value is used directly as the array index, so a change to the order of
        // MAIN_STAT_TYPE also changes which element each stat reads.
        const size_t i = static_cast<size_t>(type);
        return i < addedStat.size() ? addedStat[i] : 0;
    };
    using T = EnhanceStatRecord;
    using M = MAIN_STAT_TYPE;
    // Example: an input of {5, 0, 3} gives STR 5, DEX 0 and INT 3, while the absent CON, AGI and
    // WIS read as 0. The fields are then filled as 5, 0, 0, 0, 3, 0.
    Record<T, &T::StrAdd, &T::ConAdd, &T::DexAdd, &T::AgiAdd, &T::IntAdd, &T::WisAdd>(
        at(M::STR), at(M::CON), at(M::DEX), at(M::AGI), at(M::INT), at(M::WIS));
}

void R::SetRewardBattlePass(int32_t battleId, int32_t rewardStep, bool isPayment) {
    using T = RewardBattlePassRecord;
    Record<T, &T::BattlePassIdx, &T::Step, &T::IsPayReward>(battleId, rewardStep, isPayment);
}

void R::SetRewardDailyQuestRecord(int32_t dayCount, int32_t rewardIndex) {
    using T = RewardDailyQuestRecord;
    Record<T, &T::DayCount, &T::RewardIndex>(dayCount, rewardIndex);
}

// The record has no fields to fill; its kind and the event header are all that this routine
// supplies.
void R::SetRewardLevelUpRecord(int32_t /*level*/) { Record<RewardLevelupRecord>(); }

void R::SetRewardMainQuestRecord(int32_t questId, int32_t sequence) {
    using T = RewardMainQuestRecord;
    Record<T, &T::QuestIdx, &T::Sequence>(questId, sequence);
}

void R::SetRewardWeeklyQuestRecord(int32_t weekCount, int32_t rewardIndex) {
    using T = RewardWeeklyQuestRecord;
    Record<T, &T::WeekCount, &T::RewardIndex>(weekCount, rewardIndex);
}

// Despite its name, weeklyStep fills QuestSlotIndex of the daily record, the same field that
// SetCompleteDailyQuestRecord fills from its step.
void R::SetUpdateDailyQuestRecord(int32_t dayCount, int32_t weeklyStep, int32_t progress) {
    using T = UpdateDailyQuestRecord;
    Record<T, &T::DayCount, &T::QuestSlotIndex, &T::ProgressCount>(dayCount, weeklyStep, progress);
}

void R::SetUpdateMainQuestRecord(int32_t questId, int32_t sequence, int32_t progress) {
    using T = UpdateMainQuestRecord;
    Record<T, &T::QuestIdx, &T::Sequence, &T::ProgressCount>(questId, sequence, progress);
}

void R::SetUpdateWeeklyQuestRecord(int32_t weekCount, int32_t weeklyStep, int32_t progress) {
    using T = UpdateWeeklyQuestRecord;
    Record<T, &T::WeekCount, &T::QuestSlotIndex, &T::ProgressCount>(weekCount, weeklyStep, progress);
}

void R::SetEnhanceMasteryRecord(int32_t equipmentIdx, int32_t count) {
    using T = EnhanceMasteryRecord;
    Record<T, &T::EquipmentIdx, &T::count>(equipmentIdx, count);
}

void R::SetCostumeMixRecord(const EquipmentRecordData& sourceEquipment1, const EquipmentRecordData& sourceEquipment2) {
    using T = MixCostumeRecord;
    Record<T, &T::SourceEquipment1, &T::SourceEquipment2>(sourceEquipment1, sourceEquipment2);
}

void R::SetUseResourceBox(int32_t boxIndex) { Record<UseResourceBoxRecord, &UseResourceBoxRecord::ItemIdx>(boxIndex); }

void R::SetUpgradeEquipmentRecord(const EquipmentRecordData& targetEquipment, bool isEquipped) {
    using T = UpgradeEquipmentRecord;
    Record<T, &T::TargetEquipment, &T::Equipped>(targetEquipment, isEquipped);
}

void R::SetSkillSlotRecord(int32_t skillIdx, int32_t slotIndex) {
    using T = SetSkillRecord;
    Record<T, &T::SkillIdx, &T::SlotIdx>(skillIdx, slotIndex);
}

void R::SetAcquireMonsterCard(int32_t itemIdx) {
    Record<AcquireMonsterCardRecord, &AcquireMonsterCardRecord::ItemIdx>(itemIdx);
}

void R::SetEquipEquipmentRecord(const EquipmentRecordData& recordData, EQUIP_SLOT_TYPE slotType) {
    using T = EquipEquipmentRecord;
    Record<T, &T::TargetEquipment, &T::SlotIdx>(recordData, slotType);
}

// Names the slot alone, unlike SetEquipEquipmentRecord, which also sends the equipment data.
void R::SetUnequipEquipmentRecord(EQUIP_SLOT_TYPE slotType) {
    Record<UnequipEquipmentRecord, &UnequipEquipmentRecord::SlotIdx>(slotType);
}

void R::SetLockBagRecord(const BagRecordData& target, bool isLock, bool isEquipped) {
    using T = LockBagRecord;
    Record<T, &T::TargetBag, &T::Lock, &T::Equipped>(target, isLock, isEquipped);
}

// Works like SetClearStageRecord: an unsynced clock or a missing player record gives false, and
// the clamped time stamp is the caller's.
bool R::SetClearInfiniteTowerRecord(int32_t index, int32_t clearTimeStamp) {
    if (!ClockSynced("Tower clear")) return false;
    using T = ClearInfiniteTower;
    Record<T, &T::step, &T::TimeStamp>(index, ClampTimeStamp(clearTimeStamp));
    return HasPlayerRecord();
}

void R::SetUseSelectiveBoxRecord(int32_t selectBoxIndex, int32_t selectedIndex) {
    using T = UseSelectiveBoxRecord;
    Record<T, &T::ItemIdx, &T::SelectedIndex>(selectBoxIndex, selectedIndex);
}

void R::SetHideCostumeFlags(const std::array<bool, 10>& h) {
    using T = HideCostumeRecord;
    // Matched purely by position, so h[2] must be the head flag and h[7] the face flag. All ten
    // are bools, and the compiler cannot notice a changed order in SetHideCostume.
    Record<T, &T::hideLookMainHand, &T::hideLookSubHand, &T::hideLookHead, &T::hideLookChest, &T::hideLookCape,
           &T::hideLookHair, &T::hideLookBody, &T::hideLookFace, &T::hideFaceUp, &T::hideFaceDown>(
        h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7], h[8], h[9]);
}

void R::SetResetStatRecord() { Record<ResetStatRecord>(); }

void R::SetEnhanceMonsterCard(int32_t itemIdx, int32_t count) {
    using T = EnhanceMonsterCardRecord;
    Record<T, &T::ItemIdx, &T::count>(itemIdx, count);
}

void R::SetCompleteDailyQuestRecord(int32_t dayCount, int32_t step) {
    using T = CompleteDailyQuestRecord;
    Record<T, &T::DayCount, &T::QuestSlotIndex>(dayCount, step);
}

void R::SetCompleteWeeklyQuestRecord(int32_t weekCount, int32_t step) {
    using T = CompleteWeeklyQuestRecord;
    Record<T, &T::WeekCount, &T::QuestSlotIndex>(weekCount, step);
}

void R::SetRewardTutorialRecord(int32_t tutorialIdx) {
    Record<RewardTutorialRecord, &RewardTutorialRecord::TutorialIdx>(tutorialIdx);
}

void R::SetDeleteSkillRecord(int32_t slotIndex) { Record<DeleteSkillRecord, &DeleteSkillRecord::SlotIdx>(slotIndex); }

void R::SetRewardEquipmentMastery(int32_t tableID, int32_t rewardStep) {
    using T = RewardEquipmentMasteryRecord;
    Record<T, &T::MasteryIdx, &T::RewardStep>(tableID, rewardStep);
}

void R::SetRewradSkillMastery(int32_t skillIdx, int32_t rewardStep) {
    using T = RewardSkillMasteryRecord;
    Record<T, &T::SkillIdx, &T::RewardStep>(skillIdx, rewardStep);
}
