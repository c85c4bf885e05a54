// A stored player in a fresh database of a temporary folder, and its uploads, without a running server.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Store } = require('../../lib/store');
const { Tables } = require('../../lib/tables');
const { createPlayer } = require('../../lib/players');
const { saveRecord } = require('../../lib/recordService');
const actionRecords = require('../../lib/actionRecords');
const streamCipher = require('../../lib/streamCipher');

const KEYS = { multiplier: 3, addend: 5, initialKey: 0x100 };
let sharedTables = null;

/// The sample tables of the source tree, read once for all tests of a file.
function sampleTables() {
  if (!sharedTables) sharedTables = new Tables();
  return sharedTables;
}

/// Extra rows laid over a table, for cases the sample tables do not hold.
function tablesWith(extra) {
  const tables = new Tables();
  for (const [name, rows] of Object.entries(extra)) tables.byName.set(name, [...(tables.byName.get(name) || []), ...rows]);
  return tables;
}

class PlayerHarness {
  constructor({ job = 1, tables = sampleTables(), now = new Date() } = {}) {
    this.dir = fs.mkdtempSync(path.join(os.tmpdir(), 'devserver-rules-'));
    this.store = new Store(this.dir);
    this.tables = tables;
    this.now = now;
    this.uid = this.store.createAccount('pw').uid;
    this.pid = this.store.transaction(() => createPlayer(this.store, tables, { uid: this.uid, name: '시험용사', job, gender: 0 }, now)).pid;
  }

  player() {
    return this.store.player(this.pid);
  }

  list(table) {
    return this.store.list(table, this.pid);
  }

  /// The bytes of a record by kind name; the save count defaults to the next one.
  body(name, values = {}, header = {}) {
    return actionRecords.encode({
      pid: this.pid,
      saveCount: Number(this.player().save_count) + 1,
      kind: actionRecords.kindOf(name),
      values,
      ...header,
    });
  }

  /// Uploads enciphered bytes as the session of this player would; returns the "recordResult" push.
  upload(bytes, { pid = this.pid, uid = this.uid } = {}) {
    return saveRecord({ store: this.store, tables: this.tables, keys: KEYS, uid, pid, payload: streamCipher.encrypt(KEYS, bytes), now: this.now });
  }

  send(name, values, header) {
    return this.upload(this.body(name, values, header));
  }

  close() {
    this.store.close();
    fs.rmSync(this.dir, { recursive: true, force: true });
  }
}

module.exports = { PlayerHarness, sampleTables, tablesWith };
