// The rows of the actor, actor status, ability, player level and stat cost tables, with their columns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/enums/StatType.h"
#include "data/tables/SharedTableEnums.h"
#include "data/tables/TableEnums.h"
#include "data/values/Cost.h"
#include "data/values/StatParam.h"
#include "data/tables/TableClasses.h"

// Keeps each row's columns in one macro, a list of X(type, member) entries that a user expands by
// passing its own macro as X. TABLE_ROW takes the list here and DEFINE_TABLE_ROW_FIELDS takes the
// same list in the .cpp, so both work from the same types, names and order. After the rows,
// TABLE_IN_ACTOR is switched to pass its arguments through while TABLE_AREA_CLASSES expands, then
// set back to expand to nothing for the headers that follow.
#define ACTORTABLE_ACTORDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(ACTOR_TYPE, actor_type) \
    X(std::string, prefab) \
    X(ACTOR_PREFAB_TYPE, prefab_type) \
    X(STAT_TYPE, main_stat) \
    X(std::vector<int32_t>, attack_skills) \
    X(std::vector<int32_t>, active_skills) \
    X(std::vector<int32_t>, passive_skills) \
    X(std::vector<int32_t>, skill_sequence) \
    X(int32_t, collider_radius) \
    X(int32_t, height) \
    X(MOVE_TYPE, move_type) \
    X(int32_t, duration_ratio) \
    X(std::string, name) \
    X(int32_t, status_idx) \
    X(int32_t, costume_idx) \
    X(std::string, footstep_auido) \
    X(std::string, damage_audio) \
    X(std::string, death_auido)
// No `//` comment can stand between the entries of a list: the backslashes join the lines before
// comments are removed, so it would swallow the remaining columns. In the status row below, the
// order of stat_0 to stat_24 matters, because ActorStats::ApplyTableData lets a later column win:
// if stat_0 and stat_3 name the same stat type, the value from stat_3 stays.
TABLE_ROW(ActorTable_ActorData, ACTORTABLE_ACTORDATA_COLUMNS)

#define ACTORSTATUSTABLE_ACTORSTATUSDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(StatParam, stat_0) \
    X(StatParam, stat_1) \
    X(StatParam, stat_2) \
    X(StatParam, stat_3) \
    X(StatParam, stat_4) \
    X(StatParam, stat_5) \
    X(StatParam, stat_6) \
    X(StatParam, stat_7) \
    X(StatParam, stat_8) \
    X(StatParam, stat_9) \
    X(StatParam, stat_10) \
    X(StatParam, stat_11) \
    X(StatParam, stat_12) \
    X(StatParam, stat_13) \
    X(StatParam, stat_14) \
    X(StatParam, stat_15) \
    X(StatParam, stat_16) \
    X(StatParam, stat_17) \
    X(StatParam, stat_18) \
    X(StatParam, stat_19) \
    X(StatParam, stat_20) \
    X(StatParam, stat_21) \
    X(StatParam, stat_22) \
    X(StatParam, stat_23) \
    X(StatParam, stat_24)
TABLE_ROW(ActorStatusTable_ActorStatusData, ACTORSTATUSTABLE_ACTORSTATUSDATA_COLUMNS)

#define ABILITYTABLE_ABILITYDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(ABILITY_TARGET_TYPE, target_type) \
    X(std::vector<int32_t>, table_targets) \
    X(AbilityParam, param) \
    X(int32_t, battle_point)
TABLE_ROW(AbilityTable_AbilityData, ABILITYTABLE_ABILITYDATA_COLUMNS)

#define PLAYERLEVELTABLE_PLAYERLEVELDATA_COLUMNS(X) \
    X(int32_t, level) \
    X(int32_t, max_exp) \
    X(int32_t, stat_point)
TABLE_ROW(PlayerLevelTable_PlayerLevelData, PLAYERLEVELTABLE_PLAYERLEVELDATA_COLUMNS)

#define STATENHANCECOSTTABLE_STATENHANCECOSTDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(std::vector<Cost>, cost_list)
TABLE_ROW(StatEnhanceCostTable_StatEnhanceCostData, STATENHANCECOSTTABLE_STATENHANCECOSTDATA_COLUMNS)

#undef TABLE_IN_ACTOR
#define TABLE_IN_ACTOR(...) __VA_ARGS__
TABLE_AREA_CLASSES
#undef TABLE_IN_ACTOR
#define TABLE_IN_ACTOR(...)
