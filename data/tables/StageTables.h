// The rows of the stage, idle field, tower, raid, world and town tables, with their columns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/enums/JobType.h"
#include "data/tables/TableEnums.h"
#include "data/values/MonsterParam.h"
#include "data/values/Reward.h"
#include "data/tables/TableClasses.h"

// Declares the row structs of the stage-related tables from column lists, so a member, its XML
// column and its parser all come from one X(type, name) entry. TABLE_ROW expands a list into
// value-initialised members, the declarations of Fields and LoadRows, and a memberwise equality.
// The two functions get their bodies where the same list is passed to DEFINE_TABLE_ROW_FIELDS, so
// both uses must share one list. After the rows, TABLE_IN_STAGE passes its arguments through just
// while TABLE_AREA_CLASSES expands, then is set to expand to nothing.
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
// The member name is also the XML element name, because the field list stringises it and the
// loader compares names exactly. Respelling mosnter_list here alone would make the loader warn
// once about an unknown column, ignore those cells and leave the list empty. The order of entries
// need not match the file, since cells are found by name. A row without boss_bgm_idx is kept with
// 0 there and counted in one warning per table, while a cell that fails to parse drops its whole
// row.
TABLE_ROW(StageTable_StageData, STAGETABLE_STAGEDATA_COLUMNS)

#define STAGEJOBREWARDTABLE_STAGEJOBREWARDDATA_COLUMNS(X) \
    X(int32_t, stage_idx) \
    X(JOB_TYPE, job) \
    X(std::vector<Reward>, reward_list)
TABLE_ROW(StageJobRewardTable_StageJobRewardData, STAGEJOBREWARDTABLE_STAGEJOBREWARDDATA_COLUMNS)

#define IDLESTAGETABLE_IDLESTAGEDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(std::string, bg_name) \
    X(std::string, name) \
    X(std::vector<MonsterParam>, mosnter_list)
TABLE_ROW(IdleStageTable_IdleStageData, IDLESTAGETABLE_IDLESTAGEDATA_COLUMNS)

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

#define WORLDTABLE_WORLDDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(int32_t, constant) \
    X(int32_t, init_channel_num) \
    X(int32_t, channel_max) \
    X(int32_t, player_max) \
    X(WORLD_TYPE, type)
TABLE_ROW(WorldTable_WorldData, WORLDTABLE_WORLDDATA_COLUMNS)

#define TOWNTABLE_TOWNDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(int32_t, bgm_idx)
TABLE_ROW(TownTable_TownData, TOWNTABLE_TOWNDATA_COLUMNS)

#define BUILDINGTABLE_BUILDINGDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(std::string, prefab_name)
TABLE_ROW(BuildingTable_BuildingData, BUILDINGTABLE_BUILDINGDATA_COLUMNS)

#define NPCTABLE_NPCDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(NPC_CATEGORY_TYPE, actor_type)
TABLE_ROW(NpcTable_NpcData, NPCTABLE_NPCDATA_COLUMNS)

#undef TABLE_IN_STAGE
#define TABLE_IN_STAGE(...) __VA_ARGS__
TABLE_AREA_CLASSES
#undef TABLE_IN_STAGE
#define TABLE_IN_STAGE(...)
