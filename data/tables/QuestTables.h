// The rows of the quest, battle pass and event pass tables, with their columns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/enums/QuestType.h"
#include "data/tables/SharedTableEnums.h"
#include "data/tables/TableEnums.h"
#include "data/values/Reward.h"
#include "data/tables/TableClasses.h"

// Declares the row types of quests and passes, then opens TABLE_IN_QUEST around TABLE_AREA_CLASSES
// so that this area's table classes are declared after the rows they use. Daily and weekly quests
// carry points, and separate reward rows pair a point value with a reward list. Passes come in
// three families, each with a row for the pass and a row per step that names its pass through
// battle_pass_idx and holds a free and a paid reward list. The common pass counts its steps in
// target_point, while the event and plain passes describe a step by a quest type, a target value
// and two parameters.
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
// A main quest is placed by two numbers, group_idx and sequence, and its pre_quest columns have
// the same pair shape, so neither half alone names a predecessor. Among the passes further down,
// the common one bounds its run with integer week counts, while the event and plain ones keep
// start_date and end_date as text, which has to be parsed before it can be compared with a time.
// The event and plain step lists have the same columns in the same order but are separate macros,
// so a change to one must be repeated in the other by hand.
TABLE_ROW(MainQuestTable_MainQuestData, MAINQUESTTABLE_MAINQUESTDATA_COLUMNS)

#define DAILYQUESTTABLE_DAILYQUESTDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(REPEAT_QUEST_TYPE, repeat_quest_type) \
    X(int32_t, clear_count) \
    X(int32_t, point)
TABLE_ROW(DailyQuestTable_DailyQuestData, DAILYQUESTTABLE_DAILYQUESTDATA_COLUMNS)

#define WEEKLYQUESTTABLE_WEEKLYQUESTDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(REPEAT_QUEST_TYPE, repeat_quest_type) \
    X(int32_t, clear_count) \
    X(int32_t, point)
TABLE_ROW(WeeklyQuestTable_WeeklyQuestData, WEEKLYQUESTTABLE_WEEKLYQUESTDATA_COLUMNS)

#define DAILYQUESTREWARDTABLE_DAILYQUESTREWARDDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(int32_t, point) \
    X(std::vector<Reward>, reward_list)
TABLE_ROW(DailyQuestRewardTable_DailyQuestRewardData, DAILYQUESTREWARDTABLE_DAILYQUESTREWARDDATA_COLUMNS)

#define WEEKLYQUESTREWARDTABLE_WEEKLYQUESTREWARDDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(int32_t, point) \
    X(std::vector<Reward>, reward_list)
TABLE_ROW(WeeklyQuestRewardTable_WeeklyQuestRewardData, WEEKLYQUESTREWARDTABLE_WEEKLYQUESTREWARDDATA_COLUMNS)

#define COMMONBATTLEPASSTABLE_COMMONBATTLEPASSDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(int32_t, start_week_count) \
    X(int32_t, end_week_count) \
    X(std::string, name_idx)
TABLE_ROW(CommonBattlePassTable_CommonBattlePassData, COMMONBATTLEPASSTABLE_COMMONBATTLEPASSDATA_COLUMNS)

#define COMMONBATTLEPASSREWARDTABLE_COMMONBATTLEPASSREWARDDATA_COLUMNS(X) \
    X(int32_t, battle_pass_idx) \
    X(int32_t, step) \
    X(int32_t, target_point) \
    X(std::vector<Reward>, free_reward_list) \
    X(std::vector<Reward>, pay_reward_list)
TABLE_ROW(CommonBattlePassRewardTable_CommonBattlePassRewardData, COMMONBATTLEPASSREWARDTABLE_COMMONBATTLEPASSREWARDDATA_COLUMNS)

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

#define BATTLEPASSTABLE_BATTLEPASSDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(std::string, start_date) \
    X(std::string, end_date)
TABLE_ROW(BattlePassTable_BattlePassData, BATTLEPASSTABLE_BATTLEPASSDATA_COLUMNS)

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

#undef TABLE_IN_QUEST
#define TABLE_IN_QUEST(...) __VA_ARGS__
TABLE_AREA_CLASSES
#undef TABLE_IN_QUEST
#define TABLE_IN_QUEST(...)
