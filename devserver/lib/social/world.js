// The town worlds of the world table, each in numbered channels of at most its player limit: entering (the
// newcomer is shown to the others and they to it), moving, a changed look, and leaving. Entering a world channel
// also enters its town chat channel.
'use strict';
const { toJson } = require('../netRecords');
const { RuleError } = require('../playerRules');
const { R } = require('./codes');
const { int } = require('./fields');
const { gamePlayerInfo } = require('./profiles');
const chat = require('./chat');

const worldOf = (store, pid) => store.get('SELECT * FROM presence_world WHERE pid = ?', pid) || null;
const channelMembers = (store, worldIdx, channel) =>
  store.all('SELECT * FROM presence_world WHERE world_idx = ? AND channel_index = ? ORDER BY entered', worldIdx, channel);
const others = (rows, pid) => rows.filter((m) => m.pid !== pid);

function worldRow(tables, worldIdx) {
  const row = tables.find('World', 'idx', worldIdx);
  if (!row) throw new RuleError(R.ERR_INVALID_PARAMETER, `no world ${worldIdx}`);
  return { channelMax: Math.max(1, Number(row.channel_max) || 1), playerMax: Math.max(1, Number(row.player_max) || 1), initChannels: Number(row.init_channel_num) || 1 };
}

/// Takes a player out of its world channel (and its town chat); the others see it leave.
function leave({ store }, pid) {
  const here = worldOf(store, pid);
  if (!here) return [];
  store.run('DELETE FROM presence_world WHERE pid = ?', pid);
  chat.leave(store, pid, chat.townChannel(here.world_idx));
  return [{ to: others(channelMembers(store, here.world_idx, here.channel_index), pid), msg: { PKT: 'playerLeave', pid, leaderPid: 0 } }];
}

/// Enters the asked channel of a world, or the first channel with room when it is full.
function enterWorld({ store, tables }, actor, msg) {
  const worldIdx = int(msg, 'worldIdx');
  const world = worldRow(tables, worldIdx);
  const asked = int(msg, 'channelIndex', 1, world.channelMax);
  const position = int(msg, 'position');
  const pushes = leave({ store }, actor.pid);
  const hasRoom = (c) => channelMembers(store, worldIdx, c).length < world.playerMax;
  let channel = asked;
  if (!hasRoom(channel)) {
    channel = 0;
    for (let c = 1; c <= world.channelMax && !channel; c++) if (hasRoom(c)) channel = c;
    if (!channel) throw new RuleError(R.ERR_FULL, `world ${worldIdx} is full`);
  }
  const player = store.player(actor.pid);
  const info = gamePlayerInfo(store, tables, player, { position });
  const entered = store.get('SELECT COALESCE(MAX(entered), 0) + 1 AS n FROM presence_world').n;
  store.run(
    'INSERT INTO presence_world (pid, world_idx, channel_index, position, info, uid, frontend_id, session_id, entered) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)',
    actor.pid,
    worldIdx,
    channel,
    position,
    JSON.stringify(info),
    actor.uid,
    actor.frontendId,
    actor.sessionId,
    entered,
  );
  store.run('UPDATE players SET last_world_idx = ? WHERE pid = ?', worldIdx, actor.pid);
  const channelName = chat.townChannel(worldIdx);
  chat.join(store, actor, channelName, channel);
  const present = others(channelMembers(store, worldIdx, channel), actor.pid);
  pushes.push({ to: present, msg: { PKT: 'playerEnter', playerData: info } });
  const me = [{ uid: actor.uid, frontend_id: actor.frontendId }];
  for (const m of present) pushes.push({ to: me, msg: { PKT: 'playerEnter', playerData: { ...JSON.parse(m.info), position: m.position } } });
  return { reply: { resultCode: R.OK, channelName, channelIndex: channel }, pushes };
}

function here(store, pid) {
  const row = worldOf(store, pid);
  if (!row) throw new RuleError(R.ERR_NOT_EXIST, `player ${pid} is in no world`);
  return row;
}

function movePlayer({ store }, actor, msg) {
  const position = int(msg, 'position');
  const moveType = int(msg, 'moveType');
  const row = here(store, actor.pid);
  store.run('UPDATE presence_world SET position = ? WHERE pid = ?', position, actor.pid);
  const msgOut = { PKT: 'playerMove', pid: actor.pid, oldPosition: row.position, newPosition: position, moveType };
  return { reply: { resultCode: R.OK }, pushes: [{ to: others(channelMembers(store, row.world_idx, row.channel_index), actor.pid), msg: msgOut }] };
}

/// The player's look as stored now (after equipment or costume changes), shown to the others.
function updatePlayerShape({ store, tables }, actor) {
  const row = here(store, actor.pid);
  const info = gamePlayerInfo(store, tables, store.player(actor.pid), { position: row.position });
  store.run('UPDATE presence_world SET info = ? WHERE pid = ?', JSON.stringify(info), actor.pid);
  return { reply: { resultCode: R.OK }, pushes: [{ to: others(channelMembers(store, row.world_idx, row.channel_index), actor.pid), msg: { PKT: 'playerUpdate', playerData: info } }] };
}

function leaveWorld(ctx, actor) {
  return { pushes: leave(ctx, actor.pid) };
}

/// Every world's channels up to the highest one in use (at least its opening channels); no result code.
function getWorldList({ store, tables }, actor, roomServerId) {
  const list = [];
  for (const row of tables.rows('World')) {
    const worldIdx = Number(row.idx);
    const world = worldRow(tables, worldIdx);
    const counts = new Map(
      store.all('SELECT channel_index, COUNT(*) AS n FROM presence_world WHERE world_idx = ? GROUP BY channel_index', worldIdx).map((r) => [r.channel_index, r.n]),
    );
    const last = Math.min(world.channelMax, Math.max(world.initChannels, ...counts.keys()));
    for (let c = 1; c <= last; c++) {
      list.push(toJson('NetWorldInfo', { worldIdx, channelIndex: c, roomServerId, playerMax: world.playerMax, playerCount: counts.get(c) || 0 }));
    }
  }
  return { reply: { list } };
}

module.exports = { leave, getWorldList, requests: { enterWorld, movePlayer, updatePlayerShape, leaveWorld } };
