// TableUtil: lookups that answer "absent" instead of failing, shared ids, and the small rules joining tables.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/enums/JobType.h"
#include "data/enums/RewardType.h"
#include "data/tables/TableEnums.h"
#include "data/values/Cost.h"
#include "data/values/Reward.h"

// The rows the lookups answer with; a caller that reads one includes its area's rows header.
struct ArenaBattleCostTable_ArenaBattleCostData;
struct BlessOptionTable_BlessOptionData;
struct ChatChannelTable_ChatChannelData;
struct CommonBattlePassTable_CommonBattlePassData;
struct CostumeMixRewardTable_CostumeMixRewardData;
struct CostumeTable_CostumeData;
struct EquipMixRewardTable_EquipMixRewardData;
struct EquipmentTable_EquipmentData;
struct EventBattlePassTable_EventBattlePassData;
struct GachaPercentTable_GachaPercentData;
struct GuildMarkTable_GuildMarkData;
struct InfiniteTowerTable_InfiniteTowerData;
struct ItemTable_ItemData;
struct MainQuestTable_MainQuestData;
struct PlayerSkillTable_PlayerSkillData;
struct SelectiveBoxTable_SelectiveBoxData;
struct ShopProductTable_ShopProductData;
struct SkillTable_SkillData;
struct StatEnhanceCostTable_StatEnhanceCostData;
struct TicketCostTable_TicketCostData;

/// One line of a gacha rate popup: the grade, "확률\n1.2345 %", and the pick-up text when it has one.
struct GachaRateLine {
    int32_t Grade = 0;
    std::string RateText;
    std::optional<std::string> PickupText;
};

class TableUtil {
public:
    TableUtil() = delete;

    static constexpr int32_t FRIEND_TOKEN_ID = 500000;
    static constexpr int32_t MILEAGE_TOKEN_ID = 500001;
    static constexpr int32_t ARENA_TOKEN_ID = 500002;
    static constexpr int32_t GACHA_TICKET_EQUIPMENT = 111;
    static constexpr int32_t GACHA_TICKET_COSTUME = 101;
    /// Positions of the destiny table run from 1 to this.
    static constexpr int32_t DESTINY_COUNT = 10000;

    // Finds: the row, or null when the table has none under the key.
    static const ItemTable_ItemData* FindItemTableData(int32_t tableId);
    static const ShopProductTable_ShopProductData* FindShopProductTableData(int32_t tableId);
    static const SelectiveBoxTable_SelectiveBoxData* FindSelectableBoxTableData(int32_t tableId);
    static const CostumeTable_CostumeData* FindCostumeTableData(int32_t tableId);
    static const SkillTable_SkillData* FindSkillTableData(int32_t tableId);
    /// Note the order: skill id first, job second (the table's own keys are job, then skill).
    static const PlayerSkillTable_PlayerSkillData* FindPlayerSkillTableData(int32_t tableId, JOB_TYPE job);
    static const EquipmentTable_EquipmentData* FindEquipmentTableData(int32_t tableId);
    static const MainQuestTable_MainQuestData* FindMainQuestTableData(int32_t tableId, int32_t sequenceId);
    static const CommonBattlePassTable_CommonBattlePassData* FindCommonBattlePassTableData(int32_t tableId);
    static const EventBattlePassTable_EventBattlePassData* FindEventBattlePassTableData(int32_t tableId);
    static const GuildMarkTable_GuildMarkData* FindGuildMarkTableData(int32_t tableId);
    static const BlessOptionTable_BlessOptionData* FindBlessOptionTableData(int32_t tableId);
    static const ChatChannelTable_ChatChannelData* FindChatChannelData(const std::string& tableId);
    static const TicketCostTable_TicketCostData* FindTicketCostData(TICKET_TYPE ticketType);
    static const InfiniteTowerTable_InfiniteTowerData* FindInfinityTowerData(int32_t tableId);
    static const ArenaBattleCostTable_ArenaBattleCostData* FindArenaBattleCostTableData(int32_t tableId);
    static const StatEnhanceCostTable_StatEnhanceCostData* FindStatEnhanceCostData(int32_t tableId);

    /// Rows of the arena battle cost table.
    static int32_t GetArenaBattleCostCount();
    /// The price of the next arena battle after `todayArenaBattleCount` battles today: the row of battle n + 1,
    /// the last row for every battle beyond it; Cost(NONE, 0, 0) for a row without costs. Throws
    /// TableKeyNotFound when the table has no row under that key.
    static Cost GetArenaBattleCost(int32_t todayArenaBattleCount);
    /// The idle common rewards of the last cleared stage (a copy); absent when no stage is cleared (0). Throws
    /// TableKeyNotFound when the stage has no row.
    static std::optional<std::vector<Reward>> GetIdleCommonReward(int32_t lastClearStageIndex);
    /// The reward of a resource box: the first idle common reward of that type, its per-minute amount x hours x 60;
    /// the empty reward when none matches. The product is computed wide and saturates at the 32-bit range.
    static Reward FindResourceReward(std::pair<REWARD_TYPE, int32_t> resourceParam, int32_t lastClearStageIndex);
    /// Reads an item's parameter text "GOLD,2". Logs "parsing error" when it does not split into two parts;
    /// absent (and logged) when the type or the number cannot be read.
    static std::optional<std::pair<REWARD_TYPE, int32_t>> ParseItemParam(std::string_view param);

    /// The destiny position ((playerId mod 10000) + recordCount + offset + 1) mod 10000 + 1, always 1 to 10000.
    static int32_t GetDestinyPosition(int64_t playerId, int64_t recordCount, int64_t offset);
    /// The destiny value at a position; absent when the table lacks the row.
    static std::optional<int32_t> GetDestinyValue(int32_t position);

    /// The mix result for a pair of `grade` and one destiny value: rows of that grade in row order, the first whose
    /// running ratio sum exceeds the value. Null when none does — the caller must stop before consuming anything.
    static const EquipMixRewardTable_EquipMixRewardData* PickEquipMixReward(int32_t grade, int32_t destinyValue);
    static const CostumeMixRewardTable_CostumeMixRewardData* PickCostumeMixReward(int32_t grade, int32_t destinyValue);
    /// Logs every grade of the two mix result tables whose ratios do not cover the destiny range (so a pick could
    /// come out empty); returns the number of such grades. Run by TableManager::Initialize.
    static int CheckWeightedPickTables();

    /// The rate popup lines of a rate group, grades 6 down to 1, leaving out grades whose rate is 0.
    static std::vector<GachaRateLine> GetGachaRateLines(const GachaPercentTable_GachaPercentData& rates);
    /// A rate in millionths as a percentage with four decimals: 12345 -> "1.2345".
    static std::string FormatGachaRate(int64_t millionths);
};
