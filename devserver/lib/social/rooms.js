// Raid rooms of up to three players: created for a raid of the raid table, entered (with the password of a
// locked room), left (the earliest remaining member leads next), readied, and started by the leader once the
// others are ready. Starting sends every member the same random seed; the raid runs once every member has
// built its battle, and when every member has finished, the room waits for the next start.
//
// The raid's end comes from the clients: "finishRaid" names the room's seed, which every member was sent, so it
// shows that the sender took part in this raid and nothing about how it went. The server takes one finish per
// member of a running raid with the right seed (others change nothing) and gives a clear the raid's rewards
// once; it cannot check the clear itself.
'use strict';
const crypto = require('crypto');
const { toJson } = require('../netRecords');
const { PlayerContext, RuleError } = require('../playerRules');
const { rewards } = require('../tables');
const { REWARD_EVENT_TYPE } = require('../protocol');
const { R } = require('./codes');
const { int, text } = require('./fields');
const { gamePlayerInfo, properties } = require('./profiles');

const STATE = { WAITING: 0, PREPARING: 1, PLAYING: 2 };
const PLAYER_MAX = 3;
const TITLE_MAX = 30;
const PASSWORD_MAX = 16;
const MESSAGE_MAX = 200;
const PAGE_MAX = 50;
// A room nobody entered is dropped after this long.
const EMPTY_ROOM_MS = 5 * 60 * 1000;
const CURRENCIES = ['gold', 'diamond', 'red_gold', 'exp', 'stat_point', 'skill_point'];

const roomOf = (store, roomId) => store.get('SELECT * FROM rooms WHERE room_id = ?', roomId) || null;
const memberOf = (store, pid) => store.get('SELECT * FROM room_members WHERE pid = ?', pid) || null;
const membersOf = (store, roomId) => store.all('SELECT * FROM room_members WHERE room_id = ? ORDER BY joined', roomId);
const infoOf = (m) => ({ ...JSON.parse(m.info), ready: m.ready });
const others = (rows, pid) => rows.filter((m) => m.pid !== pid);

function dropAbandoned(store, now) {
  store.run(
    'DELETE FROM rooms WHERE created < ? AND NOT EXISTS (SELECT 1 FROM room_members m WHERE m.room_id = rooms.room_id)',
    now.getTime() - EMPTY_ROOM_MS,
  );
}

function roomState(store, room) {
  return {
    raidAttrIdx: room.raid_attr_idx,
    playerInfoList: membersOf(store, room.room_id).map(infoOf),
    leaderPid: room.leader_pid,
    title: room.title,
    password: room.password,
  };
}

/// Makes an empty room on the room server `serverId`; its maker enters it next, with the password given back.
function createRaidRoom({ store, tables, now }, actor, msg, serverId) {
  const raidIdx = int(msg, 'raidAttrIdx');
  const password = text(msg, 'password', { max: PASSWORD_MAX });
  const title = text(msg, 'title', { max: TITLE_MAX });
  const raid = tables.find('Raid', 'idx', raidIdx);
  if (!raid) throw new RuleError(R.ERR_INVALID_PARAMETER, `no raid ${raidIdx}`);
  if (store.player(actor.pid).level < Number(raid.required_level)) throw new RuleError(R.ERR_NOT_ENOUGH, `raid ${raidIdx} needs level ${raid.required_level}`);
  dropAbandoned(store, now);
  const roomId = crypto.randomBytes(8).toString('hex');
  store.run(
    'INSERT INTO rooms (room_id, server_id, raid_attr_idx, title, password, leader_pid, state, seed, creator_pid, created) VALUES (?, ?, ?, ?, ?, 0, ?, 0, ?, ?)',
    roomId,
    serverId,
    raidIdx,
    title,
    password,
    STATE.WAITING,
    actor.pid,
    now.getTime(),
  );
  return { reply: { resultCode: R.OK, newRoomId: roomId, password, serverId } };
}

/// Takes a member out of its room: the others are told (with the leader after it), an empty room goes, and a
/// raid waiting for or ended by the ones who stay moves on.
function leave({ store, tables }, pid) {
  const member = memberOf(store, pid);
  if (!member) return [];
  const room = roomOf(store, member.room_id);
  store.run('DELETE FROM room_members WHERE pid = ?', pid);
  const rest = membersOf(store, room.room_id);
  if (rest.length === 0) {
    store.run('DELETE FROM rooms WHERE room_id = ?', room.room_id);
    return [];
  }
  const leaderPid = room.leader_pid === pid ? rest[0].pid : room.leader_pid;
  store.run('UPDATE rooms SET leader_pid = ? WHERE room_id = ?', leaderPid, room.room_id);
  const pushes = [{ to: rest, msg: { PKT: 'playerLeave', pid, leaderPid } }];
  return pushes.concat(advance({ store, tables }, roomOf(store, room.room_id)));
}

// A raid whose remaining members have all built their battle starts; one they have all finished ends.
function advance({ store }, room) {
  const rest = membersOf(store, room.room_id);
  if (room.state === STATE.PREPARING && rest.every((m) => m.loaded)) {
    store.run('UPDATE rooms SET state = ? WHERE room_id = ?', STATE.PLAYING, room.room_id);
    return [{ to: rest, msg: { PKT: 'raidStart' } }];
  }
  if (room.state === STATE.PLAYING && rest.every((m) => m.finished)) {
    store.run('UPDATE rooms SET state = ?, seed = 0 WHERE room_id = ?', STATE.WAITING, room.room_id);
    store.run('UPDATE room_members SET ready = 0, loaded = 0, finished = 0 WHERE room_id = ?', room.room_id);
    const state = roomState(store, roomOf(store, room.room_id));
    return [{ to: rest, msg: { PKT: 'raidRoomState', ...state } }];
  }
  return [];
}

function enterRaidRoom({ store, tables }, actor, msg, serverId) {
  const roomId = text(msg, 'roomId', { min: 1, max: 64 });
  const roomServerId = text(msg, 'roomServerId', { max: 64 });
  const password = text(msg, 'password', { max: PASSWORD_MAX });
  const room = roomOf(store, roomId);
  if (!room || room.server_id !== roomServerId || room.server_id !== serverId) throw new RuleError(R.ERR_NOT_EXIST, `no room ${roomId} on ${roomServerId}`);
  const already = memberOf(store, actor.pid);
  const rejoin = already && already.room_id === roomId;
  if (!rejoin) {
    if (room.state !== STATE.WAITING) throw new RuleError(R.ERR_DENY, 'the raid of this room is under way');
    if (room.password && room.password !== password) throw new RuleError(R.ERR_NO_PERMISSION, 'wrong room password');
    if (membersOf(store, roomId).length >= PLAYER_MAX) throw new RuleError(R.ERR_FULL, 'the room is full');
  }
  const pushes = rejoin ? [] : leave({ store, tables }, actor.pid);
  const info = gamePlayerInfo(store, tables, store.player(actor.pid));
  const joined = store.get('SELECT COALESCE(MAX(joined), 0) + 1 AS n FROM room_members').n;
  store.run(
    `INSERT INTO room_members (pid, room_id, info, ready, loaded, finished, uid, frontend_id, session_id, joined) VALUES (?, ?, ?, 0, 0, 0, ?, ?, ?, ?)
     ON CONFLICT (pid) DO UPDATE SET info = excluded.info, uid = excluded.uid, frontend_id = excluded.frontend_id, session_id = excluded.session_id`,
    actor.pid,
    roomId,
    JSON.stringify(info),
    actor.uid,
    actor.frontendId,
    actor.sessionId,
    joined,
  );
  const leader = room.leader_pid && memberOf(store, room.leader_pid);
  if (!leader || leader.room_id !== roomId) store.run('UPDATE rooms SET leader_pid = ? WHERE room_id = ?', actor.pid, roomId);
  const members = membersOf(store, roomId);
  pushes.push({ to: others(members, actor.pid), msg: { PKT: 'playerEnter', playerData: infoOf(memberOf(store, actor.pid)) } });
  return { reply: { resultCode: R.OK, ...roomState(store, roomOf(store, roomId)) }, pushes };
}

function leaveRoom(ctx, actor) {
  return { pushes: leave(ctx, actor.pid) };
}

function memberRoom(store, pid) {
  const member = memberOf(store, pid);
  if (!member) throw new RuleError(R.ERR_NOT_EXIST, `player ${pid} is in no room`);
  return { member, room: roomOf(store, member.room_id) };
}

/// Before the start: a member's ready mark, shown to the whole room. After it: the member has built its battle.
function readyRoomGame({ store, tables }, actor, msg) {
  const flag = int(msg, 'flag', 0, 1);
  const { room } = memberRoom(store, actor.pid);
  if (room.state === STATE.WAITING) {
    store.run('UPDATE room_members SET ready = ? WHERE pid = ?', flag, actor.pid);
    return { pushes: [{ to: membersOf(store, room.room_id), msg: { PKT: 'playerReady', pid: actor.pid, ready: flag } }] };
  }
  if (room.state === STATE.PREPARING && flag === 1) {
    store.run('UPDATE room_members SET loaded = 1 WHERE pid = ?', actor.pid);
    return { pushes: advance({ store, tables }, room) };
  }
  return {};
}

/// The leader's start, once every other member is ready: each member gets the others and the one seed.
function startRoomGame({ store }, actor) {
  const { room } = memberRoom(store, actor.pid);
  if (room.leader_pid !== actor.pid) throw new RuleError(R.ERR_NO_PERMISSION, 'only the leader starts');
  if (room.state !== STATE.WAITING) throw new RuleError(R.ERR_DENY, 'already started');
  const members = membersOf(store, room.room_id);
  if (others(members, actor.pid).some((m) => !m.ready)) throw new RuleError(R.ERR_NOT_ENOUGH, 'not every member is ready');
  const seed = crypto.randomInt(1, 2 ** 31 - 1);
  store.run('UPDATE rooms SET state = ?, seed = ? WHERE room_id = ?', STATE.PREPARING, seed, room.room_id);
  store.run('UPDATE room_members SET loaded = 0, finished = 0 WHERE room_id = ?', room.room_id);
  const pushes = members.map((m) => ({
    to: [m],
    msg: { PKT: 'raidPrepare', playerInfoList: others(members, m.pid).map(infoOf), randomSeed: seed, raidAttrIdx: room.raid_attr_idx },
  }));
  return { pushes };
}

function finishRaid({ store, tables, now }, actor, msg) {
  const authValue = int(msg, 'authValue', -Number.MAX_SAFE_INTEGER, Number.MAX_SAFE_INTEGER);
  const clear = int(msg, 'clearFlag', 0, 1) === 1;
  const { member, room } = memberRoom(store, actor.pid);
  if (room.state !== STATE.PLAYING || room.seed !== authValue || member.finished) {
    throw new RuleError(R.ERR_WRONG_TARGET, `finish of player ${actor.pid} outside its running raid`);
  }
  store.run('UPDATE room_members SET finished = 1 WHERE pid = ?', actor.pid);
  const ctx = new PlayerContext(store, tables, actor.pid, now);
  ctx.player.today_raid_count += 1;
  const pushes = [];
  if (clear) {
    const before = { ...ctx.player };
    const raid = tables.find('Raid', 'idx', room.raid_attr_idx);
    ctx.addRewards(REWARD_EVENT_TYPE.STAGE_CLEAR, raid ? rewards(raid.reward_list, `Raid ${raid.idx}`) : []);
    pushes.push({
      to: [member],
      msg: {
        PKT: 'raidClearReward',
        insertedObjects: ctx.inserted.map((e) => toJson('NetBagData', e)),
        updatedObjects: [],
        updatedPlayerProperties: properties(ctx.player, CURRENCIES.filter((c) => ctx.player[c] !== before[c])),
      },
    });
  }
  ctx.save();
  return { pushes: pushes.concat(advance({ store, tables }, room)) };
}

function roomChat({ store }, actor, msg) {
  const message = text(msg, 'message', { min: 1, max: MESSAGE_MAX });
  const { room } = memberRoom(store, actor.pid);
  return { pushes: [{ to: others(membersOf(store, room.room_id), actor.pid), msg: { PKT: 'roomChat', pid: actor.pid, message } }] };
}

function changeRoomPassword({ store }, actor, msg) {
  const password = text(msg, 'password', { max: PASSWORD_MAX });
  const { room } = memberRoom(store, actor.pid);
  if (room.leader_pid !== actor.pid) throw new RuleError(R.ERR_NO_PERMISSION, 'only the leader sets the password');
  store.run('UPDATE rooms SET password = ? WHERE room_id = ?', password, room.room_id);
  return { pushes: [{ to: membersOf(store, room.room_id), msg: { PKT: 'passwordChange', password } }] };
}

/// One page (from 1) of the rooms that wait for players; no result code.
function getRaidInfoList({ store, now }, actor, msg) {
  const page = int(msg, 'page', 1, 100000);
  const perPage = int(msg, 'countPerPage', 1, PAGE_MAX);
  dropAbandoned(store, now);
  const open = `FROM rooms r WHERE r.state = ${STATE.WAITING} AND EXISTS (SELECT 1 FROM room_members m WHERE m.room_id = r.room_id)`;
  const total = store.get(`SELECT COUNT(*) AS n ${open}`).n;
  const rooms = store.all(`SELECT r.* ${open} ORDER BY r.created, r.room_id LIMIT ? OFFSET ?`, perPage, (page - 1) * perPage);
  const list = rooms.map((r) => {
    const leader = store.player(r.leader_pid);
    return toJson('NetRaidInfo', {
      roomId: r.room_id,
      attrIdx: r.raid_attr_idx,
      roomServerId: r.server_id,
      playerMax: PLAYER_MAX,
      playerCount: membersOf(store, r.room_id).length,
      title: r.title,
      leaderName: leader ? leader.name : '',
      locked: r.password ? 1 : 0,
    });
  });
  return { reply: { list, page, totalPage: Math.max(1, Math.ceil(total / perPage)) } };
}

module.exports = {
  STATE,
  PLAYER_MAX,
  leave,
  createRaidRoom,
  getRaidInfoList,
  enterRaidRoom,
  requests: { leaveRoom, readyRoomGame, startRoomGame, finishRaid, roomChat, changeRoomPassword },
};
