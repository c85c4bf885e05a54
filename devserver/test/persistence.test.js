// Records uploaded over the wire, their verdicts, and a restart of the server on the same run folder that finds
// the account, the player and everything the records changed.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { start, stop, tempRunDir } = require('./support/devServer');
const { WireClient } = require('./support/wireClient');
const keys = require('../lib/keys').load();
const loginToken = require('../lib/loginToken');
const streamCipher = require('../lib/streamCipher');
const actionRecords = require('../lib/actionRecords');
const { RESULT_CODE: R } = require('../lib/protocol');

const SAVE_RECORD = 'data.recordHandler.saveRecord';

function enterBody(uid, password) {
  return { version: 100, token: loginToken.encrypt(keys, `5|${password}|${uid}|${uid}`), os_type: 2, store: 12, push_alarm: 1 };
}

async function upload(c, pid, saveCount, name, values) {
  const body = actionRecords.encode({ pid, saveCount, kind: actionRecords.kindOf(name), values });
  const reply = await c.requestBinary(SAVE_RECORD, streamCipher.encrypt(keys, body));
  const verdict = await c.push('recordResult');
  assert.strictEqual(reply.resultCode, verdict.resultCode, 'the reply carries the verdict too');
  return verdict;
}

async function login(port, uid, password) {
  const c = await WireClient.connect(port, keys);
  const entered = await c.request('connector.entryHandler.enter', enterBody(uid, password));
  assert.strictEqual(entered.resultCode, R.OK);
  return { c, entered };
}

test('records are judged by save count, applied, and found again after a restart', async () => {
  const runDir = tempRunDir();
  let server = await start(runDir);
  let account;
  let pid;
  try {
    const { c, entered } = await login(server.connector, 0, '');
    account = entered;
    const nobody = await upload(c, 1, 1, 'REWARD_LEVELUP', {});
    assert.strictEqual(nobody.resultCode, R.ERR_DATA_NOT_LOADED, 'a record of no player of the account');
    pid = (await c.request('data.playerHandler.createPlayer', { name: '무명의용사', job: 1, gender: 0 })).player.pid;
    const early = await upload(c, pid, 1, 'CLEAR_STAGE', { StageIdx: 1, Difficulty: 0, TimeStamp: 60 });
    assert.strictEqual(early.resultCode, R.OK, 'kept records may come before the player is loaded');
    await c.request('data.playerHandler.loadPlayer', { pid, udid: entered.uid });

    for (let s = 2; s <= 9; s++) {
      const v = await upload(c, pid, s, 'CLEAR_STAGE', { StageIdx: s, Difficulty: 0, TimeStamp: 60 * s });
      assert.deepStrictEqual([v.resultCode, v.thisSaveCount, v.serverSaveCount], [R.OK, s, s]);
    }
    const wrong = await upload(c, pid, 12, 'CLEAR_STAGE', { StageIdx: 10, Difficulty: 0, TimeStamp: 600 });
    assert.deepStrictEqual(
      [wrong.resultCode, wrong.thisSaveCount, wrong.serverSaveCount, wrong.insertedObjects],
      [R.ERR_SAVE_COUNT_ERROR, 12, 9, []],
    );
    const tenth = await upload(c, pid, 10, 'CLEAR_STAGE', { StageIdx: 10, Difficulty: 0, TimeStamp: 600 });
    assert.deepStrictEqual(tenth.insertedObjects.map((e) => [e._type, e.attr_idx]), [[13, 102001]]);
    assert.strictEqual((await upload(c, pid, 11, 'REWARD_LEVELUP', {})).resultCode, R.OK);
    const sword = tenth.insertedObjects[0];
    const equip = await upload(c, pid, 12, 'EQUIP_EQUIPMENT', { TargetEquipment: { Idx: sword.attr_idx }, SlotIdx: 0 });
    assert.strictEqual(equip.resultCode, R.OK);
    c.close();
  } finally {
    await stop(runDir);
  }

  server = await start(runDir);
  try {
    const { c, entered } = await login(server.connector, account.uid, account.pw);
    assert.strictEqual(entered.lastPid, pid, 'the account remembers its player');
    const loaded = await c.request('data.playerHandler.loadPlayer', { pid, udid: account.uid });
    assert.strictEqual(loaded.last_save_count, 12);
    const full = await c.request('data.playerHandler.getFullPlayerData');
    const p = full.player;
    assert.deepStrictEqual([p.save_count, p.level, p.stat_point], [12, 2, 5]);
    assert.strictEqual(p.gold, [600, 700, 800, 900, 1000, 1100, 1200, 1300, 1400, 1500].reduce((a, b) => a + b));
    assert.deepStrictEqual(full.stageClearList.map((s) => s.attr_idx), [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]);
    const worn = full.equipmentList.find((e) => e.serial_code === p.equip_serial_0);
    assert.strictEqual(worn.attr_idx, 102001, 'the equip record is kept across the restart');

    const next = await upload(c, pid, 13, 'REWARD_LEVELUP', {});
    assert.deepStrictEqual([next.resultCode, next.serverSaveCount], [R.OK, 13], 'numbering goes on from the stored count');
    c.close();
    for (const file of ['devserver.sqlite', 'devserver.sqlite-wal']) {
      assert.strictEqual(fs.statSync(path.join(runDir, file)).mode & 0o777, 0o600, `${file} is readable by its owner only`);
    }
  } finally {
    await stop(runDir);
    fs.rmSync(runDir, { recursive: true, force: true });
  }
});
