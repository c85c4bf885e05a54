// NetFullPlayerData: the decoded reply of the full player snapshot ("getFullPlayerData").
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Result.h"
#include "records/NetBagData.h"
#include "records/NetPlayerData.h"
#include "records/NetProgressData.h"
#include "records/json/NetReply.h"

/// Result fields named like the reply keys. The four bag lists are told apart by key, not by the entries'
/// own bag type. The player data store adopts these values when it applies a snapshot.
struct NetFullPlayerData {
    int32_t resultCode = 0;
    NetPlayerData player;
    std::vector<NetBagData> itemList;
    std::vector<NetBagData> equipmentList;
    std::vector<NetBagData> costumeList;
    std::vector<NetBagData> tokenList;
    std::vector<NetSkillData> skillList;
    std::vector<NetMasteryData> masteryList;
    std::vector<NetStageClearData> stageClearList;
    std::vector<NetQuestData> questList;
    std::vector<NetBenefitData> benefitList;
    std::vector<NetBattlePassData> battlePassList;
    std::vector<NetPortraitData> portraitList;
    std::vector<NetBorderData> borderList;
    std::vector<NetMonsterCardData> monsterCardList;
    std::vector<NetCollectionData> collectionList;
    std::vector<NetItemAssembleData> itemAssembleList;
    std::vector<NetPlayHistoryData> playHistoryList;
    NetDailyQuestData dailyQuest;
    NetWeeklyQuestData weeklyQuest;
};

/// Reads "resultCode" (0 when absent or not an integer), and every other key only when it is 1. An error (logged)
/// when the reply is not an object; a missing or malformed "player" record is logged and also an error, since a
/// snapshot without its player row cannot be applied. Bad list elements are logged and skipped.
engine::Result<void> DecodeFullPlayerData(NetValue reply, NetFullPlayerData& out);
