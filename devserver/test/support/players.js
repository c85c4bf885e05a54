// Logged-in players for the wire tests: a guest account with one created and loaded player each, and the store
// of the running server for setting up what no request can (a level, diamonds).
'use strict';
const assert = require('node:assert');
const path = require('path');
const { WireClient } = require('./wireClient');
const keys = require('../../lib/keys').load();
const loginToken = require('../../lib/loginToken');
const { Store } = require('../../lib/store');
const { RESULT_CODE: R } = require('../../lib/protocol');

function enterBody(uid, password) {
  return { version: 100, token: loginToken.encrypt(keys, `5|${password}|${uid}|${uid}`), os_type: 2, store: 12, push_alarm: 1 };
}

/// A new guest account on `port` with a loaded player of that name; `{ c, uid, pw, pid, name }`.
async function newPlayer(port, name, { job = 1, gender = 0 } = {}) {
  const c = await WireClient.connect(port, keys);
  const entered = await c.request('connector.entryHandler.enter', enterBody(0, ''));
  assert.strictEqual(entered.resultCode, R.OK);
  const created = await c.request('data.playerHandler.createPlayer', { name, job, gender });
  assert.strictEqual(created.resultCode, R.OK, `create ${name}`);
  const loaded = await c.request('data.playerHandler.loadPlayer', { pid: created.player.pid, udid: entered.uid });
  assert.strictEqual(loaded.resultCode, R.OK);
  return { c, uid: entered.uid, pw: entered.pw, pid: created.player.pid, name };
}

/// The same account logged in again on a new connection (the older one is closed by the server).
async function relogin(port, player) {
  const c = await WireClient.connect(port, keys);
  assert.strictEqual((await c.request('connector.entryHandler.enter', enterBody(player.uid, player.pw))).resultCode, R.OK);
  assert.strictEqual((await c.request('data.playerHandler.loadPlayer', { pid: player.pid, udid: player.uid })).resultCode, R.OK);
  return { ...player, c };
}

/// Writes fields of a stored player straight into the running server's database.
function setPlayer(runDir, pid, fields) {
  const store = new Store(runDir, { file: path.join(runDir, 'devserver.sqlite') });
  try {
    const keys_ = Object.keys(fields);
    store.run(`UPDATE players SET ${keys_.map((k) => `${k} = ?`).join(', ')} WHERE pid = ?`, ...keys_.map((k) => fields[k]), pid);
  } finally {
    store.close();
  }
}

/// Resolves after `ms`, for checking that a push does not come.
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

/// The "PKT" names of the pushes a client has received and nobody awaited, after waiting `ms` for late ones.
async function unclaimedPushes(c, ms = 300) {
  await pause(ms);
  return c.pushes.filter((p) => p.route === 'jsonPush').map((p) => p.PKT);
}

module.exports = { newPlayer, relogin, setPlayer, pause, unclaimedPushes, enterBody };
