// Plain records (no kind): chat lines, room and world players, raid rooms, world channels, rewards, pairs.
#pragma once

#include "records/NetData.h"

/// One chat line.
#define NET_CHAT_INFO_FIELDS(X) \
    X(std::string, channelName) X(int32_t, channelIndex) X(int32_t, sequenceId) X(int32_t, type) X(int64_t, uid) \
    X(int64_t, pid) X(std::string, name) X(int32_t, portrait_idx) X(std::string, picture) X(std::string, message) \
    X(DateTime, regDate) X(std::string, guild_name) X(int32_t, guild_mark)
NET_PLAIN_RECORD(NetChatInfo, NET_CHAT_INFO_FIELDS)

/// A player present in a raid room or town world.
#define NET_GAME_PLAYER_INFO_FIELDS(X) \
    X(int64_t, uid) X(int64_t, pid) X(std::string, name) X(int32_t, level) X(std::string, guild_name) \
    X(int32_t, guild_mark) X(int32_t, job_idx) X(int32_t, position) X(int32_t, gender) \
    X(int32_t, hide_look_main_hand) X(int32_t, hide_look_sub_hand) X(int32_t, hide_look_head) \
    X(int32_t, hide_look_chest) X(int32_t, hide_look_cape) X(int32_t, hide_look_hair) X(int32_t, hide_look_body) \
    X(int32_t, hide_look_face) X(int32_t, hide_face_up) X(int32_t, hide_face_down) X(std::string, equip_list) \
    X(std::string, equip_option_list) X(std::string, passive_skill_list) X(std::string, active_skill_list) \
    X(std::string, stat_list) X(int32_t, ready)
NET_PLAIN_RECORD(NetGamePlayerInfo, NET_GAME_PLAYER_INFO_FIELDS)

/// One open raid room.
#define NET_RAID_INFO_FIELDS(X) \
    X(std::string, roomId) X(int32_t, attrIdx) X(std::string, roomServerId) X(int32_t, playerMax) \
    X(int32_t, playerCount) X(std::string, title) X(std::string, leaderName) X(int32_t, locked)
NET_PLAIN_RECORD(NetRaidInfo, NET_RAID_INFO_FIELDS)

/// One town-world channel.
#define NET_WORLD_INFO_FIELDS(X) \
    X(int32_t, worldIdx) X(int32_t, channelIndex) X(std::string, roomServerId) X(int32_t, playerMax) \
    X(int32_t, playerCount)
NET_PLAIN_RECORD(NetWorldInfo, NET_WORLD_INFO_FIELDS)

/// One reward of a server reply (type is a REWARD_TYPE value).
#define NET_REWARD_INFO_FIELDS(X) X(int32_t, type) X(int32_t, idx) X(int32_t, amount)
NET_PLAIN_RECORD(NetRewardInfo, NET_REWARD_INFO_FIELDS)

/// A pair of texts.
#define NET_STRING_PAIR_INFO_FIELDS(X) X(std::string, first) X(std::string, second)
NET_PLAIN_RECORD(NetStringPairInfo, NET_STRING_PAIR_INFO_FIELDS)

/// A player property change: `first` a PLAYER_PROPERTY_TYPE id, `second` the new value as text.
#define NET_INT_STRING_PAIR_INFO_FIELDS(X) X(int32_t, first) X(std::string, second)
NET_PLAIN_RECORD(NetIntStringPairInfo, NET_INT_STRING_PAIR_INFO_FIELDS)

/// A pair of integers (product id and bought count; gacha id and free count).
#define NET_INT_PAIR_INFO_FIELDS(X) X(int32_t, first) X(int32_t, second)
NET_PLAIN_RECORD(NetIntPairInfo, NET_INT_PAIR_INFO_FIELDS)
