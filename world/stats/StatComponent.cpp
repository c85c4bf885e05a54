// StatComponent: sheet snapshots and the counters.
#include "world/stats/StatComponent.h"

#include <stdexcept>

#include "data/tables/ActorTables.h"
#include "data/tables/TableManager.h"

// Fills and serves a stat sheet that is allocated on first use. The calls that fill the sheet, set
// its main stat or look up a stat go through InitializeActorStats first, so none needs the sheet
// to exist beforehand. Sub-stats and immunities are separate, in fixed arrays indexed by enum
// value. OnAdd resets those and the main stat type, while OnRemove clears the sheet.
void StatComponent::InitializeActorStats() {
    if (!Stats) Stats = std::make_unique<ActorStats>();
}

// MainStatType is not touched here, so GetMainStat keeps looking up the type last given to
// SetMainStatType.
void StatComponent::ApplyStats(const ActorStats& stats) {
    InitializeActorStats();
    Stats->CopyFrom(stats);
}

void StatComponent::ApplyStats(const ActorStatusTable_ActorStatusData& row, int32_t level) {
    InitializeActorStats();
    Stats->ApplyTableData(row, level);
}

void StatComponent::SetMainStatType(STAT_TYPE type) {
    MainStatType = type;
    InitializeActorStats();
    Stats->SetMainStat(type);
}

ActorStat& StatComponent::FindStat(STAT_TYPE type) {
    InitializeActorStats();
    return Stats->FindStat(type);
}

ActorStat& StatComponent::GetMainStat() { return FindStat(MainStatType); }

int32_t StatComponent::GetMainStatValue() { return GetMainStat().Value(); }

SubStat& StatComponent::FindSubStat(SUB_STAT_TYPE type) {
    // The unsigned cast turns a negative value into a huge index, so the one comparison refuses
    // both ends, MAX included.
    const auto i = static_cast<size_t>(type);
    if (i >= SubStats.size()) throw std::out_of_range("StatComponent: sub-stat type out of range");
    return SubStats[i];
}

Immune& StatComponent::FindImmune(IMMUNE_TYPE type) {
    const auto i = static_cast<size_t>(type);
    if (i >= Immunes.size()) throw std::out_of_range("StatComponent: immunity type out of range");
    return Immunes[i];
}

void StatComponent::OnAdd() {
    MainStatType = STAT_TYPE::NONE;
    for (SubStat& sub : SubStats) sub.Clear();
    for (Immune& immune : Immunes) immune.Clear();
}

void StatComponent::OnRemove() {
    if (Stats) Stats->Clear();
}

void Extensions::ApplyStatTable(StatComponent& stat, int32_t statTableId, int32_t level) {
    stat.ApplyStats(TableManager::Instance().ActorStatusTableData()->FindData(statTableId), level);
}
