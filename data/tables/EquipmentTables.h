// The rows of the equipment, enhancement, upgrade, mix, bless and destiny tables, with their columns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/enums/EquipType.h"
#include "data/enums/JobType.h"
#include "data/tables/SharedTableEnums.h"
#include "data/values/Cost.h"
#include "data/values/Reward.h"
#include "data/values/Stat.h"
#include "data/values/StatParam.h"
#include "data/tables/TableClasses.h"

// Defines the equipment rows from macro column lists, each handed to TABLE_ROW directly after it,
// and then expands the area's table classes with TABLE_IN_EQUIPMENT switched on for that one step.
// The rows differ in the columns that tell their entries apart: the enhancement ratio and cost
// rows carry both grade and level, the upgrade cost row only grade, and the equipment mix cost row
// only level. A column is added or retyped in its list, and every entry but the last must end in a
// backslash, or the macro stops there and the remaining entries become stray code.
#define EQUIPMENTTABLE_EQUIPMENTDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(EQUIP_TYPE, equip_type) \
    X(int32_t, grade) \
    X(std::vector<JOB_TYPE>, require_job) \
    X(int32_t, require_level) \
    X(int32_t, mixable) \
    X(std::vector<StatParam>, stat_list) \
    X(int32_t, skill_idx) \
    X(int32_t, visual_idx) \
    X(int32_t, sell_gold) \
    X(std::string, name_idx) \
    X(int32_t, desc_idx) \
    X(SPRITE_ATLAS_TYPE, atlas_name) \
    X(std::string, icon_name) \
    X(std::string, costume_name) \
    X(int32_t, enhance_idx) \
    X(Stat, mastery_25_stat) \
    X(Stat, mastery_50_stat) \
    X(Stat, mastery_100_stat) \
    X(std::vector<Reward>, mastery_25_reward_list) \
    X(std::vector<Reward>, mastery_50_reward_list) \
    X(std::vector<Reward>, mastery_100_reward_list)
// A type in these lists must not contain a comma outside parentheses, since the preprocessor would
// split it into two arguments of X; std::vector<Stat> is fine, a two-parameter template is not.
// StatParam and Stat are separate types: stat_list uses the first here and in the enhancement row,
// the mastery stats and the bless option_list use the second. Unlike the costume row, desc_idx is
// an integer, so a text key there fails to parse. In the bless option row each slot has its option
// list and its ratio list in two separate cells, so an edit to one list does not carry over to the
// other.
TABLE_ROW(EquipmentTable_EquipmentData, EQUIPMENTTABLE_EQUIPMENTDATA_COLUMNS)

#define EQUIPENHANCETABLE_EQUIPENHANCEDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(int32_t, level) \
    X(std::vector<StatParam>, stat_list)
TABLE_ROW(EquipEnhanceTable_EquipEnhanceData, EQUIPENHANCETABLE_EQUIPENHANCEDATA_COLUMNS)

#define EQUIPENHANCERATIOTABLE_EQUIPENHANCERATIODATA_COLUMNS(X) \
    X(int32_t, grade) \
    X(int32_t, level) \
    X(int32_t, success_ratio)
TABLE_ROW(EquipEnhanceRatioTable_EquipEnhanceRatioData, EQUIPENHANCERATIOTABLE_EQUIPENHANCERATIODATA_COLUMNS)

#define EQUIPENHANCECOSTTABLE_EQUIPENHANCECOSTDATA_COLUMNS(X) \
    X(int32_t, grade) \
    X(int32_t, level) \
    X(std::vector<Cost>, cost_list)
TABLE_ROW(EquipEnhanceCostTable_EquipEnhanceCostData, EQUIPENHANCECOSTTABLE_EQUIPENHANCECOSTDATA_COLUMNS)

#define EQUIPUPGRADECOSTTABLE_EQUIPUPGRADECOSTDATA_COLUMNS(X) \
    X(int32_t, grade) \
    X(std::vector<Cost>, cost_list)
TABLE_ROW(EquipUpgradeCostTable_EquipUpgradeCostData, EQUIPUPGRADECOSTTABLE_EQUIPUPGRADECOSTDATA_COLUMNS)

#define EQUIPUPGRADEREWARDTABLE_EQUIPUPGRADEREWARDDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(int32_t, group_idx) \
    X(Reward, reward) \
    X(int32_t, ratio)
TABLE_ROW(EquipUpgradeRewardTable_EquipUpgradeRewardData, EQUIPUPGRADEREWARDTABLE_EQUIPUPGRADEREWARDDATA_COLUMNS)

#define EQUIPMIXCOSTTABLE_EQUIPMIXCOSTDATA_COLUMNS(X) \
    X(int32_t, level) \
    X(std::vector<Cost>, cost_list)
TABLE_ROW(EquipMixCostTable_EquipMixCostData, EQUIPMIXCOSTTABLE_EQUIPMIXCOSTDATA_COLUMNS)

#define EQUIPMIXREWARDTABLE_EQUIPMIXREWARDDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(int32_t, grade) \
    X(Reward, reward) \
    X(int32_t, ratio)
TABLE_ROW(EquipMixRewardTable_EquipMixRewardData, EQUIPMIXREWARDTABLE_EQUIPMIXREWARDDATA_COLUMNS)

#define EQUIPBLESSOPTIONTABLE_EQUIPBLESSOPTIONDATA_COLUMNS(X) \
    X(int32_t, itemIdx) \
    X(EQUIP_TYPE, equip_type) \
    X(std::vector<int32_t>, slot_0_option_list) \
    X(std::vector<int32_t>, slot_0_option_ratio) \
    X(std::vector<int32_t>, slot_1_option_list) \
    X(std::vector<int32_t>, slot_1_option_ratio) \
    X(std::vector<int32_t>, slot_2_option_list) \
    X(std::vector<int32_t>, slot_2_option_ratio) \
    X(std::vector<int32_t>, slot_3_option_list) \
    X(std::vector<int32_t>, slot_3_option_ratio)
TABLE_ROW(EquipBlessOptionTable_EquipBlessOptionData, EQUIPBLESSOPTIONTABLE_EQUIPBLESSOPTIONDATA_COLUMNS)

#define BLESSOPTIONTABLE_BLESSOPTIONDATA_COLUMNS(X) \
    X(int32_t, Id) \
    X(std::string, name_idx) \
    X(std::vector<Stat>, option_list)
TABLE_ROW(BlessOptionTable_BlessOptionData, BLESSOPTIONTABLE_BLESSOPTIONDATA_COLUMNS)

#define BLESSSCROLLTABLE_BLESSSCROLLDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(std::string, name_idx) \
    X(int32_t, grade) \
    X(SPRITE_ATLAS_TYPE, atlas_name) \
    X(std::string, icon_name) \
    X(std::string, item_name)
TABLE_ROW(BlessScrollTable_BlessScrollData, BLESSSCROLLTABLE_BLESSSCROLLDATA_COLUMNS)

#define RATIODESTINYTABLE_RATIODESTINYDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(int32_t, value)
TABLE_ROW(RatioDestinyTable_RatioDestinyData, RATIODESTINYTABLE_RATIODESTINYDATA_COLUMNS)

#undef TABLE_IN_EQUIPMENT
#define TABLE_IN_EQUIPMENT(...) __VA_ARGS__
TABLE_AREA_CLASSES
#undef TABLE_IN_EQUIPMENT
#define TABLE_IN_EQUIPMENT(...)
