// NetDataJson: the JSON codec of every server record, by field name, plus list decoding.
#pragma once

#include <string_view>
#include <vector>

#include "engine/base/Result.h"
#include "records/NetBagData.h"
#include "records/NetGuildBookData.h"
#include "records/NetInfoRecords.h"
#include "records/NetMailMarketData.h"
#include "records/NetPlayerData.h"
#include "records/NetProgressData.h"
#include "records/NetSocialData.h"
#include "records/json/NetJsonFwd.h"
#include "records/json/NetReply.h"

/// Every record class with its field list; the codec is generated from this one list.
#define NET_ALL_RECORDS(R) \
    R(NetBagData, NET_BAG_DATA_FIELDS, true) \
    R(NetBenefitData, NET_BENEFIT_DATA_FIELDS, true) \
    R(NetItemAssembleData, NET_ITEM_ASSEMBLE_DATA_FIELDS, true) \
    R(NetMasteryData, NET_MASTERY_DATA_FIELDS, true) \
    R(NetPlayerData, NET_PLAYER_DATA_FIELDS, true) \
    R(NetSkillData, NET_SKILL_DATA_FIELDS, true) \
    R(NetMonsterCardData, NET_MONSTER_CARD_DATA_FIELDS, true) \
    R(NetCollectionData, NET_COLLECTION_DATA_FIELDS, true) \
    R(NetPortraitData, NET_PORTRAIT_DATA_FIELDS, true) \
    R(NetBorderData, NET_PORTRAIT_DATA_FIELDS, true) \
    R(NetStageClearData, NET_STAGE_CLEAR_DATA_FIELDS, true) \
    R(NetQuestData, NET_QUEST_DATA_FIELDS, true) \
    R(NetDailyQuestData, NET_DAILY_QUEST_DATA_FIELDS, true) \
    R(NetWeeklyQuestData, NET_WEEKLY_QUEST_DATA_FIELDS, true) \
    R(NetBattlePassData, NET_BATTLE_PASS_DATA_FIELDS, true) \
    R(NetPlayHistoryData, NET_PLAY_HISTORY_DATA_FIELDS, true) \
    R(NetGachaHistoryData, NET_GACHA_HISTORY_DATA_FIELDS, true) \
    R(NetShopProductData, NET_SHOP_PRODUCT_DATA_FIELDS, true) \
    R(NetPlayerOverviewData, NET_PLAYER_OVERVIEW_DATA_FIELDS, true) \
    R(NetPlayerSnapshotData, NET_PLAYER_SNAPSHOT_DATA_FIELDS, true) \
    R(NetGuildData, NET_GUILD_DATA_FIELDS, true) \
    R(NetGuildBoardData, NET_GUILD_BOARD_DATA_FIELDS, true) \
    R(NetFriendData, NET_FRIEND_DATA_FIELDS, true) \
    R(NetArenaRankData, NET_ARENA_RANK_DATA_FIELDS, true) \
    R(NetArenaHistoryData, NET_ARENA_HISTORY_DATA_FIELDS, true) \
    R(NetNotificationData, NET_NOTIFICATION_DATA_FIELDS, true) \
    R(NetSanctionData, NET_SANCTION_DATA_FIELDS, true) \
    R(NetStorageData, NET_STORAGE_DATA_FIELDS, true) \
    R(NetMazeData, NET_MAZE_DATA_FIELDS, true) \
    R(NetMailboxData, NET_MAILBOX_DATA_FIELDS, true) \
    R(NetMailboxGuildInfoData, NET_MAILBOX_GUILD_INFO_DATA_FIELDS, true) \
    R(NetMarketData, NET_MARKET_DATA_FIELDS, true) \
    R(NetGuestBookData, NET_GUEST_BOOK_DATA_FIELDS, true) \
    R(NetGuildBoardTextData, NET_GUILD_BOARD_TEXT_DATA_FIELDS, true) \
    R(NetGuildBoardBanData, NET_GUILD_BOARD_BAN_DATA_FIELDS, true) \
    R(NetGuildBoardAppointRoleData, NET_GUILD_BOARD_APPOINT_ROLE_DATA_FIELDS, true) \
    R(NetGuildApplicantData, NET_GUILD_APPLICANT_DATA_FIELDS, true) \
    R(NetGuildInvitationData, NET_GUILD_INVITATION_DATA_FIELDS, true) \
    R(NetMageData, NET_MAGE_DATA_FIELDS, true) \
    R(NetChatInfo, NET_CHAT_INFO_FIELDS, false) \
    R(NetGamePlayerInfo, NET_GAME_PLAYER_INFO_FIELDS, false) \
    R(NetRaidInfo, NET_RAID_INFO_FIELDS, false) \
    R(NetWorldInfo, NET_WORLD_INFO_FIELDS, false) \
    R(NetRewardInfo, NET_REWARD_INFO_FIELDS, false) \
    R(NetStringPairInfo, NET_STRING_PAIR_INFO_FIELDS, false) \
    R(NetIntStringPairInfo, NET_INT_STRING_PAIR_INFO_FIELDS, false) \
    R(NetIntPairInfo, NET_INT_PAIR_INFO_FIELDS, false) \
    R(NetMarketCategoryInfo, NET_MARKET_CATEGORY_INFO_FIELDS, false)

// Decoding reads a received document (NetReply::Root() or a value in it), never throws and never trusts the
// server's types:
// - a value that is not an object (or a text holding one) is no record: logged, an error, `out` unchanged;
// - a key that repeats counts by its last value;
// - keys without a field are ignored; fields without a key (or with null) keep their zero value;
// - a field of the wrong type or out of range is logged and keeps its zero value; the record still decodes,
//   except as a list element whose key field (the id the list is searched or merged by) is the unreadable one:
//   that element is logged and left out of the list;
//   Integer fields take JSON integers, integral numbers and decimal texts; text fields take texts (a number
//   becomes its decimal text); date-time fields take the server's date text, converted to UTC.
#define NET_DECLARE_RECORD_CODEC(Name, FIELDS, KIND)                                     \
    /** Decodes one record from a JSON object (or a text holding one). */                 \
    engine::Result<void> DecodeNetRecord(NetValue json, Name& out);                       \
    /** The record as a JSON object, keys in field order (`_type` first for kinds). */    \
    NetJson EncodeNetRecord(const Name& record);                                          \
    /** Appends every decodable element of the array under `key` (not those with an unreadable key field); \
        absent key: nothing. */                                                           \
    void DecodeNetRecordList(NetValue reply, std::string_view key, std::vector<Name>& out);
NET_ALL_RECORDS(NET_DECLARE_RECORD_CODEC)
#undef NET_DECLARE_RECORD_CODEC

/// The server's date text for a date-time field ("yyyy-MM-ddTHH:mm:ss.fffZ").
std::string NetDateText(const DateTime& value);
