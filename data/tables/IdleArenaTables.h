// Idle reward and arena tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/enums/JobType.h"
#include "data/values/Cost.h"
#include "data/values/Reward.h"
#include "data/tables/Table.h"

#define IDLECOMMONREWARDTABLE_IDLECOMMONREWARDDATA_COLUMNS(X) \
    X(int32_t, stage_idx) \
    X(std::vector<Reward>, reward_list)
TABLE_ROW(IdleCommonRewardTable_IdleCommonRewardData, IDLECOMMONREWARDTABLE_IDLECOMMONREWARDDATA_COLUMNS)
/// The IdleCommonReward table, keyed by stage_idx.
class IdleCommonRewardTable : public KeyedTable<IdleCommonRewardTable_IdleCommonRewardData, &IdleCommonRewardTable_IdleCommonRewardData::stage_idx> {
public:
    using IdleCommonRewardData = IdleCommonRewardTable_IdleCommonRewardData;
    IdleCommonRewardTable() : KeyedTable("IdleCommonReward") {}
};

#define IDLERAREREWARDRATIOTABLE_IDLERAREREWARDRATIODATA_COLUMNS(X) \
    X(int32_t, stage_idx) \
    X(int32_t, reward_1_ratio) \
    X(int32_t, reward_2_ratio) \
    X(int32_t, reward_3_ratio) \
    X(int32_t, reward_4_ratio)
TABLE_ROW(IdleRareRewardRatioTable_IdleRareRewardRatioData, IDLERAREREWARDRATIOTABLE_IDLERAREREWARDRATIODATA_COLUMNS)
/// The IdleRareRewardRatio table, keyed by stage_idx.
class IdleRareRewardRatioTable : public KeyedTable<IdleRareRewardRatioTable_IdleRareRewardRatioData, &IdleRareRewardRatioTable_IdleRareRewardRatioData::stage_idx> {
public:
    using IdleRareRewardRatioData = IdleRareRewardRatioTable_IdleRareRewardRatioData;
    IdleRareRewardRatioTable() : KeyedTable("IdleRareRewardRatio") {}
};

#define IDLESELECTREWARDRATIOTABLE_IDLESELECTREWARDRATIODATA_COLUMNS(X) \
    X(int32_t, stage_idx) \
    X(int32_t, reward_1_ratio) \
    X(int32_t, reward_2_ratio) \
    X(int32_t, reward_3_ratio) \
    X(int32_t, reward_4_ratio)
TABLE_ROW(IdleSelectRewardRatioTable_IdleSelectRewardRatioData, IDLESELECTREWARDRATIOTABLE_IDLESELECTREWARDRATIODATA_COLUMNS)
/// The IdleSelectRewardRatio table, keyed by stage_idx.
class IdleSelectRewardRatioTable : public KeyedTable<IdleSelectRewardRatioTable_IdleSelectRewardRatioData, &IdleSelectRewardRatioTable_IdleSelectRewardRatioData::stage_idx> {
public:
    using IdleSelectRewardRatioData = IdleSelectRewardRatioTable_IdleSelectRewardRatioData;
    IdleSelectRewardRatioTable() : KeyedTable("IdleSelectRewardRatio") {}
};

#define IDLERAREREWARDTABLE_IDLERAREREWARDDATA_COLUMNS(X) \
    X(int32_t, stage_idx) \
    X(JOB_TYPE, job) \
    X(std::vector<Reward>, reward_1_list) \
    X(std::vector<Reward>, reward_2_list) \
    X(std::vector<Reward>, reward_3_list) \
    X(std::vector<Reward>, reward_4_list)
TABLE_ROW(IdleRareRewardTable_IdleRareRewardData, IDLERAREREWARDTABLE_IDLERAREREWARDDATA_COLUMNS)
/// The IdleRareReward table, keyed by stage_idx then job.
class IdleRareRewardTable : public KeyedTable2<IdleRareRewardTable_IdleRareRewardData, &IdleRareRewardTable_IdleRareRewardData::stage_idx, &IdleRareRewardTable_IdleRareRewardData::job> {
public:
    using IdleRareRewardData = IdleRareRewardTable_IdleRareRewardData;
    IdleRareRewardTable() : KeyedTable2("IdleRareReward") {}
};

#define IDLESELECTREWARDTABLE_IDLESELECTREWARDDATA_COLUMNS(X) \
    X(int32_t, stage_idx) \
    X(int32_t, select_category) \
    X(std::vector<Reward>, reward_1_list) \
    X(std::vector<Reward>, reward_2_list) \
    X(std::vector<Reward>, reward_3_list) \
    X(std::vector<Reward>, reward_4_list)
TABLE_ROW(IdleSelectRewardTable_IdleSelectRewardData, IDLESELECTREWARDTABLE_IDLESELECTREWARDDATA_COLUMNS)
/// The IdleSelectReward table, keyed by stage_idx then select_category.
class IdleSelectRewardTable : public KeyedTable2<IdleSelectRewardTable_IdleSelectRewardData, &IdleSelectRewardTable_IdleSelectRewardData::stage_idx, &IdleSelectRewardTable_IdleSelectRewardData::select_category> {
public:
    using IdleSelectRewardData = IdleSelectRewardTable_IdleSelectRewardData;
    IdleSelectRewardTable() : KeyedTable2("IdleSelectReward") {}
};

#define IDLEREWARDPACKCOSTTABLE_IDLEREWARDPACKCOSTDATA_COLUMNS(X) \
    X(int32_t, count) \
    X(std::vector<Cost>, cost_list)
TABLE_ROW(IdleRewardPackCostTable_IdleRewardPackCostData, IDLEREWARDPACKCOSTTABLE_IDLEREWARDPACKCOSTDATA_COLUMNS)
/// The IdleRewardPackCost table, keyed by count.
class IdleRewardPackCostTable : public KeyedTable<IdleRewardPackCostTable_IdleRewardPackCostData, &IdleRewardPackCostTable_IdleRewardPackCostData::count> {
public:
    using IdleRewardPackCostData = IdleRewardPackCostTable_IdleRewardPackCostData;
    IdleRewardPackCostTable() : KeyedTable("IdleRewardPackCost") {}
};

#define ARENABATTLECOSTTABLE_ARENABATTLECOSTDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(std::vector<Cost>, cost_list)
TABLE_ROW(ArenaBattleCostTable_ArenaBattleCostData, ARENABATTLECOSTTABLE_ARENABATTLECOSTDATA_COLUMNS)
/// The ArenaBattleCost table, keyed by idx.
class ArenaBattleCostTable : public KeyedTable<ArenaBattleCostTable_ArenaBattleCostData, &ArenaBattleCostTable_ArenaBattleCostData::idx> {
public:
    using ArenaBattleCostData = ArenaBattleCostTable_ArenaBattleCostData;
    ArenaBattleCostTable() : KeyedTable("ArenaBattleCost") {}
};

#define ARENADAILYREWARDTABLE_ARENADAILYREWARDDATA_COLUMNS(X) \
    X(int32_t, rank) \
    X(std::vector<Reward>, reward_list)
TABLE_ROW(ArenaDailyRewardTable_ArenaDailyRewardData, ARENADAILYREWARDTABLE_ARENADAILYREWARDDATA_COLUMNS)
/// The ArenaDailyReward table, keyed by rank.
class ArenaDailyRewardTable : public KeyedTable<ArenaDailyRewardTable_ArenaDailyRewardData, &ArenaDailyRewardTable_ArenaDailyRewardData::rank> {
public:
    using ArenaDailyRewardData = ArenaDailyRewardTable_ArenaDailyRewardData;
    ArenaDailyRewardTable() : KeyedTable("ArenaDailyReward") {}
};

#define ARENASEASONREWARDTABLE_ARENASEASONREWARDDATA_COLUMNS(X) \
    X(int32_t, rank) \
    X(std::vector<Reward>, reward_list)
TABLE_ROW(ArenaSeasonRewardTable_ArenaSeasonRewardData, ARENASEASONREWARDTABLE_ARENASEASONREWARDDATA_COLUMNS)
/// The ArenaSeasonReward table, keyed by rank.
class ArenaSeasonRewardTable : public KeyedTable<ArenaSeasonRewardTable_ArenaSeasonRewardData, &ArenaSeasonRewardTable_ArenaSeasonRewardData::rank> {
public:
    using ArenaSeasonRewardData = ArenaSeasonRewardTable_ArenaSeasonRewardData;
    ArenaSeasonRewardTable() : KeyedTable("ArenaSeasonReward") {}
};

