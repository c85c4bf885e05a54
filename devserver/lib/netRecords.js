// The client's server records: every record kind with its fields in wire order, and their JSON form.
'use strict';

// A field list reads "name:type ..." in the order the client declares them; types are i32, i64, text and date.
function record(kind, fields) {
  return {
    kind,
    fields: fields
      .trim()
      .split(/\s+/)
      .map((f) => {
        const [name, type] = f.split(':');
        return { name, type };
      }),
  };
}

/// Kind records carry their NET_DATA_TYPE as "_type"; plain records (kind null) carry none.
const RECORDS = {
  NetBagData: record(13, `serial_code:i64 pid:i64 type:i32 attr_idx:i32 level:i32 option_idx_0:i32 option_idx_1:i32
    option_idx_2:i32 option_idx_3:i32 tradeable:i32 amount:i32 locked:i32 reg_time:i64
    reg_time_order:i32`),
  NetBenefitData: record(15, `serial_code:i64 pid:i64 uid:i64 attr_idx:i32 start_date:date expire_date:date infinite:i32`),
  NetItemAssembleData: record(25, `serial_code:i64 pid:i64 attr_idx:i32 time_stamp:i32 assemble_date:date`),
  NetMasteryData: record(30, `pid:i64 attr_idx:i32 level:i32 mastery_reward_step:i32 reg_time:i64`),
  NetPlayerData: record(35, `pid:i64 uid:i64 name:text guild_name:text guild_id:i64 guild_mark:i32 level:i32 job:i32 diamond:i64
    gold:i64 red_gold:i64 guild_coin:i64 friend_coin:i64 arena_coin:i64 exp:i64 state:i32
    daily_update_date:date gender:i32 last_login_date:date last_login_version:i32
    last_idle_reward_date:date last_daily_idle_reward_date:date last_daily_free_reward_date:date
    equip_serial_0:i64 equip_serial_1:i64 equip_serial_2:i64 equip_serial_3:i64 equip_serial_4:i64
    equip_serial_5:i64 equip_serial_6:i64 equip_serial_7:i64 equip_serial_8:i64 equip_serial_9:i64
    equip_serial_10:i64 equip_serial_11:i64 equip_serial_12:i64 equip_serial_13:i64 equip_serial_14:i64
    equip_serial_15:i64 equip_serial_16:i64 equip_serial_17:i64 equip_serial_18:i64 equip_serial_19:i64
    equip_serial_20:i64 active_skill_idx_0:i64 active_skill_idx_1:i64 active_skill_idx_2:i64
    active_skill_idx_3:i64 last_world_idx:i32 skill_point:i64 stat_point:i32 stat_str:i32 stat_con:i32
    stat_dex:i32 stat_agi:i32 stat_int:i32 stat_wis:i32 item_bag_max:i32 equipment_bag_max:i32
    costume_bag_max:i32 reg_date:date save_count:i64 today_arena_battle_count:i32 today_raid_count:i32
    today_friend_greet_count:i32 today_idle_reward_pack_receive_count:i32 last_name_change_date:date
    idle_selected_category:i32 advertise_pass:i32 picture:text portrait_idx:i32 border_idx:i32
    group_idx:i32 like:i32 today_item_assemble_count:i32 item_assemble_max_per_day:i32
    infinite_tower_step:i32 today_infinite_tower_count:i32 create_guild_ticket:i32
    hide_look_main_hand:i32 hide_look_sub_hand:i32 hide_look_head:i32 hide_look_chest:i32
    hide_look_cape:i32 hide_look_hair:i32 hide_look_body:i32 hide_look_face:i32 hide_face_up:i32
    hide_face_down:i32 tutorial_step_0:i64 tutorial_step_1:i64`),
  NetSkillData: record(45, `pid:i64 attr_idx:i32 level:i32 mastery_reward_step:i32`),
  NetMonsterCardData: record(32, `pid:i64 attr_idx:i32 level:i32`),
  NetCollectionData: record(17, `pid:i64 attr_idx:i32 reg_time:i64`),
  NetPortraitData: record(38, `pid:i64 attr_idx:i32`),
  NetBorderData: record(16, `pid:i64 attr_idx:i32`),
  NetStageClearData: record(47, `pid:i64 attr_idx:i32 difficulty:i32 time_stamp:i32 stagnant_reward_date:date clear_date:date`),
  NetQuestData: record(42, `pid:i64 attr_group_idx:i32 sequence:i32 progress:i32`),
  NetDailyQuestData: record(21, `pid:i64 day_count:i32 reward_count:i32 progress_1:i32 complete_1:i32 progress_2:i32 complete_2:i32
    progress_3:i32 complete_3:i32 progress_4:i32 complete_4:i32 progress_5:i32 complete_5:i32
    progress_6:i32 complete_6:i32 progress_7:i32 complete_7:i32 progress_8:i32 complete_8:i32
    progress_9:i32 complete_9:i32 progress_10:i32 complete_10:i32`),
  NetWeeklyQuestData: record(50, `pid:i64 week_count:i32 reward_count:i32 progress_1:i32 complete_1:i32 progress_2:i32 complete_2:i32
    progress_3:i32 complete_3:i32 progress_4:i32 complete_4:i32 progress_5:i32 complete_5:i32
    progress_6:i32 complete_6:i32 progress_7:i32 complete_7:i32 progress_8:i32 complete_8:i32
    progress_9:i32 complete_9:i32 progress_10:i32 complete_10:i32`),
  NetBattlePassData: record(14, `pid:i64 attr_idx:i32 point:i32 paid:i32 free_rewarded_step:i32 pay_rewarded_step:i32`),
  NetPlayHistoryData: record(37, `pid:i64 type:i32 count:i64`),
  NetGachaHistoryData: record(23, `pid:i64 attr_idx:i32 today_count:i32 total_count:i32 last_gacha_date:date`),
  NetPlayerOverviewData: record(5, `pid:i64 uid:i64 gamedb_idx:i32 name:text guild_name:text guild_id:i64 guild_mark:i32 guild_role:i32
    level:i32 job:i32 gender:i32 group_idx:i32 last_login_date:date portrait_idx:i32`),
  NetPlayerSnapshotData: record(36, `serial_code:i64 pid:i64 name:text guild_name:text guild_id:i64 guild_mark:i32 level:i32 job:i32
    gender:i32 passive_skill_list:text active_skill_list:text equip_list:text stat_list:text
    equip_option_list:text group_idx:i32`),
  NetGuildData: record(3, `guild_id:i64 name:text mark:i32 reg_date:date type:i32 state:i32 guilddb_idx:i32 logdb_idx:i32
    master_pid:i64 master_name:text master_last_play_date:date greet_message:text member_num:i32
    member_max:i32 join_type:i32 rand_key:i32`),
  NetGuildBoardData: record(57, `serial_code:text guild_id:i64 pid:i64 name:text type:i32 message:text reg_date:date state:i32`),
  NetFriendData: record(22, `serial_code:i64 pid:i64 friend_pid:i64 friend_gamedb_idx:i32 state:i32 last_greet_date:date
    reg_date:date`),
  NetArenaRankData: record(11, `pid:i64 group_idx:i64 name:text guild_name:text guild_mark:i32 score:i32 portrait_idx:i32
    battle_point:i64 job:i32 player_snapshot:i64`),
  NetArenaHistoryData: record(10, `serial_code:i64 attacker_pid:i64 defender_pid:i64 win_flag:i32 attacker_name:text
    attacker_battle_point:i64 attacker_score:i32 attacker_portrait_idx:i32 attacker_job:i32
    attacker_gamedb_idx:i32 attacker_player_snapshot:i64 defender_name:text defender_battle_point:i64
    defender_score:i32 defender_portrait_idx:i32 defender_job:i32 defender_gamedb_idx:i32
    defender_player_snapshot:i64 reg_date:date`),
  NetNotificationData: record(33, `pid:i64 type:i32 count:i32`),
  NetSanctionData: record(6, `idx:i64 uid:i64 pid:i64 sanction_type:i32 reason:text start_date:date end_date:date reg_date:date
    state:i32`),
  NetStorageData: record(48, `serial_code:i64 uid:i64 goods_type:i32 goods_serial_code:i64 goods_attr_idx:i32 goods_amount:i32`),
  NetMazeData: record(31, `pid:i64 season_id:i32 close_date:date open_level:i32 difficulty:i32 current_floor:i32
    current_tile:i32 tile_clear_state:i64 current_hp_ratio:i32 current_mp_ratio:i32 tile_gimmick_1:i32
    tile_gimmick_2:i32 tile_gimmick_3:i32 tile_gimmick_4:i32 tile_gimmick_5:i32 tile_gimmick_6:i32
    tile_gimmick_7:i32 tile_gimmick_8:i32 tile_gimmick_9:i32 tile_gimmick_10:i32 tile_gimmick_11:i32
    tile_gimmick_12:i32 tile_gimmick_13:i32 tile_gimmick_14:i32 tile_gimmick_15:i32 tile_gimmick_16:i32
    tile_gimmick_17:i32 tile_gimmick_18:i32 tile_gimmick_19:i32 tile_gimmick_20:i32 tile_gimmick_21:i32
    tile_gimmick_22:i32 tile_gimmick_23:i32 tile_gimmick_24:i32 tile_gimmick_25:i32 relic_list:text
    all_clear:i32`),
  NetMarketData: record(28, `serial_code:i64 pid:i64 name:text state:i32 buyer_pid:i64 buyer_name:text goods_type:i32
    goods_serial_code:i64 goods_amount:i32 goods_attr_idx:i32 goods_level:i32 option_idx_0:i32 option_idx_1:i32
    option_idx_2:i32 option_idx_3:i32 price:i32 tradeable:i32 reg_date:date sell_date:date`),
  NetMailboxData: record(27, `serial_code:i64 receiver_pid:i64 sender_pid:i64 sender_name:text mail_type:i32 reward_type:i32
    reward_idx:i32 reward_amount:i32 message:text expire_date:date received:i32 received_date:date reg_date:date
    target:i32`),
  NetGuestBookData: record(24, `serial_code:i64 pid:i64 guest_pid:i64 guest_name:text type:i32 message:text reg_date:date`),
  NetMarketCategoryInfo: record(null, `attrIdx:i32 level:i32 lowPrice:i64 count:i32`),
  NetChatInfo: record(null, `channelName:text channelIndex:i32 sequenceId:i32 type:i32 uid:i64 pid:i64 name:text
    portrait_idx:i32 picture:text message:text regDate:date guild_name:text guild_mark:i32`),
  NetGamePlayerInfo: record(null, `uid:i64 pid:i64 name:text level:i32 guild_name:text guild_mark:i32 job_idx:i32 position:i32
    gender:i32 hide_look_main_hand:i32 hide_look_sub_hand:i32 hide_look_head:i32 hide_look_chest:i32
    hide_look_cape:i32 hide_look_hair:i32 hide_look_body:i32 hide_look_face:i32 hide_face_up:i32
    hide_face_down:i32 equip_list:text equip_option_list:text passive_skill_list:text
    active_skill_list:text stat_list:text ready:i32`),
  NetRaidInfo: record(null, `roomId:text attrIdx:i32 roomServerId:text playerMax:i32 playerCount:i32 title:text leaderName:text
    locked:i32`),
  NetWorldInfo: record(null, `worldIdx:i32 channelIndex:i32 roomServerId:text playerMax:i32 playerCount:i32`),
  NetRewardInfo: record(null, `type:i32 idx:i32 amount:i32`),
  NetStringPairInfo: record(null, `first:text second:text`),
  NetIntStringPairInfo: record(null, `first:i32 second:text`),
  NetIntPairInfo: record(null, `first:i32 second:i32`),
};

function isSafe(value) {
  return typeof value === 'number' ? Number.isSafeInteger(value) : value >= -(2n ** 53n) && value <= 2n ** 53n;
}

// A 64-bit value beyond what a JSON number keeps exactly travels as its decimal text, which the client reads too.
function wireInteger(value) {
  if (value === null || value === undefined) return 0;
  if (typeof value === 'bigint') return isSafe(value) ? Number(value) : value.toString();
  return value;
}

/// The JSON object of one record: "_type" first for kinds, then every field the row has, in field order.
/// A date field that is empty is left out, so the client keeps its zero date.
function toJson(recordName, row) {
  const schema = RECORDS[recordName];
  if (!schema) throw new Error(`unknown record ${recordName}`);
  const out = {};
  if (schema.kind !== null) out._type = schema.kind;
  for (const { name, type } of schema.fields) {
    const value = row[name];
    if (type === 'date') {
      if (value) out[name] = value instanceof Date ? value.toISOString() : String(value);
    } else if (type === 'text') {
      out[name] = value === null || value === undefined ? '' : String(value);
    } else {
      out[name] = wireInteger(value);
    }
  }
  return out;
}

/// A row of zeros and empty texts for a record, with `values` laid over it.
function blank(recordName, values = {}) {
  const row = {};
  for (const { name, type } of RECORDS[recordName].fields) row[name] = type === 'text' ? '' : type === 'date' ? null : 0;
  return Object.assign(row, values);
}

module.exports = { RECORDS, toJson, blank, wireInteger };
