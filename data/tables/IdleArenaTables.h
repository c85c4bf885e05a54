// The rows of the idle reward and arena tables, with their columns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/enums/JobType.h"
#include "data/values/Cost.h"
#include "data/values/Reward.h"
#include "data/tables/TableClasses.h"

// Declares the row types of the idle rewards, by stage, and of the arena costs and rewards, then
// the table classes built on them. The rare and select idle rewards are split over two row types
// each: one holds four ratios for a stage, the other four reward lists, numbered 1 to 4 alike, so
// a fifth reward means a new column in both. The reward list rows also carry a job or a
// select_category beside the stage, which the ratio rows lack. TABLE_IN_IDLE_ARENA is open only
// around TABLE_AREA_CLASSES, after the last row, and is left empty for headers included later.
#define IDLECOMMONREWARDTABLE_IDLECOMMONREWARDDATA_COLUMNS(X) \
    X(int32_t, stage_idx) \
    X(std::vector<Reward>, reward_list)
// Row types with equal columns, such as the daily and season arena rewards (rank, reward_list),
// are still declared apart. Each TABLE_ROW makes a type of its own, so a daily row can't be passed
// where a season row is wanted, and a column added to one doesn't appear in the other.
TABLE_ROW(IdleCommonRewardTable_IdleCommonRewardData, IDLECOMMONREWARDTABLE_IDLECOMMONREWARDDATA_COLUMNS)

#define IDLERAREREWARDRATIOTABLE_IDLERAREREWARDRATIODATA_COLUMNS(X) \
    X(int32_t, stage_idx) \
    X(int32_t, reward_1_ratio) \
    X(int32_t, reward_2_ratio) \
    X(int32_t, reward_3_ratio) \
    X(int32_t, reward_4_ratio)
TABLE_ROW(IdleRareRewardRatioTable_IdleRareRewardRatioData, IDLERAREREWARDRATIOTABLE_IDLERAREREWARDRATIODATA_COLUMNS)

#define IDLESELECTREWARDRATIOTABLE_IDLESELECTREWARDRATIODATA_COLUMNS(X) \
    X(int32_t, stage_idx) \
    X(int32_t, reward_1_ratio) \
    X(int32_t, reward_2_ratio) \
    X(int32_t, reward_3_ratio) \
    X(int32_t, reward_4_ratio)
TABLE_ROW(IdleSelectRewardRatioTable_IdleSelectRewardRatioData, IDLESELECTREWARDRATIOTABLE_IDLESELECTREWARDRATIODATA_COLUMNS)

#define IDLERAREREWARDTABLE_IDLERAREREWARDDATA_COLUMNS(X) \
    X(int32_t, stage_idx) \
    X(JOB_TYPE, job) \
    X(std::vector<Reward>, reward_1_list) \
    X(std::vector<Reward>, reward_2_list) \
    X(std::vector<Reward>, reward_3_list) \
    X(std::vector<Reward>, reward_4_list)
TABLE_ROW(IdleRareRewardTable_IdleRareRewardData, IDLERAREREWARDTABLE_IDLERAREREWARDDATA_COLUMNS)

#define IDLESELECTREWARDTABLE_IDLESELECTREWARDDATA_COLUMNS(X) \
    X(int32_t, stage_idx) \
    X(int32_t, select_category) \
    X(std::vector<Reward>, reward_1_list) \
    X(std::vector<Reward>, reward_2_list) \
    X(std::vector<Reward>, reward_3_list) \
    X(std::vector<Reward>, reward_4_list)
TABLE_ROW(IdleSelectRewardTable_IdleSelectRewardData, IDLESELECTREWARDTABLE_IDLESELECTREWARDDATA_COLUMNS)

#define IDLEREWARDPACKCOSTTABLE_IDLEREWARDPACKCOSTDATA_COLUMNS(X) \
    X(int32_t, count) \
    X(std::vector<Cost>, cost_list)
TABLE_ROW(IdleRewardPackCostTable_IdleRewardPackCostData, IDLEREWARDPACKCOSTTABLE_IDLEREWARDPACKCOSTDATA_COLUMNS)

#define ARENABATTLECOSTTABLE_ARENABATTLECOSTDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(std::vector<Cost>, cost_list)
TABLE_ROW(ArenaBattleCostTable_ArenaBattleCostData, ARENABATTLECOSTTABLE_ARENABATTLECOSTDATA_COLUMNS)

#define ARENADAILYREWARDTABLE_ARENADAILYREWARDDATA_COLUMNS(X) \
    X(int32_t, rank) \
    X(std::vector<Reward>, reward_list)
TABLE_ROW(ArenaDailyRewardTable_ArenaDailyRewardData, ARENADAILYREWARDTABLE_ARENADAILYREWARDDATA_COLUMNS)

#define ARENASEASONREWARDTABLE_ARENASEASONREWARDDATA_COLUMNS(X) \
    X(int32_t, rank) \
    X(std::vector<Reward>, reward_list)
TABLE_ROW(ArenaSeasonRewardTable_ArenaSeasonRewardData, ARENASEASONREWARDTABLE_ARENASEASONREWARDDATA_COLUMNS)

#undef TABLE_IN_IDLE_ARENA
#define TABLE_IN_IDLE_ARENA(...) __VA_ARGS__
TABLE_AREA_CLASSES
#undef TABLE_IN_IDLE_ARENA
#define TABLE_IN_IDLE_ARENA(...)
