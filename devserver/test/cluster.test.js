// A cluster start: several connectors and data servers on one database, so any connector takes any player, every
// record is stored once whichever server judged it, and a second login on another connector closes the first.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const Database = require('better-sqlite3');
const { start, stop, tempRunDir } = require('./support/devServer');
const { WireClient } = require('./support/wireClient');
const keys = require('../lib/keys').load();
const loginToken = require('../lib/loginToken');
const streamCipher = require('../lib/streamCipher');
const actionRecords = require('../lib/actionRecords');
const { RESULT_CODE: R } = require('../lib/protocol');

const here = path.join(__dirname, '..');

function enterBody(uid, password) {
  return { version: 100, token: loginToken.encrypt(keys, `5|${password}|${uid}|${uid}`), os_type: 2, store: 12, push_alarm: 1 };
}

async function login(port, uid = 0, password = '') {
  const c = await WireClient.connect(port, keys);
  const entered = await c.request('connector.entryHandler.enter', enterBody(uid, password));
  assert.strictEqual(entered.resultCode, R.OK);
  return { c, entered };
}

async function clearStage(c, pid, stage) {
  const body = actionRecords.encode({ pid, saveCount: stage, kind: actionRecords.kindOf('CLEAR_STAGE'), values: { StageIdx: stage, Difficulty: 0, TimeStamp: 60 * stage } });
  await c.requestBinary('data.recordHandler.saveRecord', streamCipher.encrypt(keys, body));
  return c.push('recordResult');
}

test('start refuses a cluster size that is no whole number from 1', () => {
  for (const args of [['--connectors', '0'], ['--data', 'two'], ['--connectors', '1.5']]) {
    assert.throws(() => execFileSync(process.execPath, [path.join(here, 'start'), ...args], { stdio: 'pipe' }),
      (err) => err.status === 2 && /takes a whole number/.test(String(err.stderr)), args.join(' '));
  }
});

test('three connectors and two data servers keep every player and record in one database', async () => {
  const runDir = tempRunDir();
  const server = await start(runDir, ['--connectors', '3', '--data', '2']);
  try {
    assert.strictEqual(server.connectors.length, 3);
    assert.strictEqual(new Set(server.connectors).size, 3);
    assert.strictEqual(server.connectors[0], server.connector, 'connector= names the first of them');
    const pidFiles = fs.readdirSync(path.join(runDir, 'pids')).sort();
    assert.deepStrictEqual(pidFiles.filter((f) => /^(connector|data)-/.test(f)),
      ['connector-server-1.pid', 'connector-server-2.pid', 'connector-server-3.pid', 'data-server-1.pid', 'data-server-2.pid']);
    assert.strictEqual(pidFiles.length, 1 + 3 + 2 + 4);

    // Six players over the three connectors, clearing stages all at once.
    const players = [];
    for (let i = 0; i < 6; i++) {
      const { c, entered } = await login(server.connectors[i % 3]);
      const made = await c.request('data.playerHandler.createPlayer', { name: `군단${i}`, job: 1, gender: 0 });
      assert.strictEqual(made.resultCode, R.OK);
      await c.request('data.playerHandler.loadPlayer', { pid: made.player.pid, udid: entered.uid });
      players.push({ c, entered, pid: made.player.pid });
    }
    await Promise.all(players.map(async ({ c, pid }) => {
      for (let stage = 1; stage <= 4; stage++) assert.strictEqual((await clearStage(c, pid, stage)).resultCode, R.OK);
    }));
    // The first player's record again, as after a lost verdict: acknowledged, not stored twice.
    assert.strictEqual((await clearStage(players[0].c, players[0].pid, 4)).resultCode, R.OK);

    // The first account logs in again on another connector: the old connection is closed, the new one plays on.
    const first = players[0];
    const again = await login(server.connectors[1], first.entered.uid, first.entered.pw);
    const deadline = Date.now() + 5000;
    while (!first.c.closed && Date.now() < deadline) await new Promise((r) => setTimeout(r, 20));
    assert.ok(first.c.closed, 'the first connection was closed');
    await again.c.request('data.playerHandler.loadPlayer', { pid: first.pid, udid: first.entered.uid });
    const full = await again.c.request('data.playerHandler.getFullPlayerData');
    assert.deepStrictEqual(full.stageClearList.map((s) => s.attr_idx), [1, 2, 3, 4]);
    for (const { c } of [...players, again]) c.close();

    const db = new Database(path.join(runDir, 'devserver.sqlite'), { readonly: true });
    try {
      const rows = db.prepare('SELECT pid, COUNT(*) AS n, MAX(save_count) AS last FROM records GROUP BY pid').all();
      assert.deepStrictEqual(rows.map((r) => [r.n, r.last]), players.map(() => [4, 4]), 'each record stored once');
      assert.strictEqual(db.prepare('SELECT COUNT(*) AS n FROM refused_records').get().n, 0);
    } finally {
      db.close();
    }
    const log = fs.readFileSync(path.join(runDir, 'server.log'), 'utf8');
    for (const id of ['data-server-1', 'data-server-2']) assert.match(log, new RegExp(`\\[${id}\\] handle message`), `${id} took requests`);
  } finally {
    await stop(runDir);
    fs.rmSync(runDir, { recursive: true, force: true });
  }
});
