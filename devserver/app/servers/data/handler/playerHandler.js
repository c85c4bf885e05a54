// The player requests of the login chain and of the profile: the account's players, creating and loading one,
// the full snapshot (a new UTC day first zeroes the day counters), name and gender changes, the account's
// sanctions, and the notification counters.
'use strict';
const { guard } = require('../../../../lib/guard');
const { toJson } = require('../../../../lib/netRecords');
const { createPlayer, wornEntries, snapshot } = require('../../../../lib/players');
const { RuleError } = require('../../../../lib/playerRules');
const { accountOf, playerOf, keep, intField } = require('../../../../lib/sessionUtil');
const { RESULT_CODE } = require('../../../../lib/protocol');
const { startDay, startStoredDay } = require('../../../../lib/dayStart');
const { answer: answerEconomy } = require('../../../../lib/economy/service');
const notifications = require('../../../../lib/economy/notifications');

const NAME_CHANGE_PRICE = 250;
const NEVER_CHANGED_BEFORE = Date.UTC(2020, 0, 1);

module.exports = function (app) {
  return guard(new PlayerHandler(app), 'playerHandler');
};

function PlayerHandler(app) {
  this.app = app;
}

function fail(next, code) {
  next(null, { resultCode: code });
}

// Runs `body` in one transaction and replies with what it returns; a refusal replies with its code.
function answer(store, next, body) {
  let reply;
  try {
    reply = store.transaction(body);
  } catch (err) {
    if (!(err instanceof RuleError)) throw err;
    reply = { resultCode: err.code };
  }
  next(null, reply);
}

PlayerHandler.prototype.listMyPlayers = function (msg, session, next) {
  const uid = accountOf(session);
  if (!uid) return fail(next, RESULT_CODE.ERR_NO_UID);
  const store = this.app.get('store');
  const players = store.playersOf(uid);
  next(null, {
    resultCode: RESULT_CODE.OK,
    playerList: players.map((p) => toJson('NetPlayerData', p)),
    equipmentList: players.flatMap((p) => wornEntries(store, p)).map((e) => toJson('NetBagData', e)),
  });
};

PlayerHandler.prototype.createPlayer = function (msg, session, next) {
  const uid = accountOf(session);
  if (!uid) return fail(next, RESULT_CODE.ERR_NO_UID);
  const job = intField(msg, 'job');
  const gender = intField(msg, 'gender');
  const store = this.app.get('store');
  answer(store, next, () => {
    const ctx = createPlayer(store, this.app.get('tables'), { uid, name: msg && msg.name, job, gender });
    return {
      resultCode: RESULT_CODE.OK,
      player: toJson('NetPlayerData', ctx.player),
      equipmentList: ctx.inserted.map((e) => toJson('NetBagData', e)),
    };
  });
};

PlayerHandler.prototype.loadPlayer = function (msg, session, next) {
  const uid = accountOf(session);
  if (!uid) return fail(next, RESULT_CODE.ERR_NO_UID);
  const pid = intField(msg, 'pid', 1, Number.MAX_SAFE_INTEGER);
  const store = this.app.get('store');
  const now = new Date();
  const loaded = store.transaction(() => {
    const player = pid && store.player(pid);
    if (!player || player.uid !== uid) return null;
    player.last_login_date = now;
    player.last_login_version = session.get('version') || 0;
    startDay(player, now);
    store.savePlayer(player);
    const udid = intField(msg, 'udid', -Number.MAX_SAFE_INTEGER, Number.MAX_SAFE_INTEGER);
    store.updateAccount(uid, { last_pid: pid, ...(udid !== null ? { last_udid: udid } : {}) });
    return player;
  });
  if (!loaded) return fail(next, RESULT_CODE.ERR_NOT_EXIST_PLAYER);
  keep(session, 'pid', pid).then(
    () => next(null, { resultCode: RESULT_CODE.OK, last_login_version: loaded.last_login_version, last_save_count: loaded.save_count }),
    () => fail(next, RESULT_CODE.ERR_FAIL),
  );
};

PlayerHandler.prototype.getFullPlayerData = function (msg, session, next) {
  const pid = playerOf(session);
  if (!pid) return fail(next, accountOf(session) ? RESULT_CODE.ERR_DATA_NOT_LOADED : RESULT_CODE.ERR_NO_UID);
  const store = this.app.get('store');
  next(
    null,
    store.transaction(() => {
      startStoredDay(store, pid);
      return snapshot(store, pid);
    }),
  );
};

// A name of 2 to 8 characters, not blank, without Hangul jamo and without a word of the word filter table.
function nameProblem(tables, name) {
  if (typeof name !== 'string' || name.trim().length === 0) return 'blank';
  if (name.length < 2 || name.length > 8) return 'length';
  if (/[\u1100-\u11ff\u3130-\u318f\ua960-\ua97f\ud7b0-\ud7ff]/.test(name)) return 'jamo';
  const lowered = name.toLowerCase();
  for (const row of tables.rows('WordFilter')) {
    if (row.word && lowered.includes(row.word.toLowerCase())) return 'filtered word';
  }
  return null;
}

PlayerHandler.prototype.changePlayerName = function (msg, session, next) {
  const pid = playerOf(session);
  if (!pid) return fail(next, RESULT_CODE.ERR_DATA_NOT_LOADED);
  const name = msg && msg.name;
  if (nameProblem(this.app.get('tables'), name)) return fail(next, RESULT_CODE.ERR_INVALID_PARAMETER);
  const store = this.app.get('store');
  answer(store, next, () => {
    const player = store.player(pid);
    if (store.nameTaken(name, pid)) throw new RuleError(RESULT_CODE.ERR_DUPLICATE, 'name taken');
    const changedBefore = player.last_name_change_date && Date.parse(player.last_name_change_date) >= NEVER_CHANGED_BEFORE;
    const price = changedBefore ? NAME_CHANGE_PRICE : 0;
    if (player.diamond < price) throw new RuleError(RESULT_CODE.ERR_NO_DIAMOND, 'not enough diamonds');
    player.diamond -= price;
    player.name = name;
    player.last_name_change_date = new Date();
    store.savePlayer(player);
    return { resultCode: RESULT_CODE.OK, name: player.name, updatedDiamond: player.diamond };
  });
};

PlayerHandler.prototype.changePlayerGender = function (msg, session, next) {
  const pid = playerOf(session);
  if (!pid) return fail(next, RESULT_CODE.ERR_DATA_NOT_LOADED);
  const gender = intField(msg, 'gender', 0, 1);
  if (gender === null) return fail(next, RESULT_CODE.ERR_INVALID_PARAMETER);
  const store = this.app.get('store');
  answer(store, next, () => {
    const player = store.player(pid);
    player.gender = gender;
    store.savePlayer(player);
    return { resultCode: RESULT_CODE.OK, gender };
  });
};

PlayerHandler.prototype.getSanctionList = function (msg, session, next) {
  if (!accountOf(session)) return fail(next, RESULT_CODE.ERR_NO_UID);
  next(null, { resultCode: RESULT_CODE.OK, sanctionList: [] });
};

PlayerHandler.prototype.getNotifications = function (msg, session, next) {
  answerEconomy(this.app, session, next, (env) => notifications.getNotifications(env));
};

PlayerHandler.prototype.removeNotification = function (msg, session, next) {
  answerEconomy(this.app, session, next, (env) => notifications.removeNotification(env, intField(msg, 'type')));
};
