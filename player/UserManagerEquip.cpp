// UserManager equipment, skill slots and the stat block: equip and unequip with their stats, automatic equip and its
// records, the full stat rebuild and the single-entry stat updates.
#include <algorithm>
#include <string>

#include "data/costume/CostumeDressing.h"
#include "data/extensions/Extensions.h"
#include "data/tables/ActorTables.h"
#include "data/tables/EquipmentTables.h"
#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "engine/base/Log.h"
#include "player/UserManager.h"
#include "player/collection/CollectionUtil.h"
#include "player/extensions/ExtensionsStat.h"
#include "player/record/RecordUtil.h"
#include "player/stats/PlayerStatCalculator.h"
#include "player/store/BagEntry.h"

namespace {

// Maps a slot to its numbered field in the player record, so the array order must follow the
// values of EQUIP_SLOT_TYPE. Slot 17 gives equip_serial_17, while 18 and above give null. A
// negative value turns into a huge size_t and gives null too.
int64_t* EquipSerial(NetPlayerData& p, EQUIP_SLOT_TYPE slot) {
    int64_t* fields[] = {&p.equip_serial_0,  &p.equip_serial_1,  &p.equip_serial_2,  &p.equip_serial_3,
                         &p.equip_serial_4,  &p.equip_serial_5,  &p.equip_serial_6,  &p.equip_serial_7,
                         &p.equip_serial_8,  &p.equip_serial_9,  &p.equip_serial_10, &p.equip_serial_11,
                         &p.equip_serial_12, &p.equip_serial_13, &p.equip_serial_14, &p.equip_serial_15,
                         &p.equip_serial_16, &p.equip_serial_17};
    const auto i = static_cast<size_t>(slot);
    return i < std::size(fields) ? fields[i] : nullptr;
}

// Same mapping for the four skill fields. SetSkillSlot and SetEmptySkillSlot dereference the
// result without a null check, so ACTIVE_SKILL_SLOT_COUNT, which guards them, must not exceed the
// number of fields listed here.
int64_t* SkillSlotField(NetPlayerData& p, SKILL_SLOT_TYPE slot) {
    int64_t* fields[] = {&p.active_skill_idx_0, &p.active_skill_idx_1, &p.active_skill_idx_2, &p.active_skill_idx_3};
    const auto i = static_cast<size_t>(slot);
    return i < std::size(fields) ? fields[i] : nullptr;
}

bool IsEquipmentEntry(const NetBagData& d) { return d.type == static_cast<int32_t>(BAG_TYPE::EQUIPMENT); }

/// The record's job; NONE without a record.
JOB_TYPE RecordJob(const NetPlayerData* player) { return player ? static_cast<JOB_TYPE>(player->job) : JOB_TYPE::NONE; }

} // namespace

// Puts an entry into a slot and keeps four things in step: the serial in the player record, the
// EquipDatas pointer, the costume display and the stats. The slot keeps only the address of the
// entry, so the entry must stay alive for as long as it is worn.
void UserManager::SetEquip(NetBagData& entry, EQUIP_SLOT_TYPE slot, int32_t level) {
    if (!EquipSlotReady(slot)) {
        engine::Log::Error("SetEquip: no equip slot " + std::to_string(static_cast<int32_t>(slot)));
        return;
    }
    if (int64_t* field = EquipSerial(*PlayerData, slot)) *field = entry.serial_code;
    // The old occupant is remembered before the slot is overwritten, because its stats are removed
    // further down by this pointer.
    NetBagData* previous = EquipDatas[static_cast<size_t>(slot)];
    EquipDatas[static_cast<size_t>(slot)] = &entry;
    CostumeDressing::Equip(CostumeHandler, entry.type, entry.attr_idx);
    // Equipping the same entry again must not count as a replacement, so its stats are not removed
    // here.
    if (previous && previous != &entry) PlayerStats.RemoveStats(previous);
    if (IsEquipmentEntry(entry)) {
        // FindEquipSlot searches EquipDatas, so the slot has to be assigned before this call for
        // the entry to be found as worn.
        Extensions::AddEquipmentStat(PlayerStats, entry, level, FindEquipSlot(entry) != EQUIP_SLOT_TYPE::MAX);
        OnChangeEquipDatas();
    } else {
        Extensions::AddCostumeStat(PlayerStats, entry);
    }
    OnChangeBattlePoint();
}

// Clears the record field even when no entry is held, so a serial left in the record without a
// loaded entry goes away too.
void UserManager::SetUnequip(EQUIP_SLOT_TYPE slot) {
    if (!EquipSlotReady(slot)) {
        engine::Log::Error("SetUnequip: no equip slot " + std::to_string(static_cast<int32_t>(slot)));
        return;
    }
    if (int64_t* field = EquipSerial(*PlayerData, slot)) *field = 0;
    // The held entry is needed for both the costume and the stats, so the pointer is taken before
    // the slot is set to null.
    if (NetBagData* held = EquipDatas[static_cast<size_t>(slot)]) {
        CostumeDressing::Unequip(CostumeHandler, held->type, held->attr_idx);
        EquipDatas[static_cast<size_t>(slot)] = nullptr;
        PlayerStats.RemoveStats(held);
    }
    OnChangeEquipDatas();
    OnChangeBattlePoint();
}

// Plans on a copy of the slots first and applies the differences afterwards. The plan starts from
// what is worn, so a slot for which nothing better is owned keeps its entry.
void UserManager::SetEquipmentAutoEquip() {
    std::array<NetBagData*, EQUIP_SLOT_COUNT> candidate = EquipDatas;
    const auto job = static_cast<JOB_TYPE>(PlayerData->job);
    auto& ring1 = candidate[static_cast<size_t>(EQUIP_SLOT_TYPE::RING_1)];
    auto& ring2 = candidate[static_cast<size_t>(EQUIP_SLOT_TYPE::RING_2)];
    for (const auto& owned : EquipmentDatas) {
        NetBagData* e = owned.get();
        const auto* row = TableUtil::FindEquipmentTableData(e->attr_idx);
        if (!row) continue;
        // An empty job list means that every job may wear the piece.
        if (!row->require_job.empty() && std::find(row->require_job.begin(), row->require_job.end(), job) == row->require_job.end())
            continue;
        const EQUIP_SLOT_TYPE s = Extensions::ToEQUIP_SLOT_TYPE(row->equip_type);
        // MAX stands for no slot here, so it must not be used as an index into the plan.
        if (s == EQUIP_SLOT_TYPE::MAX) continue;
        if (s == EQUIP_SLOT_TYPE::RING_1 || s == EQUIP_SLOT_TYPE::RING_2) {
            // A ring already planned for one finger must not be taken for the other as well, or a
            // single entry would fill both slots.
            if (e == ring1 || e == ring2) continue;
            if (IsBetterEquipment(ring1, e)) ring1 = e;
            else if (IsBetterEquipment(ring2, e)) ring2 = e;
        } else if (IsBetterEquipment(candidate[static_cast<size_t>(s)], e)) {
            candidate[static_cast<size_t>(s)] = e;
        }
    }
    NetBagData* main = candidate[static_cast<size_t>(EQUIP_SLOT_TYPE::MAIN_HAND)];
    // Checked only after the loop, since main hand and sub hand are chosen independently and in
    // bag order. A two-handed main weapon takes the sub hand out of the plan, however good that
    // piece is.
    if (main && candidate[static_cast<size_t>(EQUIP_SLOT_TYPE::SUB_HAND)]) {
        const auto* row = TableUtil::FindEquipmentTableData(main->attr_idx);
        if (row && Extensions::ToWEAPON_EQUIP_TYPE(row->equip_type) == WEAPON_EQUIP_TYPE::TWO_HAND)
            candidate[static_cast<size_t>(EQUIP_SLOT_TYPE::SUB_HAND)] = nullptr;
    }
    // Slots that are empty both before and after fall through untouched. SetEquip and SetUnequip
    // change EquipDatas during this loop, but the plan is a separate copy and stays fixed.
    for (size_t i = 0; i < EQUIP_SLOT_COUNT; ++i) {
        const auto slot = static_cast<EQUIP_SLOT_TYPE>(i);
        NetBagData* current = EquipDatas[i];
        NetBagData* next = candidate[i];
        // Each change is recorded right after its slot changed, so the records follow the slots in order.
        if (!current || !next) {
            if (next) {
                SetEquip(*next, slot, FindMasteryLevel(next->attr_idx));
                RecordUtil::SetEquipEquipmentRecord(GetEquipmentRecordData(next), slot);
            } else if (current) {
                // The loop above only ever puts entries into the plan, so a filled slot becomes
                // empty here only when a two-handed weapon displaced the sub hand.
                SetUnequip(slot);
                RecordUtil::SetUnequipEquipmentRecord(slot);
            }
        } else if (!Extensions::Compare(*current, *next)) {
            SetEquip(*next, slot, FindMasteryLevel(next->attr_idx));
            RecordUtil::SetEquipEquipmentRecord(GetEquipmentRecordData(next), slot);
        }
    }
}

// The choice is stored twice, as a table id in the player record and as a pointer in
// ActiveSkillData. FindSkillSlot reads the first and FindActiveSkill the second, so both must
// change together. A null skill is ignored; clearing a slot is the job of SetEmptySkillSlot.
void UserManager::SetSkillSlot(NetSkillData* skillData, SKILL_SLOT_TYPE slot) {
    if (!skillData) return;
    const auto i = static_cast<size_t>(slot);
    if (i >= ACTIVE_SKILL_SLOT_COUNT) return;
    *SkillSlotField(*PlayerData, slot) = skillData->attr_idx;
    ActiveSkillData[i] = skillData;
    OnChangePlayerSkills();
    OnChangeBattlePoint();
}

// An empty slot is 0 in the record and null in ActiveSkillData, the counterpart of what
// SetSkillSlot writes.
void UserManager::SetEmptySkillSlot(SKILL_SLOT_TYPE slot) {
    const auto i = static_cast<size_t>(slot);
    if (i >= ACTIVE_SKILL_SLOT_COUNT) return;
    *SkillSlotField(*PlayerData, slot) = 0;
    ActiveSkillData[i] = nullptr;
    OnChangePlayerSkills();
    OnChangeBattlePoint();
}

// Rebuilds the stat block from nothing. The job comes first because it sets the ActorId that the
// base stats are looked up with. The parts called here do not refresh the battle point themselves,
// so it is refreshed once at the end.
void UserManager::ApplyPlayerStat() {
    PlayerStats.Clear();
    RegisterStatsHandler();
    // Each part is guarded: a job without its actor rows leaves the base stats out, not the equipment.
    engine::Log::Guarded("ApplyJobType", [this] { ApplyJobType(); });
    engine::Log::Guarded("ApplyPlayerBaseStat", [this] { ApplyPlayerBaseStat(); });
    engine::Log::Guarded("ApplyPlayerLevelUpStat", [this] { ApplyPlayerLevelUpStat(); });
    engine::Log::Guarded("ApplyPlayerEquipStat", [this] { ApplyPlayerEquipStat(PlayerStats, EquipDatas); });
    engine::Log::Guarded("ApplyPlayerSkillStat", [this] { ApplyPlayerSkillStat(); });
    engine::Log::Guarded("ApplyPlayerCollectionStat", [this] { ApplyPlayerCollectionStat(); });
    engine::Log::Guarded("ApplyPlayerMasteryStat", [this] { ApplyPlayerMasteryStat(); });
    OnChangeBattlePoint();
}

void UserManager::ApplyJobType() {
    JobType = Extensions::ToJOB_TYPE(PlayerData->job);
    ActorId = Extensions::ToActorId(JobType);
}

void UserManager::ApplyPlayerBaseStat() {
    ApplyPlayerBaseStat(ActorId, PlayerStats);
    // Read back only after the base stats were applied to PlayerStats.
    PlayerMainStat = PlayerStats.MainStatType;
}

void UserManager::ApplyPlayerBaseStat(int32_t actorId, ActorStats& stats) const {
    PlayerStatCalculator::ApplyBaseStat(stats, actorId, *PlayerData);
}

void UserManager::ApplyPlayerLevelUpStat() { PlayerStatCalculator::ApplyLevelUpStat(PlayerStats, *PlayerData); }

void UserManager::ApplyPlayerEquipStat() { ApplyPlayerEquipStat(PlayerStats, EquipDatas); }

// Works on the stats and slots passed in, so it can also fill a block other than PlayerStats.
// Mastery levels and the worn test still come from this object, the latter from its own
// EquipDatas.
void UserManager::ApplyPlayerEquipStat(ActorStats& playerStats, const std::array<NetBagData*, EQUIP_SLOT_COUNT>& equipDatas) const {
    PlayerStatCalculator::ApplyEquipStat(
        playerStats, equipDatas, [this](int32_t equipmentId) { return FindMasteryLevel(equipmentId); },
        [this](const NetBagData& entry) { return FindEquipSlot(entry) != EQUIP_SLOT_TYPE::MAX; });
}

void UserManager::ApplyPlayerSkillStat() {
    PlayerStatCalculator::ApplySkillStats(PlayerStats, SkillDatas, RecordJob(PlayerData.get()));
}

void UserManager::ApplyPlayerMasteryStat() { PlayerStatCalculator::ApplyMasteryStats(PlayerStats, MasteryDatas); }

void UserManager::ApplyPlayerCollectionStat() {
    // A bonus type no longer listed keeps its old modifier: bonuses only grow in play.
    PlayerStatCalculator::ReplaceBonusStats(PlayerStats, CollectionUtil::GetCostumeSetAddStats(*CostumeCollectionHandler),
                                            &_costumeCollectionSource);
    // Each collection passes the address of its own member as the source, which keeps card bonuses
    // apart from costume bonuses when one group is replaced.
    PlayerStatCalculator::ReplaceBonusStats(PlayerStats, CollectionUtil::GetMonsterCardAddStats(*CardCollectionHandler),
                                            &_cardCollectionSource);
}

// Updates a single entry without a rebuild, whether it is worn or only owned; the last argument
// tells the two apart.
void UserManager::ApplyEquipmentStat(NetBagData& equipmentData) {
    Extensions::AddEquipmentStat(PlayerStats, equipmentData, FindMasteryLevel(equipmentData.attr_idx),
                                 FindEquipSlot(equipmentData) != EQUIP_SLOT_TYPE::MAX);
    OnChangeBattlePoint();
}

void UserManager::ApplySkillStats(NetSkillData& skillData) {
    Extensions::AddSkillStats(PlayerStats, skillData, RecordJob(PlayerData.get()));
    OnChangeBattlePoint();
}

void UserManager::ApplyMasteryStats(NetMasteryData* masteryData) {
    if (masteryData) Extensions::AddMasteryStats(PlayerStats, *masteryData);
}

// Raises the stored stat only. The unspent stat_point is not reduced here, so a caller that spends
// points has to do that itself.
void UserManager::AddStat(MAIN_STAT_TYPE statType, int32_t value) {
    NetPlayerData& p = *PlayerData;
    switch (statType) {
    case MAIN_STAT_TYPE::STR: p.stat_str += value; break;
    case MAIN_STAT_TYPE::DEX: p.stat_dex += value; break;
    case MAIN_STAT_TYPE::INT: p.stat_int += value; break;
    case MAIN_STAT_TYPE::CON: p.stat_con += value; break;
    case MAIN_STAT_TYPE::AGI: p.stat_agi += value; break;
    case MAIN_STAT_TYPE::WIS: p.stat_wis += value; break;
    default: break;
    }
    // The level-up stats are computed from the player record, so this must follow the change
    // above.
    ApplyPlayerLevelUpStat();
}

// Gives back the points of all levels passed and sets the six stats to zero. The current level's
// own row is not counted: a level 4 player gets the points of rows 1, 2 and 3, and a level 1
// player gets 0. This matches AddPlayerExp, which grants the row of the level being left.
void UserManager::ResetStatPoint() {
    // Every row is read before anything changes, so a missing level row leaves the points as they were.
    const auto* levels = TableManager::Instance().PlayerLevelTableData();
    int32_t points = 0;
    for (int32_t level = 1; level < PlayerData->level; ++level) points += levels->FindData(level).stat_point;
    NetPlayerData& p = *PlayerData;
    p.stat_str = p.stat_dex = p.stat_int = p.stat_con = p.stat_agi = p.stat_wis = 0;
    // Assigned, not added: the sum already covers points from level-ups that were still unspent.
    p.stat_point = points;
    ApplyPlayerLevelUpStat();
}
