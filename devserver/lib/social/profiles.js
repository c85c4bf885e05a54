// What other players see of a stored player: the overview (with the guild role), the record of a player in a
// raid room or the town, the arena battle copy, and the player-property list of a reply.
'use strict';
const { toJson } = require('../netRecords');
const { EQUIP_SLOT } = require('../protocol');

/// PLAYER_PROPERTY_TYPE ids of the player fields a social reply may change.
const PROPERTY = { name: 1, guild_name: 2, guild_id: 3, guild_mark: 4, level: 5, diamond: 6, gold: 7, red_gold: 8, guild_coin: 9, friend_coin: 10, arena_coin: 11, exp: 12, stat_point: 38, skill_point: 54 };

/// The "updatedPlayerProperties" list of the named fields of a player row, each value as its decimal text.
function properties(player, names) {
  return names.map((name) => ({ first: PROPERTY[name], second: String(player[name] ?? '') }));
}

/// The guild role of a player, 0 (member) when in no guild.
function guildRole(store, pid) {
  const row = store.get('SELECT role FROM guild_members WHERE pid = ?', pid);
  return row ? row.role : 0;
}

/// Another player's public summary, with the role the player holds in its guild.
function overview(store, player) {
  return toJson('NetPlayerOverviewData', { ...player, gamedb_idx: 0, guild_role: guildRole(store, player.pid) });
}

/// The entries a player wears, by slot (the pet slots are not kept).
function worn(store, player) {
  const bag = new Map(store.list('bag', player.pid).map((e) => [e.serial_code, e]));
  const out = [];
  for (let slot = EQUIP_SLOT.MAIN_HAND; slot <= EQUIP_SLOT.NECKLACE; slot++) {
    const entry = bag.get(player[`equip_serial_${slot}`]);
    if (entry) out.push({ slot, entry });
  }
  return out;
}

const pairs = (list) => list.map(([a, b]) => `[${a},${b}]`).join('');

/// The bracketed lists a battle or town copy of a player is built from: worn entries as [slot, table id],
/// their blessing options as [slot, option id], skills as [skill id, level], invested stats as [STAT_TYPE, points].
function playerLists(store, tables, player) {
  const wornEntries = worn(store, player);
  const skills = store.list('skill', player.pid);
  const levelOf = new Map(skills.map((s) => [s.attr_idx, s.level]));
  const active = [0, 1, 2, 3].map((i) => player[`active_skill_idx_${i}`]).filter((idx) => idx);
  const passive = skills.filter((s) => {
    const row = tables.find('Skill', 'idx', s.attr_idx);
    return row && (row.active === '0' || row.active_type === 'PASSIVE');
  });
  const options = wornEntries.flatMap(({ slot, entry }) => [0, 1, 2, 3].map((i) => entry[`option_idx_${i}`]).filter((o) => o).map((o) => [slot, o]));
  const stats = ['str', 'con', 'dex', 'agi', 'int', 'wis'].map((s, i) => [i + 1, player[`stat_${s}`]]).filter(([, v]) => v);
  return {
    equip_list: pairs(wornEntries.map(({ slot, entry }) => [slot, entry.attr_idx])),
    equip_option_list: pairs(options),
    active_skill_list: pairs(active.map((idx) => [idx, levelOf.get(idx) || 1])),
    passive_skill_list: pairs(passive.map((s) => [s.attr_idx, s.level])),
    stat_list: pairs(stats),
  };
}

const HIDE_FLAGS = ['main_hand', 'sub_hand', 'head', 'chest', 'cape', 'hair', 'body', 'face'].map((s) => `hide_look_${s}`).concat(['hide_face_up', 'hide_face_down']);

/// A player present in a raid room or the town (NetGamePlayerInfo).
function gamePlayerInfo(store, tables, player, { position = 0, ready = 0 } = {}) {
  const row = { ...player, ...playerLists(store, tables, player), job_idx: player.job, position, ready };
  for (const flag of HIDE_FLAGS) row[flag] = player[flag];
  return toJson('NetGamePlayerInfo', row);
}

/// The fields of a player's arena battle copy (NetPlayerSnapshotData without its kind and serial code).
function snapshotBody(store, tables, player) {
  const { _type, serial_code: _serial, ...body } = toJson('NetPlayerSnapshotData', { ...player, ...playerLists(store, tables, player) });
  return body;
}

module.exports = { PROPERTY, properties, guildRole, overview, gamePlayerInfo, snapshotBody, playerLists };
