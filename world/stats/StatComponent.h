// StatComponent: a battle entity's stat sheet, its sub-stats and its immunity counters.
#pragma once

#include <array>
#include <memory>

#include "data/enums/StatType.h"
#include "data/stats/ActorStats.h"
#include "data/stats/SubStat.h"
#include "world/ecs/EntityComponent.h"

struct ActorStatusTable_ActorStatusData;

/// Players and monsters carry it. The factories call InitializeActorStats, set the main stat and apply a
/// sheet right after attaching it; the sheet is a snapshot, later changes of its source do not reach it.
class StatComponent : public EntityComponentOf<EntityComponentIds::Stat> {
public:
    /// Made on demand and kept while the component is reused.
    std::unique_ptr<ActorStats> Stats;
    STAT_TYPE MainStatType = STAT_TYPE::NONE;
    std::array<SubStat, static_cast<size_t>(SUB_STAT_TYPE::MAX)> SubStats;
    std::array<Immune, static_cast<size_t>(IMMUNE_TYPE::MAX)> Immunes;

    /// Makes `Stats` when there is none.
    void InitializeActorStats();
    /// Sets the main stat of the component and of its sheet (made when missing), so derivations follow it.
    void SetMainStatType(STAT_TYPE type);
    /// Copies the main stat and every stat (base value and modifiers, tagged with the source stat).
    void ApplyStats(const ActorStats& stats);
    /// The base values of a status row at `level`.
    void ApplyStats(const ActorStatusTable_ActorStatusData& row, int32_t level);
    /// The stat of a type on the sheet (made when missing).
    ActorStat& FindStat(STAT_TYPE type);
    /// The stat of the component's own main stat type, and its value.
    ActorStat& GetMainStat();
    int32_t GetMainStatValue();
    /// The sub-stat or immunity of a kind; an out-of-range kind throws std::out_of_range.
    SubStat& FindSubStat(SUB_STAT_TYPE type);
    int32_t GetSubStatValue(SUB_STAT_TYPE type) { return FindSubStat(type).GetValue(); }
    Immune& FindImmune(IMMUNE_TYPE type);
    bool IsImmune(IMMUNE_TYPE type) { return FindImmune(type).IsImmun(); }
    /// The battle rules' names for FindSubStat and FindImmune.
    SubStat& GetSubStat(SUB_STAT_TYPE type) { return FindSubStat(type); }
    Immune& GetImmune(IMMUNE_TYPE type) { return FindImmune(type); }

    /// Main stat NONE; sub-stats and immunities 0.
    void OnAdd() override;
    /// The sheet's modifiers go back to the pool; base values stay for the next user to overwrite.
    void OnRemove() override;
};

namespace Extensions {
/// The actor status row `statTableId` (TableKeyNotFound when absent) at `level` applied to the component's sheet.
void ApplyStatTable(StatComponent& stat, int32_t statTableId, int32_t level);
} // namespace Extensions
