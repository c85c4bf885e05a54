// Stage, idle field, tower, raid, world and town tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/enums/JobType.h"
#include "data/tables/TableEnums.h"
#include "data/values/MonsterParam.h"
#include "data/values/Reward.h"
#include "data/tables/Table.h"

#define STAGETABLE_STAGEDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(int32_t, pre_stage_idx) \
    X(std::vector<Reward>, reward_list) \
    X(std::string, bg_name) \
    X(std::string, name) \
    X(int32_t, limit_time_ratio) \
    X(STAGE_TYPE, stage_type) \
    X(std::vector<MonsterParam>, mosnter_list) \
    X(int32_t, wave_time_ratio) \
    X(std::vector<MonsterParam>, event_monster_list) \
    X(int32_t, rush_limit_count) \
    X(int32_t, monster_count) \
    X(MonsterParam, boss) \
    X(int32_t, idle_stage_idx) \
    X(int32_t, bgm_idx) \
    X(int32_t, boss_bgm_idx)
TABLE_ROW(StageTable_StageData, STAGETABLE_STAGEDATA_COLUMNS)
/// The Stage table, keyed by idx.
class StageTable : public KeyedTable<StageTable_StageData, &StageTable_StageData::idx> {
public:
    using StageData = StageTable_StageData;
    StageTable() : KeyedTable("Stage") {}
};

#define STAGEJOBREWARDTABLE_STAGEJOBREWARDDATA_COLUMNS(X) \
    X(int32_t, stage_idx) \
    X(JOB_TYPE, job) \
    X(std::vector<Reward>, reward_list)
TABLE_ROW(StageJobRewardTable_StageJobRewardData, STAGEJOBREWARDTABLE_STAGEJOBREWARDDATA_COLUMNS)
/// The StageJobReward table, keyed by stage_idx then job.
class StageJobRewardTable : public KeyedTable2<StageJobRewardTable_StageJobRewardData, &StageJobRewardTable_StageJobRewardData::stage_idx, &StageJobRewardTable_StageJobRewardData::job> {
public:
    using StageJobRewardData = StageJobRewardTable_StageJobRewardData;
    StageJobRewardTable() : KeyedTable2("StageJobReward") {}
};

#define IDLESTAGETABLE_IDLESTAGEDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(std::string, bg_name) \
    X(std::string, name) \
    X(std::vector<MonsterParam>, mosnter_list)
TABLE_ROW(IdleStageTable_IdleStageData, IDLESTAGETABLE_IDLESTAGEDATA_COLUMNS)
/// The IdleStage table, keyed by idx.
class IdleStageTable : public KeyedTable<IdleStageTable_IdleStageData, &IdleStageTable_IdleStageData::idx> {
public:
    using IdleStageData = IdleStageTable_IdleStageData;
    IdleStageTable() : KeyedTable("IdleStage") {}
};

#define INFINITETOWERTABLE_INFINITETOWERDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(std::vector<Reward>, reward_list) \
    X(std::string, bg_name) \
    X(std::string, name) \
    X(int32_t, limit_time_ratio) \
    X(STAGE_TYPE, stage_type) \
    X(std::vector<MonsterParam>, mosnter_list) \
    X(int32_t, wave_time_ratio) \
    X(std::vector<MonsterParam>, event_monster_list) \
    X(int32_t, rush_limit_count) \
    X(int32_t, monster_count) \
    X(MonsterParam, boss) \
    X(int32_t, bgm_idx) \
    X(int32_t, boss_bgm_idx)
TABLE_ROW(InfiniteTowerTable_InfiniteTowerData, INFINITETOWERTABLE_INFINITETOWERDATA_COLUMNS)
/// The InfiniteTower table, keyed by idx.
class InfiniteTowerTable : public KeyedTable<InfiniteTowerTable_InfiniteTowerData, &InfiniteTowerTable_InfiniteTowerData::idx> {
public:
    using InfiniteTowerData = InfiniteTowerTable_InfiniteTowerData;
    InfiniteTowerTable() : KeyedTable("InfiniteTower") {}
};

#define RAIDTABLE_RAIDDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(int32_t, required_level) \
    X(std::vector<Reward>, limited_reward_list) \
    X(std::vector<Reward>, reward_list) \
    X(std::string, bg_name) \
    X(std::string, name) \
    X(int32_t, limit_time_sec) \
    X(STAGE_TYPE, stage_type) \
    X(std::vector<MonsterParam>, mosnter_list) \
    X(std::string, bgm)
TABLE_ROW(RaidTable_RaidData, RAIDTABLE_RAIDDATA_COLUMNS)
/// The Raid table, keyed by idx.
class RaidTable : public KeyedTable<RaidTable_RaidData, &RaidTable_RaidData::idx> {
public:
    using RaidData = RaidTable_RaidData;
    RaidTable() : KeyedTable("Raid") {}
};

#define WORLDTABLE_WORLDDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(int32_t, constant) \
    X(int32_t, init_channel_num) \
    X(int32_t, channel_max) \
    X(int32_t, player_max) \
    X(WORLD_TYPE, type)
TABLE_ROW(WorldTable_WorldData, WORLDTABLE_WORLDDATA_COLUMNS)
/// The World table, keyed by idx.
class WorldTable : public KeyedTable<WorldTable_WorldData, &WorldTable_WorldData::idx> {
public:
    using WorldData = WorldTable_WorldData;
    WorldTable() : KeyedTable("World") {}
};

#define TOWNTABLE_TOWNDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(int32_t, bgm_idx)
TABLE_ROW(TownTable_TownData, TOWNTABLE_TOWNDATA_COLUMNS)
/// The Town table, keyed by idx.
class TownTable : public KeyedTable<TownTable_TownData, &TownTable_TownData::idx> {
public:
    using TownData = TownTable_TownData;
    TownTable() : KeyedTable("Town") {}
};

#define BUILDINGTABLE_BUILDINGDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(std::string, prefab_name)
TABLE_ROW(BuildingTable_BuildingData, BUILDINGTABLE_BUILDINGDATA_COLUMNS)
/// The Building table, keyed by idx.
class BuildingTable : public KeyedTable<BuildingTable_BuildingData, &BuildingTable_BuildingData::idx> {
public:
    using BuildingData = BuildingTable_BuildingData;
    BuildingTable() : KeyedTable("Building") {}
};

#define NPCTABLE_NPCDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(NPC_CATEGORY_TYPE, actor_type)
TABLE_ROW(NpcTable_NpcData, NPCTABLE_NPCDATA_COLUMNS)
/// The Npc table, keyed by idx.
class NpcTable : public KeyedTable<NpcTable_NpcData, &NpcTable_NpcData::idx> {
public:
    using NpcData = NpcTable_NpcData;
    NpcTable() : KeyedTable("Npc") {}
};

