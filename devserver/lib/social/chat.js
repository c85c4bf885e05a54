// Chat: the national and global channels of the chat channel table, each in numbered instances up to its
// user limit; the town channel of each world channel, which the town world enters and leaves; lines stored
// under one sequence for all channels and pushed to every member of their channel instance; whispers to a
// player who is online.
'use strict';
const { toJson } = require('../netRecords');
const { RuleError } = require('../playerRules');
const { R } = require('./codes');
const { int, id, text } = require('./fields');

/// The line kinds the client files by: national and global lines, whispers, town lines.
const CHAT_TYPE = { USER_CHAT: 0, PARTY_INVITATION_CHAT: 1, WHISPER_CHAT: 2, WORLD_CHAT: 3 };
const MESSAGE_MAX = 200;
const HISTORY_MAX = 50;
const TOWN_PREFIX = 'world_';

/// The town channel of one world (its instances are the world's channels).
const townChannel = (worldIdx) => `${TOWN_PREFIX}${worldIdx}`;

/// The channel a name asks for: a national or global row of the chat channel table by its own name, or by the
/// short names the client starts with ("GL" the global row; "KR", "CN", "EN" the national row of that prefix,
/// else the first national row). Guild and town channels are not entered by name.
function resolveChannel(tables, name) {
  const rows = tables.rows('ChatChannel').filter((r) => r.channel_type === 'NATIONAL' || r.channel_type === 'GLOBAL');
  let row = rows.find((r) => r.channel_name === name);
  if (!row && name === 'GL') row = rows.find((r) => r.channel_type === 'GLOBAL');
  if (!row && ['KR', 'CN', 'EN'].includes(name)) {
    const national = rows.filter((r) => r.channel_type === 'NATIONAL');
    row = national.find((r) => r.channel_name.startsWith(`${name.toLowerCase()}_`)) || national[0];
  }
  return row ? { name: row.channel_name, maxUser: Math.max(1, Number(row.max_user) || 1) } : null;
}

const memberCount = (store, name, index) =>
  store.get('SELECT COUNT(*) AS n FROM presence_chat WHERE channel_name = ? AND channel_index = ?', name, index).n;

/// The members of one channel instance, as push recipients.
function members(store, name, index) {
  return store.all('SELECT pid, uid, frontend_id FROM presence_chat WHERE channel_name = ? AND channel_index = ?', name, index);
}

/// Puts the player in one instance of a channel, leaving any other instance of the same channel.
function join(store, actor, name, index) {
  store.run(
    `INSERT INTO presence_chat (channel_name, channel_index, pid, uid, frontend_id, session_id) VALUES (?, ?, ?, ?, ?, ?)
     ON CONFLICT (channel_name, pid) DO UPDATE SET channel_index = excluded.channel_index, uid = excluded.uid,
       frontend_id = excluded.frontend_id, session_id = excluded.session_id`,
    name,
    index,
    actor.pid,
    actor.uid,
    actor.frontendId,
    actor.sessionId,
  );
}

function leave(store, pid, name) {
  store.run('DELETE FROM presence_chat WHERE channel_name = ? AND pid = ?', name, pid);
}

function isMember(store, pid, name, index) {
  return !!store.get('SELECT 1 FROM presence_chat WHERE channel_name = ? AND channel_index = ? AND pid = ?', name, index, pid);
}

function lineRecord(row) {
  return toJson('NetChatInfo', {
    channelName: row.channel_name,
    channelIndex: row.channel_index,
    sequenceId: row.sequence_id,
    type: row.type,
    uid: row.uid,
    pid: row.pid,
    name: row.name,
    portrait_idx: row.portrait_idx,
    picture: row.picture,
    message: row.message,
    regDate: row.reg_date,
    guild_name: row.guild_name,
    guild_mark: row.guild_mark,
  });
}

/// Enters a channel: index 0 takes the first instance with room, another index that instance.
function enterChatChannel({ store, tables }, actor, msg) {
  const asked = text(msg, 'channelName', { min: 1, max: 64 });
  const index = int(msg, 'channelIndex', 0, 9999);
  const channel = resolveChannel(tables, asked);
  if (!channel) throw new RuleError(R.ERR_NOT_EXIST, `no chat channel ${asked}`);
  let instance = index;
  if (instance === 0) {
    instance = 1;
    while (memberCount(store, channel.name, instance) >= channel.maxUser && !isMember(store, actor.pid, channel.name, instance)) instance++;
  } else if (memberCount(store, channel.name, instance) >= channel.maxUser && !isMember(store, actor.pid, channel.name, instance)) {
    throw new RuleError(R.ERR_FULL, `${channel.name} ${instance} is full`);
  }
  join(store, actor, channel.name, instance);
  return { reply: { resultCode: R.OK, channelName: channel.name, channelIndex: instance } };
}

function leaveChatChannel({ store }, actor, msg) {
  const name = text(msg, 'channelName', { min: 1, max: 64 });
  if (name.startsWith(TOWN_PREFIX)) return {};
  const index = int(msg, 'channelIndex', 0, 9999);
  store.run('DELETE FROM presence_chat WHERE channel_name = ? AND channel_index = ? AND pid = ?', name, index, actor.pid);
  return {};
}

/// A line to a channel instance the player is in: stored as sent and pushed to every member, the sender too.
function chat({ store, now }, actor, msg) {
  const name = text(msg, 'channelName', { min: 1, max: 64 });
  const index = int(msg, 'channelIndex', 0, 9999);
  const message = text(msg, 'message', { min: 1, max: MESSAGE_MAX });
  if (!isMember(store, actor.pid, name, index)) throw new RuleError(R.ERR_NO_PERMISSION, `player ${actor.pid} is not in ${name} ${index}`);
  const player = store.player(actor.pid);
  const row = {
    channel_name: name,
    channel_index: index,
    type: name.startsWith(TOWN_PREFIX) ? CHAT_TYPE.WORLD_CHAT : CHAT_TYPE.USER_CHAT,
    uid: actor.uid,
    pid: actor.pid,
    name: player.name,
    portrait_idx: player.portrait_idx,
    picture: player.picture,
    message,
    reg_date: now.toISOString(),
    guild_name: player.guild_name,
    guild_mark: player.guild_mark,
  };
  const cols = Object.keys(row);
  const info = store.run(`INSERT INTO chat_lines (${cols.join(', ')}) VALUES (${cols.map(() => '?').join(', ')})`, ...cols.map((c) => row[c]));
  row.sequence_id = Number(info.lastInsertRowid);
  return { pushes: [{ to: members(store, name, index), msg: { PKT: 'chat', chatInfo: lineRecord(row) } }] };
}

/// The lines after `lastSequenceId` of an instance the player is in, the newest HISTORY_MAX, oldest first.
function getChatHistory({ store }, actor, msg) {
  const name = text(msg, 'channelName', { min: 1, max: 64 });
  const index = int(msg, 'channelIndex', 0, 9999);
  const last = int(msg, 'lastSequenceId', 0);
  if (!isMember(store, actor.pid, name, index)) return { reply: { chatList: [] } };
  const rows = store.all(
    'SELECT * FROM chat_lines WHERE channel_name = ? AND channel_index = ? AND sequence_id > ? ORDER BY sequence_id DESC LIMIT ?',
    name,
    index,
    last,
    HISTORY_MAX,
  );
  return { reply: { chatList: rows.reverse().map(lineRecord) } };
}

/// The fields of a whisper, checked before the partner is looked for.
function whisperFields(store, actor, msg) {
  const targetPid = id(msg, 'targetPid');
  const portraitIdx = int(msg, 'portraitIdx');
  const message = text(msg, 'message', { min: 1, max: MESSAGE_MAX });
  if (targetPid === actor.pid) throw new RuleError(R.ERR_INVALID_PARAMETER, 'a whisper to oneself');
  const target = store.player(targetPid);
  if (!target) throw new RuleError(R.ERR_NOT_EXIST_PLAYER, `no player ${targetPid}`);
  return { target, portraitIdx, message };
}

/// Stores a whisper to an online partner and pushes it to that partner alone; the sender shows its own copy.
function whisper({ store, now }, actor, { target, portraitIdx, message }, recipients) {
  const player = store.player(actor.pid);
  const info = store.run('INSERT INTO whispers (from_pid, to_pid, message, reg_date) VALUES (?, ?, ?, ?)', actor.pid, target.pid, message, now.toISOString());
  const line = lineRecord({
    channel_name: '',
    channel_index: 0,
    // Whisper numbers share one sequence, so the client's whisper lines never collide.
    sequence_id: Number(info.lastInsertRowid),
    type: CHAT_TYPE.WHISPER_CHAT,
    uid: actor.uid,
    pid: actor.pid,
    name: player.name,
    portrait_idx: portraitIdx,
    picture: player.picture,
    message,
    reg_date: now.toISOString(),
    guild_name: player.guild_name,
    guild_mark: player.guild_mark,
  });
  return { reply: { resultCode: R.OK, targetName: target.name }, pushes: [{ to: recipients, msg: { PKT: 'chat', chatInfo: line } }] };
}

module.exports = {
  CHAT_TYPE,
  townChannel,
  resolveChannel,
  join,
  leave,
  whisperFields,
  whisper,
  requests: { enterChatChannel, leaveChatChannel, chat, getChatHistory },
};
