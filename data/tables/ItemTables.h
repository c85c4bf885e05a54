// The rows of the item, token, benefit and selectable box tables, with their columns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/enums/BagType.h"
#include "data/tables/SharedTableEnums.h"
#include "data/tables/TableEnums.h"
#include "data/values/Reward.h"
#include "data/values/Stat.h"
#include "data/tables/Table.h"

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

