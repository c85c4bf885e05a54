// The rows of the costume collection and monster card tables, with their columns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/tables/TableEnums.h"
#include "data/values/Cost.h"
#include "data/values/Stat.h"
#include "data/tables/TableClasses.h"

// Describes each row as a macro list of typed columns, which TABLE_ROW turns into the row here.
// The area's table classes are expanded only after the rows, while TABLE_IN_COLLECTION passes its
// arguments through; emptying it afterwards keeps them from being expanded again by a later
// header.
#define COLLECTIONGROUPTABLE_COLLECTIONGROUPDATA_COLUMNS(X) \
    X(int32_t, group) \
    X(std::vector<int32_t>, set_list) \
    X(std::string, title) \
    X(int32_t, grade)
// List cells differ in shape by element type. An integer list such as set_list is written [1,2,3],
// and an empty entry fails the cell, while a Stat or Cost list has one bracket group per value.
TABLE_ROW(CollectionGroupTable_CollectionGroupData, COLLECTIONGROUPTABLE_COLLECTIONGROUPDATA_COLUMNS)

#define COLLECTIONSETTABLE_COLLECTIONSETDATA_COLUMNS(X) \
    X(int32_t, group) \
    X(int32_t, set_count) \
    X(std::vector<Stat>, stat_list)
TABLE_ROW(CollectionSetTable_CollectionSetData, COLLECTIONSETTABLE_COLLECTIONSETDATA_COLUMNS)

#define MONSTERCARDSETTABLE_MONSTERCARDSETDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(std::vector<int32_t>, set_list) \
    X(MONSTER_CARD_SET_TYPE, set_type) \
    X(std::string, name_idx) \
    X(int32_t, grade) \
    X(std::vector<Stat>, level_1_stat_list) \
    X(std::vector<Stat>, level_2_stat_list) \
    X(std::vector<Stat>, level_3_stat_list) \
    X(std::vector<Stat>, level_4_stat_list) \
    X(std::vector<Stat>, level_5_stat_list)
TABLE_ROW(MonsterCardSetTable_MonsterCardSetData, MONSTERCARDSETTABLE_MONSTERCARDSETDATA_COLUMNS)

#define MONSTERCARDENHANCECOSTTABLE_MONSTERCARDENHANCECOSTDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(int32_t, card_amount) \
    X(std::vector<Cost>, cost_list)
TABLE_ROW(MonsterCardEnhanceCostTable_MonsterCardEnhanceCostData, MONSTERCARDENHANCECOSTTABLE_MONSTERCARDENHANCECOSTDATA_COLUMNS)

#undef TABLE_IN_COLLECTION
#define TABLE_IN_COLLECTION(...) __VA_ARGS__
TABLE_AREA_CLASSES
#undef TABLE_IN_COLLECTION
#define TABLE_IN_COLLECTION(...)
