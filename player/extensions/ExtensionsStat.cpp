// Extensions stat, reward and bag-entry routines over the tables and the live player store.
#include "player/extensions/ExtensionsStat.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "core/atlas/AtlasManager.h"
#include "data/extensions/Extensions.h"
#include "data/stats/ActorStats.h"
#include "data/stats/StatModifier.h"
#include "data/tables/CollectionTables.h"
#include "data/tables/CostumeTables.h"
#include "data/tables/EquipmentTables.h"
#include "data/tables/ItemTables.h"
#include "data/tables/SkillTables.h"
#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "data/values/SkillScript.h"
#include "engine/assets/SpriteAtlas.h"
#include "player/inventory/InventorySlotData.h"
#include "player/record/RecordData.h"
#include "player/store/PlayerStore.h"
#include "records/NetBagData.h"
#include "records/NetProgressData.h"

namespace Extensions {

namespace {

// The steps add up: level 60 appends s25 and s50, level 100 or more appends all three, and below
// 25 out stays as it was. The stats are appended without merging, so two steps of the same type
// remain two entries.
void AddMasteryThresholds(std::vector<Stat>& out, int32_t masteryLevel, const Stat& s25, const Stat& s50, const Stat& s100) {
    if (masteryLevel < 25) return;
    out.push_back(s25);
    if (masteryLevel >= 50) out.push_back(s50);
    if (masteryLevel >= 100) out.push_back(s100);
}

void AddFlat(ActorStats& stats, STAT_TYPE type, int32_t value, const void* source) {
    // Table cells are checked here too: a stat id outside the sheet would index past its array.
    if (!ActorStats::IsValidStatType(type) || type == STAT_TYPE::NONE) return;
    // The source pointer marks who contributed the value, and the Add functions pass the entry's
    // own address here so that RemoveStats with that address can take the contribution back.
    stats.AddStat(type, value, STAT_MODE_TYPE::ADD, source);
}

// A float truncated toward zero into 32 bits, saturating at both ends (not a number gives 0).
int32_t TruncSaturated(float v) {
    // NaN is the one value that does not equal itself. It is sorted out first because both range
    // tests below are false for it and the cast would then be undefined.
    if (!(v == v)) return 0;
    // The limit is written as 2 to the power 31, which a float holds exactly; the largest int32_t
    // does not fit a float and would round up to the same number. Hence >= here.
    if (v >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    // The comparison is strict because -2147483648 itself still fits in int32_t and may go through
    // the cast.
    if (v < -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// statValue x ratio in 1/10000, truncated: the product is formed in 64 bits, then the one float step, as the battle
// formulas do (GameUtil::CalculateStatValue), so a description shows the number the battle uses.
int32_t StatShare(int32_t statValue, int32_t ratio) {
    // One operand is widened before multiplying, otherwise the product would be formed in 32 bits:
    // a stat of 1000000 at ratio 10000 gives 10000000000, far past that range. As an ordinary
    // case, 333 at ratio 2500 gives 832500, then 83.25, and returns 83.
    const int64_t product = int64_t{statValue} * ratio;
    return TruncSaturated(static_cast<float>(product) * 0.0001f);
}

/// The live store's job; NONE without a player record.
JOB_TYPE PlayerJob() {
    // Both the store and its player record may be absent, so each is tested before the job is
    // read.
    const PlayerStore* store = PlayerStore::Find();
    return store && store->PlayerData ? static_cast<JOB_TYPE>(store->PlayerData->job) : JOB_TYPE::NONE;
}

} // namespace

// The entry is matched by address, so pass the same object that was given when adding; an equal
// copy elsewhere in memory is a different source.
void RemoveEntryStats(ActorStats& stats, const void* entry) { stats.RemoveStats(entry); }

void AddEquipmentStat(ActorStats& stats, const NetBagData& equipmentData, int32_t masteryLevel) {
    // A slot of MAX means the store does not wear the entry. Without a store the entry counts as
    // not worn too, so the call then just removes what the entry had added.
    const PlayerStore* store = PlayerStore::Find();
    AddEquipmentStat(stats, equipmentData, masteryLevel,
                     store && store->FindEquipSlot(equipmentData) != EQUIP_SLOT_TYPE::MAX);
}

void AddEquipmentStat(ActorStats& stats, const NetBagData& equipmentData, int32_t masteryLevel, bool isEquiped) {
    // The lookup comes before the removal because it throws on a missing row; the sheet then keeps
    // the entry's earlier stats. It also runs for an entry that is not worn, so a missing row
    // throws in that case as well.
    const std::vector<StatParam> list = FindEquipmentStats(equipmentData);
    stats.RemoveStats(&equipmentData);
    // Leaving after the removal is what makes this call double as the unequip step.
    if (!isEquiped) return;
    // The value grows with the mastery level passed in, while the entry's own enhance level has
    // already decided which list is used. The bless stats below are flat and ignore both levels.
    for (const StatParam& p : list) AddFlat(stats, p.StatType, p.LevelToValue(masteryLevel), &equipmentData);
    if (auto bless = ToBlessStats(equipmentData))
        for (const Stat& s : *bless) AddFlat(stats, s.StatType, s.Amount, &equipmentData);
}

void AddCostumeStat(ActorStats& stats, const NetBagData& costumeData) {
    // Found before the removal, so an unknown costume throws while the sheet is still unchanged.
    const auto& row = TableManager::Instance().CostumeTableData()->FindData(costumeData.attr_idx);
    stats.RemoveStats(&costumeData);
    for (const Stat& s : row.stat_list) AddFlat(stats, s.StatType, s.Amount, &costumeData);
}

void AddSkillStats(ActorStats& stats, const NetSkillData& skillData) { AddSkillStats(stats, skillData, PlayerJob()); }

void AddSkillStats(ActorStats& stats, const NetSkillData& skillData, JOB_TYPE job) {
    // Removal comes first and unconditionally, so a skill without a row or without a passive
    // script still loses what it added before.
    stats.RemoveStats(&skillData);
    const auto* row = TableUtil::FindSkillTableData(skillData.attr_idx);
    if (row && !row->passive_effect_idx.IsEmpty()) {
        if (const SkillNode* root = row->passive_effect_idx.GetRootNode()) {
            const auto* effects = TableManager::Instance().EffectTableData();
            // Just the direct children of the root are visited; deeper nodes of the script are not
            // followed.
            for (const SkillNode& node : root->ChildNodes) {
                const auto& effect = effects->FindData(node.EffectIdx);
                // An effect counts through its first parameter alone, and only if that one is of
                // type STAT. Further parameters of the same effect add nothing to the sheet.
                if (effect.effect_param.empty()) continue;
                const EffectParam& param = effect.effect_param.front();
                if (param.Type != EFFECT_PARAM_TYPE::STAT) continue;
                if (!ActorStats::IsValidStatType(param.StatType)) continue;
                // Clears what an earlier node of this skill added to the same stat, so nodes
                // replace each other instead of adding up: two nodes giving 10 and then 15 to one
                // stat leave 15, not 25.
                stats.RemoveStat(param.StatType, &skillData);
                AddFlat(stats, param.StatType, param.LevelToValue(skillData.level), &skillData);
            }
        }
    }
    // The mastery stats must follow the loop, since its RemoveStat would drop one that shares a
    // stat with a passive effect. Here they stack on top. The skill's own level serves as the
    // mastery level.
    for (const Stat& s : FindSkillMasteryStats(skillData.level, skillData.attr_idx, job))
        AddFlat(stats, s.StatType, s.Amount, &skillData);
}

void AddMasteryStats(ActorStats& stats, const NetMasteryData& masteryData) {
    stats.RemoveStats(&masteryData);
    for (const Stat& s : FindEquipmentMasteryStats(masteryData.level, masteryData.attr_idx))
        AddFlat(stats, s.StatType, s.Amount, &masteryData);
}

// Example at one level: a plain parameter worth 100 and a STAT parameter of ratio 2500 on a stat
// of 333 give 100 + 83 = 183. Each share is truncated before it is summed, so the fractions of
// several shares never combine into a whole point.
int32_t StatsToParamValue(const EffectTable_EffectData& effectData, const ActorStats* stats, int32_t level) {
    // Summed in 64 bits and kept within 32, so many large parameters do not overflow.
    int64_t sum = 0;
    for (const EffectParam& p : effectData.effect_param) {
        if (p.Type != EFFECT_PARAM_TYPE::STAT) {
            // A parameter that is not a stat contributes its level value as it is, with or without
            // a sheet.
            sum += p.LevelToValue(level);
        } else if (stats && ActorStats::IsValidStatType(p.StatType)) {
            // For a STAT parameter the level value is a ratio in 1/10000 of the current stat, not
            // an amount. Without a sheet, or with a stat id outside it, the parameter contributes
            // nothing.
            sum += StatShare(const_cast<ActorStats&>(*stats).FindStat(p.StatType).Value(), p.LevelToValue(level));
        }
    }
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

std::vector<StatParam> FindEquipmentStats(const NetBagData& equipmentData) {
    const auto& row = TableManager::Instance().EquipmentTableData()->FindData(equipmentData.attr_idx);
    // The enhance row's list replaces the base list and is not added to it, so an enhance row has
    // to carry the full stats of its level. Negative levels are treated like level 0.
    if (equipmentData.level <= 0) return row.stat_list;
    return TableManager::Instance().EquipEnhanceTableData()->FindData(row.enhance_idx, equipmentData.level).stat_list;
}

std::optional<std::vector<Stat>> ToBlessStats(const NetBagData& bagData) {
    const auto* row = TableUtil::FindEquipmentTableData(bagData.attr_idx);
    if (!row) return std::nullopt;
    std::vector<Stat> out;
    // The grade sets how many slots are read: an UNCOMMON entry reads steps 1 and 2, and an id
    // stored in a later slot is ignored.
    const int32_t count = ToBlessOptionCount(static_cast<ITEM_GRADE_TYPE>(row->grade));
    for (int32_t step = 1; step <= count; ++step) {
        const auto* option = TableUtil::FindBlessOptionTableData(GetBlessOption(bagData, static_cast<BLESS_OPION_STEP>(step)));
        // A slot whose id has no option row is skipped, and the slots after it are still read.
        if (!option) continue;
        // Options are joined in slot order without merging, so the same stat type can occur more
        // than once in the result.
        out.insert(out.end(), option->option_list.begin(), option->option_list.end());
    }
    return out;
}

std::vector<Stat> FindEquipmentMasteryStats(int32_t masteryLevel, int32_t equipmentId) {
    std::vector<Stat> out;
    // An unknown equipment gives an empty list, while GetEquipmentMasteryStat below throws for the
    // same id.
    if (const auto* row = TableUtil::FindEquipmentTableData(equipmentId))
        AddMasteryThresholds(out, masteryLevel, row->mastery_25_stat, row->mastery_50_stat, row->mastery_100_stat);
    return out;
}

std::vector<Stat> FindSkillMasteryStats(int32_t masteryLevel, int32_t skillId) {
    return FindSkillMasteryStats(masteryLevel, skillId, PlayerJob());
}

std::vector<Stat> FindSkillMasteryStats(int32_t masteryLevel, int32_t skillId, JOB_TYPE job) {
    std::vector<Stat> out;
    // This lookup takes the skill before the job, the reverse of the table's own FindData(job,
    // skillIdx) used further down.
    if (const auto* row = TableUtil::FindPlayerSkillTableData(skillId, job))
        AddMasteryThresholds(out, masteryLevel, row->mastery_25_stat, row->mastery_50_stat, row->mastery_100_stat);
    return out;
}

namespace {

// Picks exactly one step, unlike AddMasteryThresholds, which gathers all steps reached. T is a
// single Stat or a reward list, and the chosen value is copied out of the table row.
template <class T>
std::optional<T> ByMasteryStep(MASTERY_LEVEL type, const T& at25, const T& at50, const T& at100) {
    switch (type) {
    case MASTERY_LEVEL::MASTERY25: return at25;
    case MASTERY_LEVEL::MASTERY50: return at50;
    case MASTERY_LEVEL::MASTERY100: return at100;
    default: return std::nullopt;
    }
}

// Steps count from 1 and slots from 0, so BLESS_OPION_1 selects slot0. NONE and MAX select
// nothing.
template <class T>
std::optional<T> ByBlessStep(BLESS_OPION_STEP step, const T& slot0, const T& slot1, const T& slot2, const T& slot3) {
    switch (step) {
    case BLESS_OPION_STEP::BLESS_OPION_1: return slot0;
    case BLESS_OPION_STEP::BLESS_OPION_2: return slot1;
    case BLESS_OPION_STEP::BLESS_OPION_3: return slot2;
    case BLESS_OPION_STEP::BLESS_OPION_4: return slot3;
    default: return std::nullopt;
    }
}

} // namespace

std::optional<Stat> GetEquipmentMasteryStat(MASTERY_LEVEL type, int32_t skillIdx) {
    // Despite its name, skillIdx is used as an equipment table key here.
    const auto& row = TableManager::Instance().EquipmentTableData()->FindData(skillIdx);
    return ByMasteryStep(type, row.mastery_25_stat, row.mastery_50_stat, row.mastery_100_stat);
}

std::optional<Stat> GetSkillMasteryStat(MASTERY_LEVEL type, JOB_TYPE job, int32_t skillIdx) {
    const auto& row = TableManager::Instance().PlayerSkillTableData()->FindData(job, skillIdx);
    return ByMasteryStep(type, row.mastery_25_stat, row.mastery_50_stat, row.mastery_100_stat);
}

std::optional<std::vector<Reward>> GetEquipmentMasteryRewards(MASTERY_LEVEL type, int32_t equipmentId) {
    const auto& row = TableManager::Instance().EquipmentTableData()->FindData(equipmentId);
    return ByMasteryStep(type, row.mastery_25_reward_list, row.mastery_50_reward_list, row.mastery_100_reward_list);
}

std::optional<std::vector<Reward>> GetSkillMasteryRewards(MASTERY_LEVEL type, JOB_TYPE job, int32_t skillIdx) {
    const auto& row = TableManager::Instance().PlayerSkillTableData()->FindData(job, skillIdx);
    return ByMasteryStep(type, row.mastery_25_reward_list, row.mastery_50_reward_list, row.mastery_100_reward_list);
}

std::optional<std::vector<int32_t>> GetOptionList(BLESS_OPION_STEP step, int32_t itemId, EQUIP_TYPE equipType) {
    // A missing row is an ordinary answer here, whereas GetOptionRatio throws for it; ask for the
    // list first when the pair of item and equip type may have no row.
    const auto* row = TableManager::Instance().EquipBlessOptionTableData()->TryFindData(itemId, equipType);
    if (!row) return std::nullopt;
    return ByBlessStep(step, row->slot_0_option_list, row->slot_1_option_list, row->slot_2_option_list,
                       row->slot_3_option_list);
}

std::optional<std::vector<int32_t>> GetOptionRatio(BLESS_OPION_STEP step, int32_t itemId, EQUIP_TYPE equipType) {
    const auto& row = TableManager::Instance().EquipBlessOptionTableData()->FindData(itemId, equipType);
    return ByBlessStep(step, row.slot_0_option_ratio, row.slot_1_option_ratio, row.slot_2_option_ratio,
                       row.slot_3_option_ratio);
}

std::vector<Stat> ToStatsList(const EquipmentRecordData& data) {
    const auto* row = TableUtil::FindEquipmentTableData(static_cast<int32_t>(data.Idx));
    if (!row) return {};
    std::vector<Stat> stats;
    stats.reserve(row->stat_list.size());
    // Takes the raw ParamValue without LevelToValue, so neither mastery nor enhancement shows in
    // the result.
    for (const StatParam& p : row->stat_list) stats.push_back(Stat{p.StatType, p.ParamValue});
    return SortStats(stats);
}

// An absent result can mean a missing group row or a level outside the five. An existing row with
// an empty list for that level returns an empty vector instead.
std::optional<std::vector<Stat>> FindMonsterCardLevelStats(MONSTERCARD_SET_LEVEL type, int32_t groupId) {
    const auto* row = TableManager::Instance().MonsterCardTableSetData()->TryFindData(groupId);
    if (!row) return std::nullopt;
    switch (type) {
    case MONSTERCARD_SET_LEVEL::LEVEL_1: return row->level_1_stat_list;
    case MONSTERCARD_SET_LEVEL::LEVEL_2: return row->level_2_stat_list;
    case MONSTERCARD_SET_LEVEL::LEVEL_3: return row->level_3_stat_list;
    case MONSTERCARD_SET_LEVEL::LEVEL_4: return row->level_4_stat_list;
    case MONSTERCARD_SET_LEVEL::LEVEL_5: return row->level_5_stat_list;
    default: return std::nullopt;
    }
}

// ToBlessStats uses the result as its last step. No grade gives more than 3, so that function
// never reads BLESS_OPION_4, although GetBlessOption and ToBLESS_OPION_STEP do handle it.
int32_t ToBlessOptionCount(ITEM_GRADE_TYPE type) {
    switch (type) {
    case ITEM_GRADE_TYPE::NORMAL: return 1;
    case ITEM_GRADE_TYPE::UNCOMMON: return 2;
    case ITEM_GRADE_TYPE::RARE:
    case ITEM_GRADE_TYPE::EPIC:
    case ITEM_GRADE_TYPE::LEGENDARY:
    case ITEM_GRADE_TYPE::MYTHIC: return 3;
    default: return 0;
    }
}

int32_t GetBlessOption(const NetBagData& bagData, BLESS_OPION_STEP step) {
    switch (step) {
    case BLESS_OPION_STEP::BLESS_OPION_1: return bagData.option_idx_0;
    case BLESS_OPION_STEP::BLESS_OPION_2: return bagData.option_idx_1;
    case BLESS_OPION_STEP::BLESS_OPION_3: return bagData.option_idx_2;
    case BLESS_OPION_STEP::BLESS_OPION_4: return bagData.option_idx_3;
    default: return 0;
    }
}

// Tested from the highest slot down, so gaps do not matter: with option_idx_0 at 0 and
// option_idx_2 set, the answer is BLESS_OPION_3 as long as option_idx_3 is 0.
BLESS_OPION_STEP ToBLESS_OPION_STEP(const NetBagData& data) {
    if (data.option_idx_3 != 0) return BLESS_OPION_STEP::BLESS_OPION_4;
    if (data.option_idx_2 != 0) return BLESS_OPION_STEP::BLESS_OPION_3;
    if (data.option_idx_1 != 0) return BLESS_OPION_STEP::BLESS_OPION_2;
    if (data.option_idx_0 != 0) return BLESS_OPION_STEP::BLESS_OPION_1;
    return BLESS_OPION_STEP::NONE;
}

// NONE leads to BLESS_OPION_1, and BLESS_OPION_4 leads to MAX, for which GetBlessOption returns 0
// and the option lists are absent. There is no stop at MAX.
BLESS_OPION_STEP ToNextBlessStep(BLESS_OPION_STEP step) { return static_cast<BLESS_OPION_STEP>(static_cast<int32_t>(step) + 1); }

Reward ToReward(const NetBagData& bagData) {
    const REWARD_TYPE type = ToREWARD_TYPE(static_cast<BAG_TYPE>(bagData.type));
    // A bag type without a matching reward type drops its index and amount too, so callers get one
    // uniform empty reward.
    if (type == REWARD_TYPE::NONE) return Reward(REWARD_TYPE::NONE, 0, 0);
    return Reward(type, bagData.attr_idx, bagData.amount);
}

Reward ToReward(const InventorySlotData& slot) {
    const TableManager& t = TableManager::Instance();
    switch (slot.SlotType) {
    // The row itself is discarded in these cases; the lookup is made for its exception, so no
    // reward is built for an id the table does not know.
    case INVENTORY_SLOT_TYPE::ITEM: (void)t.ItemTableData()->FindData(slot.Idx); return Reward(REWARD_TYPE::ITEM, slot.Idx, 1);
    case INVENTORY_SLOT_TYPE::EQUIPMENT:
        (void)t.EquipmentTableData()->FindData(slot.Idx);
        return Reward(REWARD_TYPE::EQUIPMENT, slot.Idx, 1);
    case INVENTORY_SLOT_TYPE::SKILL: (void)t.SkillTableData()->FindData(slot.Idx); return Reward(REWARD_TYPE::SKILL, slot.Idx, 1);
    case INVENTORY_SLOT_TYPE::COSTUME:
        (void)t.CostumeTableData()->FindData(slot.Idx);
        return Reward(REWARD_TYPE::COSTUME, slot.Idx, 1);
    default: return Reward();
    }
}

std::optional<engine::AtlasSprite> ToSprite(const InventorySlotData& slot) {
    const TableManager& t = TableManager::Instance();
    AtlasManager& atlases = AtlasManager::Instance();
    // A generic lambda, because the four tables have different row types that share just the
    // atlas_name and icon_name fields.
    const auto icon = [&atlases](const auto& row) { return atlases.GetSprite(row.atlas_name, row.icon_name); };
    switch (slot.SlotType) {
    case INVENTORY_SLOT_TYPE::ITEM: return icon(t.ItemTableData()->FindData(slot.Idx));
    case INVENTORY_SLOT_TYPE::EQUIPMENT: return icon(t.EquipmentTableData()->FindData(slot.Idx));
    case INVENTORY_SLOT_TYPE::SKILL: return icon(t.SkillTableData()->FindData(slot.Idx));
    case INVENTORY_SLOT_TYPE::COSTUME: return icon(t.CostumeTableData()->FindData(slot.Idx));
    default: return atlases.GetSprite(SPRITE_ATLAS_TYPE::MAX, "");
    }
}

bool IsVaildTableData(const NetBagData* bagData) {
    if (!bagData) return false;
    const TableManager& t = TableManager::Instance();
    switch (static_cast<BAG_TYPE>(bagData->type)) {
    case BAG_TYPE::ITEM: return t.ItemTableData()->Contains(bagData->attr_idx);
    case BAG_TYPE::EQUIPMENT: return t.EquipmentTableData()->Contains(bagData->attr_idx);
    case BAG_TYPE::COSTUME: return t.CostumeTableData()->Contains(bagData->attr_idx);
    case BAG_TYPE::TOKEN: return t.TokenTableData()->Contains(bagData->attr_idx);
    // Bag types without a case above pass unchecked, so true means "not known to be missing"
    // rather than "found".
    default: return true;
    }
}

bool IsVailedReward(const Reward& reward) {
    const TableManager& t = TableManager::Instance();
    switch (reward.RewardType) {
    case REWARD_TYPE::COSTUME: return t.CostumeTableData()->Contains(reward.Index);
    case REWARD_TYPE::ITEM: return t.ItemTableData()->Contains(reward.Index);
    case REWARD_TYPE::SKILL: return t.SkillTableData()->Contains(reward.Index);
    case REWARD_TYPE::EQUIPMENT: return t.EquipmentTableData()->Contains(reward.Index);
    case REWARD_TYPE::TOKEN: return t.TokenTableData()->Contains(reward.Index);
    // Reward types without a case pass as well, including NONE, so an empty reward counts as valid
    // here.
    default: return true;
    }
}

std::vector<Reward> ToRewardArrayList(const std::vector<std::unique_ptr<NetData>>& objectsList) {
    // Sized up front and filled by index, so an object that is skipped leaves a default Reward in
    // its place and later rewards keep the position of their object.
    std::vector<Reward> out(objectsList.size());
    for (size_t i = 0; i < objectsList.size(); ++i) {
        const NetData* d = objectsList[i].get();
        if (!d || d->_type != NET_DATA_TYPE::BAG) continue;
        // The type tag alone is not relied on; an object tagged BAG that is not a NetBagData is
        // skipped like the others.
        const auto* bag = dynamic_cast<const NetBagData*>(d);
        if (!bag) continue;
        int64_t amount = bag->amount;
        // When the store holds the entry, the reward is the change in amount: 120 in the reply
        // against 100 held gives 20, and 80 against 100 also gives 20. This needs the store to
        // hold the old amount still; once it has the new one, the difference is 0.
        if (const PlayerStore* store = PlayerStore::Find())
            if (const NetBagData* held = store->FindBagData(*bag))
                amount = std::llabs(static_cast<int64_t>(bag->amount) - held->amount);
        out[i] = Reward(ToREWARD_TYPE(static_cast<BAG_TYPE>(bag->type)), bag->attr_idx, static_cast<int32_t>(amount));
    }
    return out;
}

std::optional<std::vector<NetSkillData>> ToSkillDatas(const std::vector<PlayerParam>* playerParams) {
    if (!playerParams || playerParams->empty()) return std::nullopt;
    std::vector<NetSkillData> out;
    out.reserve(playerParams->size());
    // Param0 is the skill id and Param1 its level; the other fields keep the defaults of
    // NetSkillData.
    for (const PlayerParam& p : *playerParams) {
        NetSkillData s;
        s.attr_idx = p.Param0;
        s.level = p.Param1;
        out.push_back(s);
    }
    return out;
}

std::optional<std::vector<NetBagData>> ToBagDatas(const std::vector<PlayerParam>* equipDatas) {
    if (!equipDatas || equipDatas->empty()) return std::nullopt;
    std::vector<NetBagData> out;
    out.reserve(equipDatas->size());
    for (const PlayerParam& p : *equipDatas) {
        NetBagData b;
        // The slot in Param0 is used just to choose the bag type and is not kept in the entry. A
        // slot that does not map to the COSTUME layer makes the entry equipment.
        const bool costume = ToCOSTUME_LAYER_TYPE(static_cast<EQUIP_SLOT_TYPE>(p.Param0)) == COSTUME_LAYER_TYPE::COSTUME;
        b.type = static_cast<int32_t>(costume ? BAG_TYPE::COSTUME : BAG_TYPE::EQUIPMENT);
        b.attr_idx = p.Param1;
        out.push_back(b);
    }
    return out;
}

// Despite its name nothing is ordered by value. For example (A, 10), (B, 0), (A, 0) becomes (A,
// 11), (B, 1), because the zero rule applies to each input before it is summed. Amounts of
// opposite sign may cancel, and that entry then stays in the result with 0.
std::vector<Stat> SortStats(const std::vector<Stat>& stats) {
    std::vector<Stat> out;
    for (const Stat& s : stats) {
        const int32_t add = s.Amount == 0 ? 1 : s.Amount;
        bool merged = false;
        for (Stat& o : out)
            if (o.StatType == s.StatType) {
                o.Amount += add;
                merged = true;
                break;
            }
        if (!merged) out.emplace_back(s.StatType, add);
    }
    return out;
}

std::vector<Reward> SortRewards(const std::vector<Reward>& rewards) {
    std::vector<Reward> out;
    for (const Reward& r : rewards) {
        const int32_t add = r.Amount == 0 ? 1 : r.Amount;
        bool merged = false;
        // A linear search keeps the first-seen order without a second index; the cost grows with
        // the square of the number of distinct rewards, which suits short lists.
        for (Reward& o : out)
            if (o.RewardType == r.RewardType && o.Index == r.Index) {
                // The entry is rebuilt in place with the new total, so its position in out does
                // not change: 3 of an item followed by an amount of 0 of the same item gives 4.
                o = Reward(o, o.Amount + add);
                merged = true;
                break;
            }
        if (!merged) out.emplace_back(r.RewardType, r.Index, add);
    }
    return out;
}

} // namespace Extensions
