// Friendships: a request, its acceptance (a request back), rejection or removal, the list with who is online,
// and the daily greeting that earns friend points. Each side keeps its own row; the pushes tell the other side.
'use strict';
const { toJson } = require('../netRecords');
const { RuleError } = require('../playerRules');
const { R } = require('./codes');
const { id } = require('./fields');
const { overview, properties } = require('./profiles');

const STATE = { REQUEST: 1, REQUESTED: 2, FRIEND: 3 };
const MAX_FRIENDS = 50;
const MAX_SENT_REQUESTS = 50;
const GREET_POINTS = 10;

const rowOf = (store, pid, friendPid) => store.get('SELECT * FROM friends WHERE pid = ? AND friend_pid = ?', pid, friendPid) || null;
const countOf = (store, pid, state) => store.get('SELECT COUNT(*) AS n FROM friends WHERE pid = ? AND state = ?', pid, state).n;
const record = (row) => toJson('NetFriendData', { ...row, friend_gamedb_idx: 0 });

function upsert(store, pid, friendPid, state, now) {
  store.run(
    `INSERT INTO friends (pid, friend_pid, state, reg_date) VALUES (?, ?, ?, ?)
     ON CONFLICT (pid, friend_pid) DO UPDATE SET state = excluded.state, reg_date = excluded.reg_date`,
    pid,
    friendPid,
    state,
    now.toISOString(),
  );
  return rowOf(store, pid, friendPid);
}

function targetOf(store, actor, msg) {
  const friendPid = id(msg, 'friendPid');
  if (friendPid === actor.pid) throw new RuleError(R.ERR_CANNT_FRIEND_MYSELF, 'a friend request to oneself');
  if (!store.player(friendPid)) throw new RuleError(R.ERR_NOT_EXIST_PLAYER, `no player ${friendPid}`);
  return friendPid;
}

/// Asks `friendPid` for a friendship, or accepts the request `friendPid` sent. The reply's row is the target's
/// side after a request (its pid the requested player) and the actor's side after an acceptance (its friend_pid
/// the new friend): the rows the client reads each from.
function requestFriend({ store, now }, actor, msg) {
  const friendPid = targetOf(store, actor, msg);
  const me = store.player(actor.pid);
  const mine = rowOf(store, actor.pid, friendPid);
  if (mine && mine.state === STATE.REQUEST) throw new RuleError(R.ERR_ALREADY_EXIST, 'already requested');
  if (mine && mine.state === STATE.FRIEND) throw new RuleError(R.ERR_ALREADY_FRIEND, 'already friends');
  if (countOf(store, actor.pid, STATE.FRIEND) >= MAX_FRIENDS) throw new RuleError(R.ERR_FULL_MY_FRIEND_COUNT, 'friend list full');
  if (mine && mine.state === STATE.REQUESTED) {
    if (countOf(store, friendPid, STATE.FRIEND) >= MAX_FRIENDS) throw new RuleError(R.ERR_FULL, "the other player's friend list is full");
    const row = upsert(store, actor.pid, friendPid, STATE.FRIEND, now);
    upsert(store, friendPid, actor.pid, STATE.FRIEND, now);
    return { reply: { resultCode: R.OK, friend: record(row) }, pushes: [{ pid: friendPid, msg: { PKT: 'friendAccepted', name: me.name, pid: me.pid } }] };
  }
  if (countOf(store, actor.pid, STATE.REQUEST) >= MAX_SENT_REQUESTS) throw new RuleError(R.ERR_FULL_MY_FRIEND_REQUEST_COUNT, 'too many open requests');
  upsert(store, actor.pid, friendPid, STATE.REQUEST, now);
  const theirs = upsert(store, friendPid, actor.pid, STATE.REQUESTED, now);
  return { reply: { resultCode: R.OK, friend: record(theirs) }, pushes: [{ pid: friendPid, msg: { PKT: 'friendRequested', name: me.name, pid: me.pid } }] };
}

/// Refuses a received request, withdraws a sent one or ends a friendship; both sides' rows go.
function rejectFriend({ store }, actor, msg) {
  const friendPid = targetOf(store, actor, msg);
  const mine = rowOf(store, actor.pid, friendPid);
  if (!mine) throw new RuleError(R.ERR_NOT_EXIST_FRIEND_REQUEST, `no relation with ${friendPid}`);
  store.run('DELETE FROM friends WHERE (pid = ? AND friend_pid = ?) OR (pid = ? AND friend_pid = ?)', actor.pid, friendPid, friendPid, actor.pid);
  const me = store.player(actor.pid);
  return { reply: { resultCode: R.OK, friend: record(mine) }, pushes: [{ pid: friendPid, msg: { PKT: 'friendRejected', name: me.name, pid: me.pid } }] };
}

/// Every relation of the player with the other players' overviews; `isOnline(pid)` tells the online friends.
async function listFriend({ store }, actor, isOnline) {
  const rows = store.all('SELECT * FROM friends WHERE pid = ? ORDER BY serial_code', actor.pid);
  const players = rows.map((r) => store.player(r.friend_pid)).filter(Boolean);
  const friends = rows.filter((r) => r.state === STATE.FRIEND).map((r) => r.friend_pid);
  const online = [];
  for (const pid of friends) if (await isOnline(pid)) online.push(pid);
  return {
    reply: {
      resultCode: R.OK,
      friendList: rows.map(record),
      friendOverviewList: players.map((p) => overview(store, p)),
      onlinePidList: online,
    },
  };
}

const utcDay = (date) => Math.floor(date.getTime() / 86400000);

/// Greets every friend not greeted yet this (UTC) day, GREET_POINTS friend points each; nobody left is a refusal.
function greetFriends({ store, now }, actor) {
  const due = store
    .all('SELECT * FROM friends WHERE pid = ? AND state = ?', actor.pid, STATE.FRIEND)
    .filter((r) => !r.last_greet_date || utcDay(new Date(r.last_greet_date)) !== utcDay(now));
  if (due.length === 0) throw new RuleError(R.ERR_NO_TARGET, 'every friend was greeted today');
  for (const r of due) store.run('UPDATE friends SET last_greet_date = ? WHERE serial_code = ?', now.toISOString(), r.serial_code);
  const player = store.player(actor.pid);
  player.friend_coin += GREET_POINTS * due.length;
  store.run('UPDATE players SET friend_coin = ? WHERE pid = ?', player.friend_coin, player.pid);
  return { reply: { resultCode: R.OK, insertedObjects: [], updatedObjects: [], updatedPlayerProperties: properties(player, ['friend_coin']) } };
}

module.exports = { STATE, GREET_POINTS, requests: { requestFriend, rejectFriend, greetFriends }, listFriend };
