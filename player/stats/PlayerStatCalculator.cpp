// PlayerStatCalculator: each source of the sheet added from its table rows.
#include "player/stats/PlayerStatCalculator.h"

#include <exception>
#include <utility>

#include "data/enums/BagType.h"
#include "data/stats/ActorStats.h"
#include "data/stats/StatModifier.h"
#include "data/tables/ActorTables.h"
#include "data/tables/TableManager.h"
#include "engine/base/Log.h"
#include "player/extensions/ExtensionsStat.h"
#include "records/NetBagData.h"
#include "records/NetPlayerData.h"
#include "records/NetProgressData.h"

// Fills a stat sheet the caller owns, one source per call: table rows for the base, then stat
// points, worn gear, skills, masteries and bonuses. Stat points and bonuses go on as modifiers
// tagged with a source address and are taken off by that same address before being added again.
// Gear, skills and masteries are handed entry by entry to the Extensions helpers. Records and
// entries therefore have to stay at one address while the sheet carries their modifiers.
void PlayerStatCalculator::ApplyBaseStat(ActorStats& stats, int32_t actorId, const NetPlayerData& record) {
    const auto& actor = TableManager::Instance().ActorTableData()->FindData(actorId);
    const auto& status = TableManager::Instance().ActorStatusTableData()->FindData(actor.status_idx);
    stats.SetMainStat(actor.main_stat);
    stats.ApplyTableData(status, record.level);
}

void PlayerStatCalculator::ApplyLevelUpStat(ActorStats& stats, const NetPlayerData& record) {
    // The record's address is the key, so a later call with a copy of the record would not find
    // the modifiers added here.
    const void* source = &record;
    const std::pair<STAT_TYPE, int32_t> points[] = {
        {STAT_TYPE::STR, record.stat_str}, {STAT_TYPE::CON, record.stat_con}, {STAT_TYPE::DEX, record.stat_dex},
        {STAT_TYPE::AGI, record.stat_agi}, {STAT_TYPE::INT, record.stat_int}, {STAT_TYPE::WIS, record.stat_wis},
    };
    // Old points come off before new ones go on: a record whose STR rises from 10 to 12 then
    // contributes 12, not 22.
    for (const auto& [type, value] : points) stats.RemoveStat(type, source);
    for (const auto& [type, value] : points) stats.AddStat(type, value, STAT_MODE_TYPE::ADD, source);
}

void PlayerStatCalculator::ApplyEquipStat(ActorStats& stats, std::span<NetBagData* const> equipDatas,
                                          const MasteryLevelOf& masteryLevelOf, const IsWorn& isWorn) {
    for (NetBagData* e : equipDatas) {
        // Null pointers in the span are allowed and add nothing.
        if (!e) continue;
        // One entry whose row is missing is logged and left out; the others still count.
        engine::Log::Guarded("ApplyPlayerEquipStat", [&] {
            // Any type other than EQUIPMENT takes the costume path, so the caller must pass only
            // these two kinds. Both callbacks run inside the guard, so a failure in them also
            // costs just this entry.
            if (e->type == static_cast<int32_t>(BAG_TYPE::EQUIPMENT))
                Extensions::AddEquipmentStat(stats, *e, masteryLevelOf(e->attr_idx), isWorn(*e));
            else
                Extensions::AddCostumeStat(stats, *e);
        });
    }
}

void PlayerStatCalculator::ApplySkillStats(ActorStats& stats, const RecordList<NetSkillData>& skills, JOB_TYPE job) {
    for (const auto& s : skills) Extensions::AddSkillStats(stats, *s, job);
}

void PlayerStatCalculator::ApplyMasteryStats(ActorStats& stats, const RecordList<NetMasteryData>& masteries) {
    for (const auto& m : masteries) Extensions::AddMasteryStats(stats, *m);
}

void PlayerStatCalculator::ReplaceBonusStats(ActorStats& stats, const std::vector<Stat>& bonuses, const void* source) {
    for (const Stat& bonus : bonuses) {
        // An invalid type is passed over before the sheet is touched.
        if (!ActorStats::IsValidStatType(bonus.StatType)) continue;
        // If one type is listed twice, the later bonus wins: amounts 5 and then 7 leave 7.
        stats.RemoveStat(bonus.StatType, source);
        stats.AddStat(bonus.StatType, bonus.Amount, STAT_MODE_TYPE::ADD, source);
    }
}
