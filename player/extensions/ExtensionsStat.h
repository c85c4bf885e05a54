// Extensions stat, reward and bag-entry routines: stat contributions of equipment, costumes, skills and masteries,
// the stat and reward lists of tables, bag-entry comparison and copies, and stat and reward merging.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "data/enums/EquipType.h"
#include "data/enums/ItemGradeType.h"
#include "data/enums/JobType.h"
#include "data/enums/MasteryLevel.h"
#include "data/enums/MonsterCardSetLevel.h"
#include "data/values/PlayerParam.h"
#include "data/values/Reward.h"
#include "data/values/Stat.h"
#include "data/values/StatParam.h"

class ActorStats;
struct NetBagData;
struct NetData;
struct NetSkillData;
struct NetMasteryData;
struct EffectTable_EffectData;
struct EquipmentRecordData;
class InventorySlotData;
namespace engine {
struct AtlasSprite;
}

/// A bless option slot of an equipment entry: option_idx_0..3 are steps 1..4.
enum class BLESS_OPION_STEP : int32_t {
    NONE = 0,
    BLESS_OPION_1 = 1,
    BLESS_OPION_2 = 2,
    BLESS_OPION_3 = 3,
    BLESS_OPION_4 = 4,
    MAX = 5,
};


namespace Extensions {

// Stat contributions; each is keyed by the entry object, and adding first removes what that entry added before.
/// The entry's equipment stats at `masteryLevel` and its bless stats; nothing added unless the live store wears the
/// entry.
void AddEquipmentStat(ActorStats& stats, const NetBagData& equipmentData, int32_t masteryLevel);
/// The same, worn or not as `isEquiped` says.
void AddEquipmentStat(ActorStats& stats, const NetBagData& equipmentData, int32_t masteryLevel, bool isEquiped);
/// The costume row's stats, worn or not. Throws TableKeyNotFound for an unknown costume.
void AddCostumeStat(ActorStats& stats, const NetBagData& costumeData);
/// The skill's passive stat effects at its level and its mastery stats for the live store's job.
void AddSkillStats(ActorStats& stats, const NetSkillData& skillData);
/// The same for `job`.
void AddSkillStats(ActorStats& stats, const NetSkillData& skillData, JOB_TYPE job);
/// The equipment mastery's stats at its level.
void AddMasteryStats(ActorStats& stats, const NetMasteryData& masteryData);
/// Removes every modifier of the entry.
void RemoveEntryStats(ActorStats& stats, const void* entry);
/// The effect's parameters summed at `level`; stat-typed ones scaled by the stats when given.
int32_t StatsToParamValue(const EffectTable_EffectData& effectData, const ActorStats* stats, int32_t level);

// Stat and reward lookups.
/// The stat list of the entry: the row's own at level 0, else the enhance row's. Throws on a missing row.
std::vector<StatParam> FindEquipmentStats(const NetBagData& equipmentData);
/// The bless option stats of the slots the grade allows; absent when the equipment row is missing.
std::optional<std::vector<Stat>> ToBlessStats(const NetBagData& bagData);
/// The unlocked mastery stats of an equipment (25, 50, 100).
std::vector<Stat> FindEquipmentMasteryStats(int32_t masteryLevel, int32_t equipmentId);
/// The unlocked mastery stats of a skill for the player's job (none without a player record).
std::vector<Stat> FindSkillMasteryStats(int32_t masteryLevel, int32_t skillId);
/// The same for `job`.
std::vector<Stat> FindSkillMasteryStats(int32_t masteryLevel, int32_t skillId, JOB_TYPE job);
/// The set bonus of a monster card group at a level; absent without a row or for other levels.
std::optional<std::vector<Stat>> FindMonsterCardLevelStats(MONSTERCARD_SET_LEVEL type, int32_t groupId);
/// The stat an equipment's mastery step unlocks; absent for other steps. Throws TableKeyNotFound for an unknown
/// equipment.
std::optional<Stat> GetEquipmentMasteryStat(MASTERY_LEVEL type, int32_t skillIdx);
/// The stat a skill's mastery step unlocks for `job` (the current player's); absent for other steps. Throws
/// TableKeyNotFound when the job has no such skill.
std::optional<Stat> GetSkillMasteryStat(MASTERY_LEVEL type, JOB_TYPE job, int32_t skillIdx);
/// The rewards of an equipment's mastery step; absent for other steps. Throws for an unknown equipment.
std::optional<std::vector<Reward>> GetEquipmentMasteryRewards(MASTERY_LEVEL type, int32_t equipmentId);
/// The rewards of a skill's mastery step for `job`; absent for other steps. Throws when the job has no such skill.
std::optional<std::vector<Reward>> GetSkillMasteryRewards(MASTERY_LEVEL type, JOB_TYPE job, int32_t skillIdx);
/// The bless option candidates of a slot of (bless item, equip type); absent without that row or for other steps.
std::optional<std::vector<int32_t>> GetOptionList(BLESS_OPION_STEP step, int32_t itemId, EQUIP_TYPE equipType);
/// The weights of those candidates; absent for other steps. Throws TableKeyNotFound without the row.
std::optional<std::vector<int32_t>> GetOptionRatio(BLESS_OPION_STEP step, int32_t itemId, EQUIP_TYPE equipType);
/// The base stats of a recorded equipment's row, merged by SortStats; empty without a row. The level is not used.
std::vector<Stat> ToStatsList(const EquipmentRecordData& data);

// Bless steps.
/// NORMAL 1, UNCOMMON 2, RARE and above 3, any other value 0.
int32_t ToBlessOptionCount(ITEM_GRADE_TYPE type);
/// The option id of a step; 0 for other steps.
int32_t GetBlessOption(const NetBagData& bagData, BLESS_OPION_STEP step);
/// The highest step whose option id is set.
BLESS_OPION_STEP ToBLESS_OPION_STEP(const NetBagData& data);
BLESS_OPION_STEP ToNextBlessStep(BLESS_OPION_STEP step);

// Bag entries and rewards (comparing and copying entries: player/store/BagEntry.h).
/// The reward an entry stands for; empty for other bag types.
Reward ToReward(const NetBagData& bagData);
/// The reward an inventory slot stands for (amount 1) once its row is found (TableKeyNotFound when it is not);
/// empty for other slot kinds.
Reward ToReward(const InventorySlotData& slot);
/// The icon of an inventory slot's row (TableKeyNotFound when there is none); other slot kinds ask for atlas MAX
/// with an empty name, which gives no sprite.
std::optional<engine::AtlasSprite> ToSprite(const InventorySlotData& slot);
bool IsVaildTableData(const NetBagData* bagData);
bool IsVailedReward(const Reward& reward);
/// The rewards a reply's inserted or updated objects represent, position for position.
std::vector<Reward> ToRewardArrayList(const std::vector<std::unique_ptr<NetData>>& objectsList);
/// Skill entries of another player's snapshot; absent for an absent or empty list.
std::optional<std::vector<NetSkillData>> ToSkillDatas(const std::vector<PlayerParam>* playerParams);
/// Equipment and costume entries of another player's snapshot (slot, table id); absent for an empty list.
std::optional<std::vector<NetBagData>> ToBagDatas(const std::vector<PlayerParam>* equipDatas);

// Merging.
/// One entry per stat type in first-seen order; an amount of 0 counts as 1.
std::vector<Stat> SortStats(const std::vector<Stat>& stats);
/// One entry per (type, index) in first-seen order; an amount of 0 counts as 1.
std::vector<Reward> SortRewards(const std::vector<Reward>& rewards);

} // namespace Extensions
