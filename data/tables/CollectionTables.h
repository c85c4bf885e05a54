// Costume collection and monster card tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/tables/TableEnums.h"
#include "data/values/Cost.h"
#include "data/values/Stat.h"
#include "data/tables/Table.h"

#define COLLECTIONGROUPTABLE_COLLECTIONGROUPDATA_COLUMNS(X) \
    X(int32_t, group) \
    X(std::vector<int32_t>, set_list) \
    X(std::string, title) \
    X(int32_t, grade)
TABLE_ROW(CollectionGroupTable_CollectionGroupData, COLLECTIONGROUPTABLE_COLLECTIONGROUPDATA_COLUMNS)
/// The CollectionGroup table, keyed by group.
class CollectionGroupTable : public KeyedTable<CollectionGroupTable_CollectionGroupData, &CollectionGroupTable_CollectionGroupData::group> {
public:
    using CollectionGroupData = CollectionGroupTable_CollectionGroupData;
    CollectionGroupTable() : KeyedTable("CollectionGroup") {}
};

#define COLLECTIONSETTABLE_COLLECTIONSETDATA_COLUMNS(X) \
    X(int32_t, group) \
    X(int32_t, set_count) \
    X(std::vector<Stat>, stat_list)
TABLE_ROW(CollectionSetTable_CollectionSetData, COLLECTIONSETTABLE_COLLECTIONSETDATA_COLUMNS)
/// The CollectionSet table, keyed by group then set_count.
class CollectionSetTable : public KeyedTable2<CollectionSetTable_CollectionSetData, &CollectionSetTable_CollectionSetData::group, &CollectionSetTable_CollectionSetData::set_count> {
public:
    using CollectionSetData = CollectionSetTable_CollectionSetData;
    CollectionSetTable() : KeyedTable2("CollectionSet") {}
};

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
/// The MonsterCardSet table, keyed by idx.
class MonsterCardSetTable : public KeyedTable<MonsterCardSetTable_MonsterCardSetData, &MonsterCardSetTable_MonsterCardSetData::idx> {
public:
    using MonsterCardSetData = MonsterCardSetTable_MonsterCardSetData;
    MonsterCardSetTable() : KeyedTable("MonsterCardSet") {}
};

#define MONSTERCARDENHANCECOSTTABLE_MONSTERCARDENHANCECOSTDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(int32_t, card_amount) \
    X(std::vector<Cost>, cost_list)
TABLE_ROW(MonsterCardEnhanceCostTable_MonsterCardEnhanceCostData, MONSTERCARDENHANCECOSTTABLE_MONSTERCARDENHANCECOSTDATA_COLUMNS)
/// The MonsterCardEnhanceCost table, keyed by idx.
class MonsterCardEnhanceCostTable : public KeyedTable<MonsterCardEnhanceCostTable_MonsterCardEnhanceCostData, &MonsterCardEnhanceCostTable_MonsterCardEnhanceCostData::idx> {
public:
    using MonsterCardEnhanceCostData = MonsterCardEnhanceCostTable_MonsterCardEnhanceCostData;
    MonsterCardEnhanceCostTable() : KeyedTable("MonsterCardEnhanceCost") {}
};

