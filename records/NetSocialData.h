// Kind records of other players and list queries: overviews, arena, guilds, friends, sanctions, storage, maze.
#pragma once

#include "records/NetData.h"

/// Another player's public summary (PLAYER_OVERVIEW 5).
#define NET_PLAYER_OVERVIEW_DATA_FIELDS(X) \
    X(int64_t, pid) X(int64_t, uid) X(int32_t, gamedb_idx) X(std::string, name) X(std::string, guild_name) \
    X(int64_t, guild_id) X(int32_t, guild_mark) X(int32_t, guild_role) X(int32_t, level) X(int32_t, job) \
    X(int32_t, gender) X(int32_t, group_idx) X(DateTime, last_login_date) X(int32_t, portrait_idx)
// Declares kind records from field lists that NetDataJson.h also gives to the codec, so names and
// types here decide which keys are read and which values fit. Lists of these records are decoded
// by appending to the caller's vector, and an absent key adds nothing. Widths differ between
// records: group_idx is 32-bit here but 64-bit in the arena rank, so copying it across can narrow
// it. The guild board's serial_code is text because an unsigned id such as 18446744073709551615
// exceeds int64_t's maximum of 9223372036854775807. Its message can itself hold a JSON object,
// which the guild board records in NetGuildBookData.h decode.
NET_KIND_RECORD(NetPlayerOverviewData, NET_PLAYER_OVERVIEW_DATA_FIELDS)

/// Another player's arena copy (PLAYER_SNAPSHOT 36); the lists stay the server's bracket text.
#define NET_PLAYER_SNAPSHOT_DATA_FIELDS(X) \
    X(int64_t, serial_code) X(int64_t, pid) X(std::string, name) X(std::string, guild_name) X(int64_t, guild_id) \
    X(int32_t, guild_mark) X(int32_t, level) X(int32_t, job) X(int32_t, gender) X(std::string, passive_skill_list) \
    X(std::string, active_skill_list) X(std::string, equip_list) X(std::string, stat_list) \
    X(std::string, equip_option_list) X(int32_t, group_idx)
NET_KIND_RECORD(NetPlayerSnapshotData, NET_PLAYER_SNAPSHOT_DATA_FIELDS)

/// A guild (GUILD 3).
#define NET_GUILD_DATA_FIELDS(X) \
    X(int64_t, guild_id) X(std::string, name) X(int32_t, mark) X(DateTime, reg_date) X(int32_t, type) \
    X(int32_t, state) X(int32_t, guilddb_idx) X(int32_t, logdb_idx) X(int64_t, master_pid) \
    X(std::string, master_name) X(DateTime, master_last_play_date) X(std::string, greet_message) \
    X(int32_t, member_num) X(int32_t, member_max) X(int32_t, join_type) X(int32_t, rand_key)
NET_KIND_RECORD(NetGuildData, NET_GUILD_DATA_FIELDS)

/// One guild board post (GUILD_BOARD 57); serial_code is the post's unsigned 64-bit id written as decimal text.
#define NET_GUILD_BOARD_DATA_FIELDS(X) \
    X(std::string, serial_code) X(int64_t, guild_id) X(int64_t, pid) X(std::string, name) X(int32_t, type) \
    X(std::string, message) X(DateTime, reg_date) X(int32_t, state)
NET_KIND_RECORD(NetGuildBoardData, NET_GUILD_BOARD_DATA_FIELDS)

/// One friendship row (FRIEND 22).
#define NET_FRIEND_DATA_FIELDS(X) \
    X(int64_t, serial_code) X(int64_t, pid) X(int64_t, friend_pid) X(int32_t, friend_gamedb_idx) X(int32_t, state) \
    X(DateTime, last_greet_date) X(DateTime, reg_date)
NET_KIND_RECORD(NetFriendData, NET_FRIEND_DATA_FIELDS)

/// One arena rank (ARENA_RANK 11); group_idx is 64-bit here.
#define NET_ARENA_RANK_DATA_FIELDS(X) \
    X(int64_t, pid) X(int64_t, group_idx) X(std::string, name) X(std::string, guild_name) X(int32_t, guild_mark) \
    X(int32_t, score) X(int32_t, portrait_idx) X(int64_t, battle_point) X(int32_t, job) X(int64_t, player_snapshot)
NET_KIND_RECORD(NetArenaRankData, NET_ARENA_RANK_DATA_FIELDS)

/// One arena fight (ARENA_HISTORY 10).
#define NET_ARENA_HISTORY_DATA_FIELDS(X) \
    X(int64_t, serial_code) X(int64_t, attacker_pid) X(int64_t, defender_pid) X(int32_t, win_flag) \
    X(std::string, attacker_name) X(int64_t, attacker_battle_point) X(int32_t, attacker_score) \
    X(int32_t, attacker_portrait_idx) X(int32_t, attacker_job) X(int32_t, attacker_gamedb_idx) \
    X(int64_t, attacker_player_snapshot) X(std::string, defender_name) X(int64_t, defender_battle_point) \
    X(int32_t, defender_score) X(int32_t, defender_portrait_idx) X(int32_t, defender_job) \
    X(int32_t, defender_gamedb_idx) X(int64_t, defender_player_snapshot) X(DateTime, reg_date)
NET_KIND_RECORD(NetArenaHistoryData, NET_ARENA_HISTORY_DATA_FIELDS)

/// Unread notification counts (NOTIFICATION 33).
#define NET_NOTIFICATION_DATA_FIELDS(X) X(int64_t, pid) X(int32_t, type) X(int32_t, count)
NET_KIND_RECORD(NetNotificationData, NET_NOTIFICATION_DATA_FIELDS)

/// An account sanction (SANCTION 6).
#define NET_SANCTION_DATA_FIELDS(X) \
    X(int64_t, idx) X(int64_t, uid) X(int64_t, pid) X(int32_t, sanction_type) X(std::string, reason) \
    X(DateTime, start_date) X(DateTime, end_date) X(DateTime, reg_date) X(int32_t, state)
NET_KIND_RECORD(NetSanctionData, NET_SANCTION_DATA_FIELDS)

/// One stored goods entry (STORAGE 48).
#define NET_STORAGE_DATA_FIELDS(X) \
    X(int64_t, serial_code) X(int64_t, uid) X(int32_t, goods_type) X(int64_t, goods_serial_code) \
    X(int32_t, goods_attr_idx) X(int32_t, goods_amount)
NET_KIND_RECORD(NetStorageData, NET_STORAGE_DATA_FIELDS)

/// The player's maze run (MAZE 31).
#define NET_MAZE_DATA_FIELDS(X) \
    X(int64_t, pid) X(int32_t, season_id) X(DateTime, close_date) X(int32_t, open_level) X(int32_t, difficulty) \
    X(int32_t, current_floor) X(int32_t, current_tile) X(int64_t, tile_clear_state) X(int32_t, current_hp_ratio) \
    X(int32_t, current_mp_ratio) X(int32_t, tile_gimmick_1) X(int32_t, tile_gimmick_2) X(int32_t, tile_gimmick_3) \
    X(int32_t, tile_gimmick_4) X(int32_t, tile_gimmick_5) X(int32_t, tile_gimmick_6) X(int32_t, tile_gimmick_7) \
    X(int32_t, tile_gimmick_8) X(int32_t, tile_gimmick_9) X(int32_t, tile_gimmick_10) X(int32_t, tile_gimmick_11) \
    X(int32_t, tile_gimmick_12) X(int32_t, tile_gimmick_13) X(int32_t, tile_gimmick_14) \
    X(int32_t, tile_gimmick_15) X(int32_t, tile_gimmick_16) X(int32_t, tile_gimmick_17) \
    X(int32_t, tile_gimmick_18) X(int32_t, tile_gimmick_19) X(int32_t, tile_gimmick_20) \
    X(int32_t, tile_gimmick_21) X(int32_t, tile_gimmick_22) X(int32_t, tile_gimmick_23) \
    X(int32_t, tile_gimmick_24) X(int32_t, tile_gimmick_25) X(std::string, relic_list) X(int32_t, all_clear)
NET_KIND_RECORD(NetMazeData, NET_MAZE_DATA_FIELDS)
