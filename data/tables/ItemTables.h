// The rows of the item, token, benefit and selectable box tables, with their columns; and the item assemble and
// create reward tables, which nothing loads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/enums/BagType.h"
#include "data/enums/JobType.h"
#include "data/tables/SharedTableEnums.h"
#include "data/tables/TableEnums.h"
#include "data/values/Cost.h"
#include "data/values/Reward.h"
#include "data/values/Stat.h"
#include "data/tables/TableClasses.h"

#define ITEMTABLE_ITEMDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(int32_t, tradeable) \
    X(ITEM_TYPE, item_type) \
    X(std::string, param) \
    X(int32_t, grade) \
    X(SPRITE_ATLAS_TYPE, atlas_name) \
    X(std::string, icon_name) \
    X(std::string, item_name) \
    X(std::string, item_description)
TABLE_ROW(ItemTable_ItemData, ITEMTABLE_ITEMDATA_COLUMNS)

#define TOKENTABLE_TOKENDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(std::string, desc) \
    X(std::string, name_idx) \
    X(SPRITE_ATLAS_TYPE, atlas_name) \
    X(std::string, icon_name)
TABLE_ROW(TokenTable_TokenData, TOKENTABLE_TOKENDATA_COLUMNS)

#define BENEFITTABLE_BENEFITDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(BENEFIT_TYPE, type) \
    X(int32_t, value) \
    X(std::vector<Stat>, stat_list)
TABLE_ROW(BenefitTable_BenefitData, BENEFITTABLE_BENEFITDATA_COLUMNS)

#define SELECTIVEBOXTABLE_SELECTIVEBOXDATA_COLUMNS(X) \
    X(int32_t, item_idx) \
    X(std::vector<Reward>, reward_list)
TABLE_ROW(SelectiveBoxTable_SelectiveBoxData, SELECTIVEBOXTABLE_SELECTIVEBOXDATA_COLUMNS)

#define ITEMASSEMBLETABLE_ITEMASSEMBLEDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(int32_t, base_item) \
    X(int32_t, base_item_level) \
    X(std::vector<Cost>, cost_list) \
    X(Reward, reward_1) \
    X(Reward, reward_2) \
    X(int32_t, assemble_sec) \
    X(int32_t, tradable_ratio) \
    X(int32_t, reward_1_ratio)
TABLE_ROW(ItemAssembleTable_ItemAssembleData, ITEMASSEMBLETABLE_ITEMASSEMBLEDATA_COLUMNS)
/// The ItemAssemble table, keyed by idx. Not in the table list: the client ships no file of it and never loads
/// it; its rows are data the server uses.
class ItemAssembleTable : public KeyedTable<ItemAssembleTable_ItemAssembleData, &ItemAssembleTable_ItemAssembleData::idx> {
public:
    using ItemAssembleData = ItemAssembleTable_ItemAssembleData;
    ItemAssembleTable();
    ~ItemAssembleTable() override;
};

#define CREATEREWARDTABLE_CREATEREWARDDATA_COLUMNS(X) \
    X(JOB_TYPE, job) \
    X(std::vector<Reward>, reward_list)
TABLE_ROW(CreateRewardTable_CreateRewardData, CREATEREWARDTABLE_CREATEREWARDDATA_COLUMNS)
/// The CreateReward table (what a new character of a job is given), keyed by job. Not in the table list, never
/// loaded: the server hands a new character its rewards.
class CreateRewardTable : public KeyedTable<CreateRewardTable_CreateRewardData, &CreateRewardTable_CreateRewardData::job> {
public:
    using CreateRewardData = CreateRewardTable_CreateRewardData;
    CreateRewardTable();
    ~CreateRewardTable() override;
};

#undef TABLE_IN_ITEM
#define TABLE_IN_ITEM(...) __VA_ARGS__
TABLE_AREA_CLASSES
#undef TABLE_IN_ITEM
#define TABLE_IN_ITEM(...)
