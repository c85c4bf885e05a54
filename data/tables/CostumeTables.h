// The rows of the costume, costume mix and actor costume tables, with their columns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/enums/EquipType.h"
#include "data/tables/SharedTableEnums.h"
#include "data/values/Cost.h"
#include "data/values/CostumeParam.h"
#include "data/values/Reward.h"
#include "data/values/Stat.h"
#include "data/tables/TableClasses.h"

// Lists the columns of each costume row once, as X(type, member) entries, for TABLE_ROW here and
// DEFINE_TABLE_ROW_FIELDS in the .cpp. TABLE_IN_COSTUME passes its arguments through only around
// TABLE_AREA_CLASSES, below the rows, and the .cpp switches it on again for the class bodies.
#define COSTUMETABLE_COSTUMEDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(EQUIP_TYPE, equip_type) \
    X(int32_t, grade) \
    X(int32_t, mixable) \
    X(std::vector<Stat>, stat_list) \
    X(int32_t, skill_idx) \
    X(int32_t, visual_idx) \
    X(int32_t, sell_gold) \
    X(std::string, name_idx) \
    X(std::string, desc_idx) \
    X(SPRITE_ATLAS_TYPE, atlas_name) \
    X(std::string, icon_name) \
    X(std::string, costume_name)
// The column type decides what a cell may hold: name_idx and desc_idx are text and take the cell
// as it stands, while skill_idx must be a 32-bit decimal integer or empty, and empty leaves the
// member at its default.
TABLE_ROW(CostumeTable_CostumeData, COSTUMETABLE_COSTUMEDATA_COLUMNS)

#define COSTUMEMIXCOSTTABLE_COSTUMEMIXCOSTDATA_COLUMNS(X) \
    X(int32_t, level) \
    X(std::vector<Cost>, cost_list)
TABLE_ROW(CostumeMixCostTable_CostumeMixCostData, COSTUMEMIXCOSTTABLE_COSTUMEMIXCOSTDATA_COLUMNS)

#define COSTUMEMIXREWARDTABLE_COSTUMEMIXREWARDDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(int32_t, grade) \
    X(Reward, reward) \
    X(int32_t, ratio)
TABLE_ROW(CostumeMixRewardTable_CostumeMixRewardData, COSTUMEMIXREWARDTABLE_COSTUMEMIXREWARDDATA_COLUMNS)

#define ACTORCOSTUMETABLE_ACTORCOSTUMEDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(std::vector<CostumeParam>, costumes)
TABLE_ROW(ActorCostumeTable_ActorCostumeData, ACTORCOSTUMETABLE_ACTORCOSTUMEDATA_COLUMNS)

#undef TABLE_IN_COSTUME
#define TABLE_IN_COSTUME(...) __VA_ARGS__
TABLE_AREA_CLASSES
#undef TABLE_IN_COSTUME
#define TABLE_IN_COSTUME(...)
