// Helpers of the economy tests: a logged-in player over the wire, a stored player for the rules without a server,
// and the check that a stored snapshot holds what a reply described.
'use strict';
const assert = require('node:assert');
const { WireClient } = require('./wireClient');
const { PlayerHarness } = require('./playerHarness');
const keys = require('../../lib/keys').load();
const loginToken = require('../../lib/loginToken');
const { RuleError } = require('../../lib/playerRules');
const { snapshot } = require('../../lib/players');
const { ensureSchema } = require('../../lib/economy/schema');
const { RandomSource } = require('../../lib/economy/random');
const { EconomyContext } = require('../../lib/economy/context');
const { RESULT_CODE: R, PLAYER_PROPERTY_TYPE } = require('../../lib/protocol');

const PROPERTY_FIELD = Object.fromEntries(Object.entries(PLAYER_PROPERTY_TYPE).map(([name, id]) => [id, name]));
const BAG_KIND = 13;

/// A new guest account with one loaded player of `job`, over the wire.
async function newPlayer(port, name, job = 1) {
  const c = await WireClient.connect(port, keys);
  const body = { version: 100, token: loginToken.encrypt(keys, '5||0|0'), os_type: 2, store: 12, push_alarm: 1 };
  assert.strictEqual((await c.request('connector.entryHandler.enter', body)).resultCode, R.OK);
  const created = await c.request('data.playerHandler.createPlayer', { name, job, gender: 0 });
  assert.strictEqual(created.resultCode, R.OK, `create ${name}`);
  const pid = created.player.pid;
  assert.strictEqual((await c.request('data.playerHandler.loadPlayer', { pid, udid: 1 })).resultCode, R.OK);
  return { c, pid };
}

/// Every bag entry of a snapshot by serial code.
function bagOf(full) {
  return new Map([...full.itemList, ...full.equipmentList, ...full.costumeList, ...full.tokenList].map((e) => [String(e.serial_code), e]));
}

/// The stored snapshot holds what the reply described: its inserted and updated bag entries as sent, none of its
/// deleted ones, and the player fields of its property list at the values sent.
function assertStored(full, reply, keys = {}) {
  const k = {
    inserted: 'insertedObjects',
    updated: 'updatedObjects',
    deleted: 'deletedObjects',
    properties: 'updatedPlayerProperties',
    ...keys,
  };
  const bag = bagOf(full);
  for (const e of [...(reply[k.inserted] || []), ...(reply[k.updated] || [])]) {
    if (e._type !== BAG_KIND) continue;
    assert.deepStrictEqual(bag.get(String(e.serial_code)), e, `entry ${e.serial_code} is stored as the reply sent it`);
  }
  for (const e of reply[k.deleted] || []) assert.ok(!bag.has(String(e.serial_code)), `entry ${e.serial_code} is gone`);
  for (const { first, second } of reply[k.properties] || []) {
    assert.strictEqual(String(full.player[PROPERTY_FIELD[first]]), second, `property ${PROPERTY_FIELD[first]}`);
  }
}

/// A stored player (no server) and the environment the economy's rules run in.
class EconomyHarness extends PlayerHarness {
  constructor({ seed = 7, ...options } = {}) {
    super(options);
    ensureSchema(this.store);
    this.random = new RandomSource(seed);
  }

  env(over = {}) {
    return { store: this.store, tables: this.tables, random: this.random, uid: this.uid, pid: this.pid, now: this.now, ...over };
  }

  /// Runs a rule as a request does: one transaction; a refusal gives its result code and changes nothing.
  call(fn, ...args) {
    const over = args.length && args[args.length - 1] && args[args.length - 1].env ? args.pop().env : {};
    try {
      return this.store.transaction(() => fn(this.env(over), ...args));
    } catch (err) {
      if (!(err instanceof RuleError)) throw err;
      return { resultCode: err.code };
    }
  }

  /// Gives the player rewards ({type, idx, amount}) and returns the bag entries they made.
  give(...rewards) {
    return this.store.transaction(() => {
      const ctx = new EconomyContext(this.store, this.tables, this.pid, this.now);
      for (const r of rewards) ctx.addReward(16, { idx: 0, amount: 0, ...r });
      ctx.save();
      return ctx.inserted.map((e) => ({ ...e }));
    });
  }

  full() {
    return snapshot(this.store, this.pid, this.now);
  }

  /// Another player in the same store (its own account).
  other(name = '상대용사', job = 1) {
    const { createPlayer } = require('../../lib/players');
    const uid = this.store.createAccount('pw2').uid;
    const pid = this.store.transaction(() => createPlayer(this.store, this.tables, { uid, name, job, gender: 0 }, this.now)).pid;
    return { uid, pid };
  }
}

function ok(reply) {
  assert.strictEqual(reply.resultCode, R.OK, `refused: ${JSON.stringify(reply)}`);
  return reply;
}

module.exports = { newPlayer, assertStored, bagOf, EconomyHarness, ok, PROPERTY_FIELD };
