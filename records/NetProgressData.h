// Progress kind records of the snapshot: skills, cards, collections, portraits, stage clears, quests, passes, counters.
#pragma once

#include "records/NetData.h"

/// Skill entry (SKILL 45); attr_idx 1000 and 1100 are the HP and MP potion skills.
#define NET_SKILL_DATA_FIELDS(X) X(int64_t, pid) X(int32_t, attr_idx) X(int32_t, level) X(int32_t, mastery_reward_step)
NET_KIND_RECORD(NetSkillData, NET_SKILL_DATA_FIELDS)

/// Registered monster card (MONSTER_CARD 32).
#define NET_MONSTER_CARD_DATA_FIELDS(X) X(int64_t, pid) X(int32_t, attr_idx) X(int32_t, level)
NET_KIND_RECORD(NetMonsterCardData, NET_MONSTER_CARD_DATA_FIELDS)

/// Owned costume of the collection (COLLECTION 17).
#define NET_COLLECTION_DATA_FIELDS(X) X(int64_t, pid) X(int32_t, attr_idx) X(int64_t, reg_time)
NET_KIND_RECORD(NetCollectionData, NET_COLLECTION_DATA_FIELDS)

/// Owned portrait (PORTRAIT 38) and portrait border (BORDER 16).
#define NET_PORTRAIT_DATA_FIELDS(X) X(int64_t, pid) X(int32_t, attr_idx)
NET_KIND_RECORD(NetPortraitData, NET_PORTRAIT_DATA_FIELDS)
NET_KIND_RECORD(NetBorderData, NET_PORTRAIT_DATA_FIELDS)

/// Cleared stage (STAGE_CLEAR 47).
#define NET_STAGE_CLEAR_DATA_FIELDS(X) \
    X(int64_t, pid) X(int32_t, attr_idx) X(int32_t, difficulty) X(int32_t, time_stamp) \
    X(DateTime, stagnant_reward_date) X(DateTime, clear_date)
NET_KIND_RECORD(NetStageClearData, NET_STAGE_CLEAR_DATA_FIELDS)

/// Progress of one main-quest group (QUEST 42).
#define NET_QUEST_DATA_FIELDS(X) X(int64_t, pid) X(int32_t, attr_group_idx) X(int32_t, sequence) X(int32_t, progress)
NET_KIND_RECORD(NetQuestData, NET_QUEST_DATA_FIELDS)

#define NET_REPEAT_QUEST_STEPS(X) \
    X(int32_t, progress_1) X(int32_t, complete_1) X(int32_t, progress_2) X(int32_t, complete_2) \
    X(int32_t, progress_3) X(int32_t, complete_3) X(int32_t, progress_4) X(int32_t, complete_4) \
    X(int32_t, progress_5) X(int32_t, complete_5) X(int32_t, progress_6) X(int32_t, complete_6) \
    X(int32_t, progress_7) X(int32_t, complete_7) X(int32_t, progress_8) X(int32_t, complete_8) \
    X(int32_t, progress_9) X(int32_t, complete_9) X(int32_t, progress_10) X(int32_t, complete_10)

/// The daily repeat quests (DAILY_QUEST 21).
#define NET_DAILY_QUEST_DATA_FIELDS(X) X(int64_t, pid) X(int32_t, day_count) X(int32_t, reward_count) NET_REPEAT_QUEST_STEPS(X)
NET_KIND_RECORD(NetDailyQuestData, NET_DAILY_QUEST_DATA_FIELDS)

/// The weekly repeat quests (WEEKLY_QUEST 50).
#define NET_WEEKLY_QUEST_DATA_FIELDS(X) X(int64_t, pid) X(int32_t, week_count) X(int32_t, reward_count) NET_REPEAT_QUEST_STEPS(X)
NET_KIND_RECORD(NetWeeklyQuestData, NET_WEEKLY_QUEST_DATA_FIELDS)

/// One battle pass (BATTLE_PASS 14).
#define NET_BATTLE_PASS_DATA_FIELDS(X) \
    X(int64_t, pid) X(int32_t, attr_idx) X(int32_t, point) X(int32_t, paid) X(int32_t, free_rewarded_step) \
    X(int32_t, pay_rewarded_step)
NET_KIND_RECORD(NetBattlePassData, NET_BATTLE_PASS_DATA_FIELDS)

/// A counter per action (PLAY_HISTORY 37).
#define NET_PLAY_HISTORY_DATA_FIELDS(X) X(int64_t, pid) X(int32_t, type) X(int64_t, count)
NET_KIND_RECORD(NetPlayHistoryData, NET_PLAY_HISTORY_DATA_FIELDS)

/// Gacha counts (GACHA_HISTORY 23).
#define NET_GACHA_HISTORY_DATA_FIELDS(X) \
    X(int64_t, pid) X(int32_t, attr_idx) X(int32_t, today_count) X(int32_t, total_count) X(DateTime, last_gacha_date)
NET_KIND_RECORD(NetGachaHistoryData, NET_GACHA_HISTORY_DATA_FIELDS)

/// Sold count of a shop product.
#define NET_SHOP_PRODUCT_DATA_FIELDS(X) X(int64_t, pid) X(int32_t, attr_shop_product_idx) X(int32_t, sold_count)
NET_KIND_RECORD(NetShopProductData, NET_SHOP_PRODUCT_DATA_FIELDS)
