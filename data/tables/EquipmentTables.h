// Equipment, enhancement, upgrade, mix, bless and destiny tables.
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
#include "data/tables/Table.h"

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
TABLE_ROW(EquipmentTable_EquipmentData, EQUIPMENTTABLE_EQUIPMENTDATA_COLUMNS)
/// The Equipment table, keyed by idx.
class EquipmentTable : public KeyedTable<EquipmentTable_EquipmentData, &EquipmentTable_EquipmentData::idx> {
public:
    using EquipmentData = EquipmentTable_EquipmentData;
    EquipmentTable() : KeyedTable("Equipment") {}
};

#define EQUIPENHANCETABLE_EQUIPENHANCEDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(int32_t, level) \
    X(std::vector<StatParam>, stat_list)
TABLE_ROW(EquipEnhanceTable_EquipEnhanceData, EQUIPENHANCETABLE_EQUIPENHANCEDATA_COLUMNS)
/// The EquipEnhance table, keyed by idx then level.
class EquipEnhanceTable : public KeyedTable2<EquipEnhanceTable_EquipEnhanceData, &EquipEnhanceTable_EquipEnhanceData::idx, &EquipEnhanceTable_EquipEnhanceData::level> {
public:
    using EquipEnhanceData = EquipEnhanceTable_EquipEnhanceData;
    EquipEnhanceTable() : KeyedTable2("EquipEnhance") {}
};

#define EQUIPENHANCERATIOTABLE_EQUIPENHANCERATIODATA_COLUMNS(X) \
    X(int32_t, grade) \
    X(int32_t, level) \
    X(int32_t, success_ratio)
TABLE_ROW(EquipEnhanceRatioTable_EquipEnhanceRatioData, EQUIPENHANCERATIOTABLE_EQUIPENHANCERATIODATA_COLUMNS)
/// The EquipEnhanceRatio table, keyed by grade then level.
class EquipEnhanceRatioTable : public KeyedTable2<EquipEnhanceRatioTable_EquipEnhanceRatioData, &EquipEnhanceRatioTable_EquipEnhanceRatioData::grade, &EquipEnhanceRatioTable_EquipEnhanceRatioData::level> {
public:
    using EquipEnhanceRatioData = EquipEnhanceRatioTable_EquipEnhanceRatioData;
    EquipEnhanceRatioTable() : KeyedTable2("EquipEnhanceRatio") {}
};

#define EQUIPENHANCECOSTTABLE_EQUIPENHANCECOSTDATA_COLUMNS(X) \
    X(int32_t, grade) \
    X(int32_t, level) \
    X(std::vector<Cost>, cost_list)
TABLE_ROW(EquipEnhanceCostTable_EquipEnhanceCostData, EQUIPENHANCECOSTTABLE_EQUIPENHANCECOSTDATA_COLUMNS)
/// The EquipEnhanceCost table, keyed by grade then level.
class EquipEnhanceCostTable : public KeyedTable2<EquipEnhanceCostTable_EquipEnhanceCostData, &EquipEnhanceCostTable_EquipEnhanceCostData::grade, &EquipEnhanceCostTable_EquipEnhanceCostData::level> {
public:
    using EquipEnhanceCostData = EquipEnhanceCostTable_EquipEnhanceCostData;
    EquipEnhanceCostTable() : KeyedTable2("EquipEnhanceCost") {}
};

#define EQUIPUPGRADECOSTTABLE_EQUIPUPGRADECOSTDATA_COLUMNS(X) \
    X(int32_t, grade) \
    X(std::vector<Cost>, cost_list)
TABLE_ROW(EquipUpgradeCostTable_EquipUpgradeCostData, EQUIPUPGRADECOSTTABLE_EQUIPUPGRADECOSTDATA_COLUMNS)
/// The EquipUpgradeCost table, keyed by grade.
class EquipUpgradeCostTable : public KeyedTable<EquipUpgradeCostTable_EquipUpgradeCostData, &EquipUpgradeCostTable_EquipUpgradeCostData::grade> {
public:
    using EquipUpgradeCostData = EquipUpgradeCostTable_EquipUpgradeCostData;
    EquipUpgradeCostTable() : KeyedTable("EquipUpgradeCost") {}
};

#define EQUIPUPGRADEREWARDTABLE_EQUIPUPGRADEREWARDDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(int32_t, group_idx) \
    X(Reward, reward) \
    X(int32_t, ratio)
TABLE_ROW(EquipUpgradeRewardTable_EquipUpgradeRewardData, EQUIPUPGRADEREWARDTABLE_EQUIPUPGRADEREWARDDATA_COLUMNS)
/// The EquipUpgradeReward table, keyed by idx.
class EquipUpgradeRewardTable : public KeyedTable<EquipUpgradeRewardTable_EquipUpgradeRewardData, &EquipUpgradeRewardTable_EquipUpgradeRewardData::idx> {
public:
    using EquipUpgradeRewardData = EquipUpgradeRewardTable_EquipUpgradeRewardData;
    EquipUpgradeRewardTable() : KeyedTable("EquipUpgradeReward") {}
};

#define EQUIPMIXCOSTTABLE_EQUIPMIXCOSTDATA_COLUMNS(X) \
    X(int32_t, level) \
    X(std::vector<Cost>, cost_list)
TABLE_ROW(EquipMixCostTable_EquipMixCostData, EQUIPMIXCOSTTABLE_EQUIPMIXCOSTDATA_COLUMNS)
/// The EquipMixCost table, keyed by level.
class EquipMixCostTable : public KeyedTable<EquipMixCostTable_EquipMixCostData, &EquipMixCostTable_EquipMixCostData::level> {
public:
    using EquipMixCostData = EquipMixCostTable_EquipMixCostData;
    EquipMixCostTable() : KeyedTable("EquipMixCost") {}
};

#define EQUIPMIXREWARDTABLE_EQUIPMIXREWARDDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(int32_t, grade) \
    X(Reward, reward) \
    X(int32_t, ratio)
TABLE_ROW(EquipMixRewardTable_EquipMixRewardData, EQUIPMIXREWARDTABLE_EQUIPMIXREWARDDATA_COLUMNS)
/// The EquipMixReward table, keyed by idx.
class EquipMixRewardTable : public KeyedTable<EquipMixRewardTable_EquipMixRewardData, &EquipMixRewardTable_EquipMixRewardData::idx> {
public:
    using EquipMixRewardData = EquipMixRewardTable_EquipMixRewardData;
    EquipMixRewardTable() : KeyedTable("EquipMixReward") {}
};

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
/// The EquipBlessOption table, keyed by itemIdx then equip_type.
class EquipBlessOptionTable : public KeyedTable2<EquipBlessOptionTable_EquipBlessOptionData, &EquipBlessOptionTable_EquipBlessOptionData::itemIdx, &EquipBlessOptionTable_EquipBlessOptionData::equip_type> {
public:
    using EquipBlessOptionData = EquipBlessOptionTable_EquipBlessOptionData;
    EquipBlessOptionTable() : KeyedTable2("EquipBlessOption") {}
};

#define BLESSOPTIONTABLE_BLESSOPTIONDATA_COLUMNS(X) \
    X(int32_t, Id) \
    X(std::string, name_idx) \
    X(std::vector<Stat>, option_list)
TABLE_ROW(BlessOptionTable_BlessOptionData, BLESSOPTIONTABLE_BLESSOPTIONDATA_COLUMNS)
/// The BlessOption table, keyed by Id.
class BlessOptionTable : public KeyedTable<BlessOptionTable_BlessOptionData, &BlessOptionTable_BlessOptionData::Id> {
public:
    using BlessOptionData = BlessOptionTable_BlessOptionData;
    BlessOptionTable() : KeyedTable("BlessOption") {}
};

#define BLESSSCROLLTABLE_BLESSSCROLLDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(std::string, name_idx) \
    X(int32_t, grade) \
    X(SPRITE_ATLAS_TYPE, atlas_name) \
    X(std::string, icon_name) \
    X(std::string, item_name)
TABLE_ROW(BlessScrollTable_BlessScrollData, BLESSSCROLLTABLE_BLESSSCROLLDATA_COLUMNS)
/// The BlessScroll table, keyed by idx.
class BlessScrollTable : public KeyedTable<BlessScrollTable_BlessScrollData, &BlessScrollTable_BlessScrollData::idx> {
public:
    using BlessScrollData = BlessScrollTable_BlessScrollData;
    BlessScrollTable() : KeyedTable("BlessScroll") {}
};

#define RATIODESTINYTABLE_RATIODESTINYDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(int32_t, value)
TABLE_ROW(RatioDestinyTable_RatioDestinyData, RATIODESTINYTABLE_RATIODESTINYDATA_COLUMNS)
/// The RatioDestiny table, keyed by idx.
class RatioDestinyTable : public KeyedTable<RatioDestinyTable_RatioDestinyData, &RatioDestinyTable_RatioDestinyData::idx> {
public:
    using RatioDestinyData = RatioDestinyTable_RatioDestinyData;
    RatioDestinyTable() : KeyedTable("RatioDestiny") {}
};

