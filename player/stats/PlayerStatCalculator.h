// PlayerStatCalculator: a player's stat sheet from values: the actor's base stats, the record's stat points, the
// equipped entries, skills and masteries, and bonus stats kept under a source of their own.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "data/enums/JobType.h"
#include "data/values/Stat.h"
#include "player/store/PlayerTypes.h"

class ActorStats;
struct NetBagData;
struct NetMasteryData;
struct NetPlayerData;
struct NetSkillData;

/// Static; reads the tables, never the store. Every contribution is keyed by the entry (or record) it comes from,
/// so adding again replaces it.
class PlayerStatCalculator {
public:
    PlayerStatCalculator() = delete;

    /// The mastery level of an equipment table id.
    using MasteryLevelOf = std::function<int32_t(int32_t equipmentId)>;
    /// Whether an equipment entry is worn (only worn equipment counts).
    using IsWorn = std::function<bool(const NetBagData& entry)>;

    /// The actor row's main stat and its status row at the record's level; throws TableKeyNotFound for a missing row.
    static void ApplyBaseStat(ActorStats& stats, int32_t actorId, const NetPlayerData& record);
    /// The record's six stat points, keyed by the record.
    static void ApplyLevelUpStat(ActorStats& stats, const NetPlayerData& record);
    /// Equipment at its mastery level while worn, costumes always; an entry whose row is missing is logged and left
    /// out, the others still count.
    static void ApplyEquipStat(ActorStats& stats, std::span<NetBagData* const> equipDatas, const MasteryLevelOf& masteryLevelOf,
                               const IsWorn& isWorn);
    /// Each skill's passive and mastery stats for `job`.
    static void ApplySkillStats(ActorStats& stats, const RecordList<NetSkillData>& skills, JOB_TYPE job);
    static void ApplyMasteryStats(ActorStats& stats, const RecordList<NetMasteryData>& masteries);
    /// Each bonus replaces `source`'s modifier of its type; a type no longer listed keeps its old modifier.
    static void ReplaceBonusStats(ActorStats& stats, const std::vector<Stat>& bonuses, const void* source);
};
