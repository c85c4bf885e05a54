// NetPlayerData: the player row of the snapshot and of the login chain (kind PLAYER 35).
#pragma once

#include "records/NetData.h"

/// equip_serial_N is the serial code worn in EQUIP_SLOT_TYPE slot N (0 = empty); the hide flags are 1 when that
/// costume layer is hidden.
#define NET_PLAYER_DATA_FIELDS(X) \
    X(int64_t, pid) X(int64_t, uid) X(std::string, name) X(std::string, guild_name) X(int64_t, guild_id) \
    X(int32_t, guild_mark) X(int32_t, level) X(int32_t, job) X(int64_t, diamond) X(int64_t, gold) \
    X(int64_t, red_gold) X(int64_t, guild_coin) X(int64_t, friend_coin) X(int64_t, arena_coin) X(int64_t, exp) \
    X(int32_t, state) X(DateTime, daily_update_date) X(int32_t, gender) X(DateTime, last_login_date) \
    X(int32_t, last_login_version) X(DateTime, last_idle_reward_date) X(DateTime, last_daily_idle_reward_date) \
    X(DateTime, last_daily_free_reward_date) \
    X(int64_t, equip_serial_0) X(int64_t, equip_serial_1) X(int64_t, equip_serial_2) X(int64_t, equip_serial_3) \
    X(int64_t, equip_serial_4) X(int64_t, equip_serial_5) X(int64_t, equip_serial_6) X(int64_t, equip_serial_7) \
    X(int64_t, equip_serial_8) X(int64_t, equip_serial_9) X(int64_t, equip_serial_10) X(int64_t, equip_serial_11) \
    X(int64_t, equip_serial_12) X(int64_t, equip_serial_13) X(int64_t, equip_serial_14) \
    X(int64_t, equip_serial_15) X(int64_t, equip_serial_16) X(int64_t, equip_serial_17) \
    X(int64_t, equip_serial_18) X(int64_t, equip_serial_19) X(int64_t, equip_serial_20) \
    X(int64_t, active_skill_idx_0) X(int64_t, active_skill_idx_1) X(int64_t, active_skill_idx_2) \
    X(int64_t, active_skill_idx_3) X(int32_t, last_world_idx) X(int64_t, skill_point) X(int32_t, stat_point) \
    X(int32_t, stat_str) X(int32_t, stat_con) X(int32_t, stat_dex) X(int32_t, stat_agi) X(int32_t, stat_int) \
    X(int32_t, stat_wis) X(int32_t, item_bag_max) X(int32_t, equipment_bag_max) X(int32_t, costume_bag_max) \
    X(DateTime, reg_date) X(int64_t, save_count) X(int32_t, today_arena_battle_count) X(int32_t, today_raid_count) \
    X(int32_t, today_friend_greet_count) X(int32_t, today_idle_reward_pack_receive_count) \
    X(DateTime, last_name_change_date) X(int32_t, idle_selected_category) X(int32_t, advertise_pass) \
    X(std::string, picture) X(int32_t, portrait_idx) X(int32_t, border_idx) X(int32_t, group_idx) X(int32_t, like) \
    X(int32_t, today_item_assemble_count) X(int32_t, item_assemble_max_per_day) X(int32_t, infinite_tower_step) \
    X(int32_t, today_infinite_tower_count) X(int32_t, create_guild_ticket) X(int32_t, hide_look_main_hand) \
    X(int32_t, hide_look_sub_hand) X(int32_t, hide_look_head) X(int32_t, hide_look_chest) \
    X(int32_t, hide_look_cape) X(int32_t, hide_look_hair) X(int32_t, hide_look_body) X(int32_t, hide_look_face) \
    X(int32_t, hide_face_up) X(int32_t, hide_face_down) X(int64_t, tutorial_step_0) X(int64_t, tutorial_step_1)
// Turns the field list above into the player record, while NetDataJson.h passes the same list to
// the codec, so a field's name is also its JSON key and its position is its place in the encoded
// object. Renaming a field changes what is read: the old key is then ignored and the field stays
// zero without an error. The declared type sets the range: 3000000000 fits gold (int64_t), but for
// level (int32_t) it is out of range, is logged and leaves 0. A zero can therefore mean an absent,
// null or unreadable value. DecodeFullPlayerData fails when the reply has no usable player record.
NET_KIND_RECORD(NetPlayerData, NET_PLAYER_DATA_FIELDS)
