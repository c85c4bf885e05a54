// The arena: every player who takes part has a score (START_SCORE at first) and ranks by it, the earlier entrant
// first among equal scores. Opponents are other stored players, offered as battle copies of their current
// state; a result is taken only against an offered opponent, once, and costs the day's price of the battle.
//
// The battle itself runs on the client, so the win flag is the client's word: the server cannot replay it. What
// the server holds a result to is its own offer (an opponent it chose, fought once), its own count of the day's
// battles and their price, and fixed score steps, so a false claim gains one step per paid battle at most.
'use strict';
const { toJson } = require('../netRecords');
const { RuleError } = require('../playerRules');
const { costs } = require('../tables');
const { R } = require('./codes');
const { int, id } = require('./fields');
const { snapshotBody } = require('./profiles');

const START_SCORE = 1000;
const WIN_STEP = 20;
const LOSS_STEP = 10;
const TARGET_COUNT = 3;
const NPC = 0;
const HISTORY_MAX = 30;
const PAGE_MAX = 50;

const utcDay = (date) => Math.floor(date.getTime() / 86400000);

/// The player's arena row, made on first use; its day's battle count starts over on a new UTC day.
function entry(store, pid, now) {
  let row = store.get('SELECT * FROM arena WHERE pid = ?', pid);
  if (!row) {
    const entered = store.get('SELECT COALESCE(MAX(entered), 0) + 1 AS n FROM arena').n;
    store.run('INSERT INTO arena (pid, score, battle_point, entered, day, battles) VALUES (?, ?, 0, ?, ?, 0)', pid, START_SCORE, entered, utcDay(now));
    row = store.get('SELECT * FROM arena WHERE pid = ?', pid);
  }
  if (row.day !== utcDay(now)) {
    store.run('UPDATE arena SET day = ?, battles = 0 WHERE pid = ?', utcDay(now), pid);
    row = { ...row, day: utcDay(now), battles: 0 };
  }
  return row;
}

function rankOf(store, row) {
  return store.get('SELECT COUNT(*) + 1 AS n FROM arena WHERE score > ? OR (score = ? AND entered < ?)', row.score, row.score, row.entered).n;
}

/// The stored battle copy of a player's current state: the last one when nothing changed, else a new one.
function snapshotOf(store, tables, player, now) {
  const body = JSON.stringify(snapshotBody(store, tables, player));
  const last = store.get('SELECT * FROM player_snapshots WHERE pid = ? ORDER BY serial_code DESC LIMIT 1', player.pid);
  if (last && last.body === body) return { serial_code: last.serial_code, body: JSON.parse(body) };
  const info = store.run('INSERT INTO player_snapshots (pid, body, made) VALUES (?, ?, ?)', player.pid, body, now.toISOString());
  return { serial_code: Number(info.lastInsertRowid), body: JSON.parse(body) };
}

const snapshotRecord = (snapshot) => toJson('NetPlayerSnapshotData', { ...snapshot.body, serial_code: snapshot.serial_code });

function lastSnapshotSerial(store, pid) {
  const row = store.get('SELECT serial_code FROM player_snapshots WHERE pid = ? ORDER BY serial_code DESC LIMIT 1', pid);
  return row ? row.serial_code : 0;
}

function rankRecord(store, row) {
  const p = store.player(row.pid);
  return toJson('NetArenaRankData', { ...p, ...row, player_snapshot: lastSnapshotSerial(store, row.pid) });
}

/// Up to TARGET_COUNT other players, those nearest the player's score first, players who never fought filling
/// up; the offer replaces the previous one. With nobody else stored, the offer is an NPC battle.
function getArenaTargetList({ store, tables, now }, actor) {
  const me = entry(store, actor.pid, now);
  const near = store
    .all('SELECT pid FROM arena WHERE pid != ? ORDER BY ABS(score - ?), entered LIMIT ?', actor.pid, me.score, TARGET_COUNT)
    .map((r) => r.pid);
  if (near.length < TARGET_COUNT) {
    const fresh = store.all('SELECT pid FROM players WHERE pid != ? AND pid NOT IN (SELECT pid FROM arena) ORDER BY pid LIMIT ?', actor.pid, TARGET_COUNT - near.length);
    near.push(...fresh.map((r) => r.pid));
  }
  store.run('DELETE FROM arena_offers WHERE pid = ?', actor.pid);
  const reply = { resultCode: R.OK, rankingList: [], scoreList: [], battlePointList: [], playerSnapshotList: [] };
  for (const pid of near) {
    const row = entry(store, pid, now);
    const snapshot = snapshotOf(store, tables, store.player(pid), now);
    store.run('INSERT INTO arena_offers (pid, target_pid, snapshot) VALUES (?, ?, ?)', actor.pid, pid, snapshot.serial_code);
    reply.rankingList.push(rankOf(store, row));
    reply.scoreList.push(row.score);
    reply.battlePointList.push(row.battle_point);
    reply.playerSnapshotList.push(snapshotRecord(snapshot));
  }
  if (near.length === 0) store.run('INSERT INTO arena_offers (pid, target_pid, snapshot) VALUES (?, ?, 0)', actor.pid, NPC);
  return { reply };
}

function getMyArenaRankingAndScore({ store, tables, now }, actor) {
  const me = entry(store, actor.pid, now);
  const snapshot = snapshotOf(store, tables, store.player(actor.pid), now);
  return { reply: { resultCode: R.OK, ranking: rankOf(store, me), score: me.score, playerSnapshot: snapshotRecord(snapshot) } };
}

/// One page (from 1) of the ranking; no result code, as the client reads the list from any reply.
function getArenaRankList({ store }, actor, msg) {
  const page = int(msg, 'page', 1, 100000);
  const perPage = int(msg, 'countPerPage', 1, PAGE_MAX);
  const total = store.get('SELECT COUNT(*) AS n FROM arena').n;
  const rows = store.all('SELECT * FROM arena ORDER BY score DESC, entered LIMIT ? OFFSET ?', perPage, (page - 1) * perPage);
  return { reply: { list: rows.map((r) => rankRecord(store, r)), page, totalPage: Math.max(1, Math.ceil(total / perPage)) } };
}

function historySide(prefix, player, row, snapshot) {
  return {
    [`${prefix}_name`]: player.name,
    [`${prefix}_battle_point`]: row.battle_point,
    [`${prefix}_score`]: row.score,
    [`${prefix}_portrait_idx`]: player.portrait_idx,
    [`${prefix}_job`]: player.job,
    [`${prefix}_gamedb_idx`]: 0,
    [`${prefix}_player_snapshot`]: snapshot,
  };
}

/// Takes the result of a battle against `targetPid` (NPC for an NPC battle): the offer is used up, the day's
/// battle is paid for by the battle price table, scores move by the fixed steps and the fight joins both
/// players' history.
function submitResult({ store, tables, now }, actor, targetPid, msg) {
  const win = int(msg, 'winFlag', 0, 1) === 1;
  const battlePoint = int(msg, 'myBattlePoint', 0, Number.MAX_SAFE_INTEGER);
  int(msg, 'arenaBattleCount', 0);
  const offer = store.get('SELECT * FROM arena_offers WHERE pid = ? AND target_pid = ?', actor.pid, targetPid);
  if (!offer) throw new RuleError(R.ERR_WRONG_TARGET, `player ${actor.pid} was not offered ${targetPid}`);
  store.run('DELETE FROM arena_offers WHERE pid = ? AND target_pid = ?', actor.pid, targetPid);

  const me = entry(store, actor.pid, now);
  const rows = tables.rows('ArenaBattleCost');
  const priceRow = tables.find('ArenaBattleCost', 'idx', Math.min(me.battles + 1, rows.length));
  const price = priceRow ? costs(priceRow.cost_list, 'ArenaBattleCost')[0] : null;
  const player = store.player(actor.pid);
  if (price && price.amount > 0) {
    // Every battle price of the table is in diamonds.
    if (player.diamond < price.amount) throw new RuleError(R.ERR_NO_DIAMOND, 'the battle price is not covered');
    player.diamond -= price.amount;
  }
  const battles = me.battles + 1;
  const myScore = Math.max(0, me.score + (win ? WIN_STEP : -LOSS_STEP));
  store.run('UPDATE arena SET score = ?, battle_point = ?, battles = ? WHERE pid = ?', myScore, battlePoint, battles, actor.pid);
  store.run('UPDATE players SET diamond = ?, today_arena_battle_count = ? WHERE pid = ?', player.diamond, battles, actor.pid);

  const mine = store.get('SELECT * FROM arena WHERE pid = ?', actor.pid);
  const mySnapshot = snapshotOf(store, tables, store.player(actor.pid), now).serial_code;
  let defender = { name: '', portrait_idx: 0, job: 0 };
  let theirs = { battle_point: 0, score: 0 };
  if (targetPid !== NPC) {
    const them = entry(store, targetPid, now);
    store.run('UPDATE arena SET score = ? WHERE pid = ?', Math.max(0, them.score + (win ? -WIN_STEP : LOSS_STEP)), targetPid);
    theirs = store.get('SELECT * FROM arena WHERE pid = ?', targetPid);
    defender = store.player(targetPid);
  }
  const history = {
    attacker_pid: actor.pid,
    defender_pid: targetPid,
    win_flag: win ? 1 : 0,
    ...historySide('attacker', player, mine, mySnapshot),
    ...historySide('defender', defender, theirs, offer.snapshot),
    reg_date: now.toISOString(),
  };
  const cols = Object.keys(history);
  store.run(`INSERT INTO arena_history (${cols.join(', ')}) VALUES (${cols.map(() => '?').join(', ')})`, ...cols.map((c) => history[c]));
  return {
    reply: { resultCode: R.OK, arenaRankData: rankRecord(store, mine), updatedRanking: rankOf(store, mine), updatedDiamond: player.diamond },
  };
}

function submitArenaBattleResult(ctx, actor, msg) {
  return submitResult(ctx, actor, id(msg, 'targetPid'), msg);
}

function submitArenaNPCBattleResult(ctx, actor, msg) {
  return submitResult(ctx, actor, NPC, msg);
}

/// The player's latest fights, as attacker or defender, newest first.
function getArenaHistoryList({ store }, actor) {
  const rows = store.all(
    'SELECT * FROM arena_history WHERE attacker_pid = ? OR defender_pid = ? ORDER BY serial_code DESC LIMIT ?',
    actor.pid,
    actor.pid,
    HISTORY_MAX,
  );
  return { reply: { resultCode: R.OK, list: rows.map((r) => toJson('NetArenaHistoryData', r)) } };
}

module.exports = {
  START_SCORE,
  WIN_STEP,
  LOSS_STEP,
  requests: { getArenaTargetList, getMyArenaRankingAndScore, getArenaRankList, submitArenaBattleResult, submitArenaNPCBattleResult },
  getArenaHistoryList,
};
