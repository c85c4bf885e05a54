// Quest, battle pass and event pass tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/enums/QuestType.h"
#include "data/tables/SharedTableEnums.h"
#include "data/tables/TableEnums.h"
#include "data/values/Reward.h"
#include "data/tables/Table.h"

#define MAINQUESTTABLE_MAINQUESTDATA_COLUMNS(X) \
    X(int32_t, group_idx) \
    X(int32_t, sequence) \
    X(int32_t, pre_quest_group_idx) \
    X(int32_t, pre_quest_group_sequence) \
    X(QUEST_TYPE, type) \
    X(int32_t, client_decide) \
    X(int32_t, target_value) \
    X(int32_t, param_1) \
    X(int32_t, param_2) \
    X(std::vector<Reward>, reward_list)
TABLE_ROW(MainQuestTable_MainQuestData, MAINQUESTTABLE_MAINQUESTDATA_COLUMNS)
/// The MainQuest table, keyed by group_idx then sequence.
class MainQuestTable : public KeyedTable2<MainQuestTable_MainQuestData, &MainQuestTable_MainQuestData::group_idx, &MainQuestTable_MainQuestData::sequence> {
public:
    using MainQuestData = MainQuestTable_MainQuestData;
    MainQuestTable() : KeyedTable2("MainQuest") {}
};

#define DAILYQUESTTABLE_DAILYQUESTDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(REPEAT_QUEST_TYPE, repeat_quest_type) \
    X(int32_t, clear_count) \
    X(int32_t, point)
TABLE_ROW(DailyQuestTable_DailyQuestData, DAILYQUESTTABLE_DAILYQUESTDATA_COLUMNS)
/// The DailyQuest table, keyed by idx.
class DailyQuestTable : public KeyedTable<DailyQuestTable_DailyQuestData, &DailyQuestTable_DailyQuestData::idx> {
public:
    using DailyQuestData = DailyQuestTable_DailyQuestData;
    DailyQuestTable() : KeyedTable("DailyQuest") {}
};

#define WEEKLYQUESTTABLE_WEEKLYQUESTDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(REPEAT_QUEST_TYPE, repeat_quest_type) \
    X(int32_t, clear_count) \
    X(int32_t, point)
TABLE_ROW(WeeklyQuestTable_WeeklyQuestData, WEEKLYQUESTTABLE_WEEKLYQUESTDATA_COLUMNS)
/// The WeeklyQuest table, keyed by idx.
class WeeklyQuestTable : public KeyedTable<WeeklyQuestTable_WeeklyQuestData, &WeeklyQuestTable_WeeklyQuestData::idx> {
public:
    using WeeklyQuestData = WeeklyQuestTable_WeeklyQuestData;
    WeeklyQuestTable() : KeyedTable("WeeklyQuest") {}
};

#define DAILYQUESTREWARDTABLE_DAILYQUESTREWARDDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(int32_t, point) \
    X(std::vector<Reward>, reward_list)
TABLE_ROW(DailyQuestRewardTable_DailyQuestRewardData, DAILYQUESTREWARDTABLE_DAILYQUESTREWARDDATA_COLUMNS)
/// The DailyQuestReward table, keyed by idx.
class DailyQuestRewardTable : public KeyedTable<DailyQuestRewardTable_DailyQuestRewardData, &DailyQuestRewardTable_DailyQuestRewardData::idx> {
public:
    using DailyQuestRewardData = DailyQuestRewardTable_DailyQuestRewardData;
    DailyQuestRewardTable() : KeyedTable("DailyQuestReward") {}
};

#define WEEKLYQUESTREWARDTABLE_WEEKLYQUESTREWARDDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(int32_t, point) \
    X(std::vector<Reward>, reward_list)
TABLE_ROW(WeeklyQuestRewardTable_WeeklyQuestRewardData, WEEKLYQUESTREWARDTABLE_WEEKLYQUESTREWARDDATA_COLUMNS)
/// The WeeklyQuestReward table, keyed by idx.
class WeeklyQuestRewardTable : public KeyedTable<WeeklyQuestRewardTable_WeeklyQuestRewardData, &WeeklyQuestRewardTable_WeeklyQuestRewardData::idx> {
public:
    using WeeklyQuestRewardData = WeeklyQuestRewardTable_WeeklyQuestRewardData;
    WeeklyQuestRewardTable() : KeyedTable("WeeklyQuestReward") {}
};

#define COMMONBATTLEPASSTABLE_COMMONBATTLEPASSDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(int32_t, start_week_count) \
    X(int32_t, end_week_count) \
    X(std::string, name_idx)
TABLE_ROW(CommonBattlePassTable_CommonBattlePassData, COMMONBATTLEPASSTABLE_COMMONBATTLEPASSDATA_COLUMNS)
/// The CommonBattlePass table, keyed by idx.
class CommonBattlePassTable : public KeyedTable<CommonBattlePassTable_CommonBattlePassData, &CommonBattlePassTable_CommonBattlePassData::idx> {
public:
    using CommonBattlePassData = CommonBattlePassTable_CommonBattlePassData;
    CommonBattlePassTable() : KeyedTable("CommonBattlePass") {}
};

#define COMMONBATTLEPASSREWARDTABLE_COMMONBATTLEPASSREWARDDATA_COLUMNS(X) \
    X(int32_t, battle_pass_idx) \
    X(int32_t, step) \
    X(int32_t, target_point) \
    X(std::vector<Reward>, free_reward_list) \
    X(std::vector<Reward>, pay_reward_list)
TABLE_ROW(CommonBattlePassRewardTable_CommonBattlePassRewardData, COMMONBATTLEPASSREWARDTABLE_COMMONBATTLEPASSREWARDDATA_COLUMNS)
/// The CommonBattlePassReward table, keyed by battle_pass_idx then step.
class CommonBattlePassRewardTable : public KeyedTable2<CommonBattlePassRewardTable_CommonBattlePassRewardData, &CommonBattlePassRewardTable_CommonBattlePassRewardData::battle_pass_idx, &CommonBattlePassRewardTable_CommonBattlePassRewardData::step> {
public:
    using CommonBattlePassRewardData = CommonBattlePassRewardTable_CommonBattlePassRewardData;
    CommonBattlePassRewardTable() : KeyedTable2("CommonBattlePassReward") {}
};

#define EVENTBATTLEPASSTABLE_EVENTBATTLEPASSDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(std::string, start_date) \
    X(std::string, end_date) \
    X(int32_t, only_paid) \
    X(std::string, name_idx) \
    X(SPRITE_ATLAS_TYPE, atlas_name) \
    X(std::string, icon_name) \
    X(std::string, banner_text)
TABLE_ROW(EventBattlePassTable_EventBattlePassData, EVENTBATTLEPASSTABLE_EVENTBATTLEPASSDATA_COLUMNS)
/// The EventBattlePass table, keyed by idx.
class EventBattlePassTable : public KeyedTable<EventBattlePassTable_EventBattlePassData, &EventBattlePassTable_EventBattlePassData::idx> {
public:
    using EventBattlePassData = EventBattlePassTable_EventBattlePassData;
    EventBattlePassTable() : KeyedTable("EventBattlePass") {}
};

#define EVENTBATTLEPASSSTEPTABLE_EVENTBATTLEPASSSTEPDATA_COLUMNS(X) \
    X(int32_t, battle_pass_idx) \
    X(int32_t, step) \
    X(QUEST_TYPE, quest_type) \
    X(int32_t, target_value) \
    X(int32_t, param_1) \
    X(int32_t, param_2) \
    X(std::vector<Reward>, free_reward_list) \
    X(std::vector<Reward>, pay_reward_list)
TABLE_ROW(EventBattlePassStepTable_EventBattlePassStepData, EVENTBATTLEPASSSTEPTABLE_EVENTBATTLEPASSSTEPDATA_COLUMNS)
/// The EventBattlePassStep table, keyed by battle_pass_idx then step.
class EventBattlePassStepTable : public KeyedTable2<EventBattlePassStepTable_EventBattlePassStepData, &EventBattlePassStepTable_EventBattlePassStepData::battle_pass_idx, &EventBattlePassStepTable_EventBattlePassStepData::step> {
public:
    using EventBattlePassStepData = EventBattlePassStepTable_EventBattlePassStepData;
    EventBattlePassStepTable() : KeyedTable2("EventBattlePassStep") {}
};

#define BATTLEPASSTABLE_BATTLEPASSDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(std::string, start_date) \
    X(std::string, end_date)
TABLE_ROW(BattlePassTable_BattlePassData, BATTLEPASSTABLE_BATTLEPASSDATA_COLUMNS)
/// The BattlePass table, keyed by idx.
class BattlePassTable : public KeyedTable<BattlePassTable_BattlePassData, &BattlePassTable_BattlePassData::idx> {
public:
    using BattlePassData = BattlePassTable_BattlePassData;
    BattlePassTable() : KeyedTable("BattlePass") {}
};

#define BATTLEPASSSTEPTABLE_BATTLEPASSSTEPDATA_COLUMNS(X) \
    X(int32_t, battle_pass_idx) \
    X(int32_t, step) \
    X(QUEST_TYPE, quest_type) \
    X(int32_t, target_value) \
    X(int32_t, param_1) \
    X(int32_t, param_2) \
    X(std::vector<Reward>, free_reward_list) \
    X(std::vector<Reward>, pay_reward_list)
TABLE_ROW(BattlePassStepTable_BattlePassStepData, BATTLEPASSSTEPTABLE_BATTLEPASSSTEPDATA_COLUMNS)
/// The BattlePassStep table, keyed by battle_pass_idx then step.
class BattlePassStepTable : public KeyedTable2<BattlePassStepTable_BattlePassStepData, &BattlePassStepTable_BattlePassStepData::battle_pass_idx, &BattlePassStepTable_BattlePassStepData::step> {
public:
    using BattlePassStepData = BattlePassStepTable_BattlePassStepData;
    BattlePassStepTable() : KeyedTable2("BattlePassStep") {}
};

