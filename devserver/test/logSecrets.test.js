// The server's log: passwords, login tokens and platform tokens never reach it in any form the framework writes
// them, and only its owner may read it.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { redact, MARK } = require('../lib/redact');
const { start, stop, tempRunDir } = require('./support/devServer');
const { WireClient } = require('./support/wireClient');
const keys = require('../lib/keys').load();
const loginToken = require('../lib/loginToken');
const { RESULT_CODE: R } = require('../lib/protocol');

test('secret members are redacted in JSON, in quoted JSON and in inspected objects; the rest stays', () => {
  const cases = [
    ['{"token":"clX9y/tN==","os_type":2}', `{"token":"${MARK}","os_type":2}`],
    ['{"uid":7, "pw" : "ab\\"cd","lastPid":0}', `{"uid":7, "pw" : "${MARK}","lastPid":0}`],
    ['{"platformToken":"dev-auth:u1","guestPlatformId":"9f"}', `{"platformToken":"${MARK}","guestPlatformId":"${MARK}"}`],
    ['{"password":""}', `{"password":"${MARK}"}`],
    ['msg: "{\\"pw\\":\\"s3\\",\\"n\\":1}"', `msg: "{\\"pw\\":\\"${MARK}\\",\\"n\\":1}"`],
    ["{ pw: 's3cr\\'t', token: 'x', name: 'pw' }", `{ pw: '${MARK}', token: '${MARK}', name: 'pw' }`],
    ['{"tokenList":[1],"newpw":"kept","name":"token"}', '{"tokenList":[1],"newpw":"kept","name":"token"}'],
  ];
  for (const [text, expected] of cases) assert.strictEqual(redact(text), expected, text);
});

test('a login, a platform bind and its lookup leave no secret in server.log, which only its owner reads', async () => {
  const runDir = tempRunDir();
  // A log of an earlier start, made readable by all: the next start makes it owner-only.
  fs.writeFileSync(path.join(runDir, 'server.log'), 'earlier start\n', { mode: 0o644 });
  fs.chmodSync(path.join(runDir, 'server.log'), 0o644);
  const server = await start(runDir);
  let secrets;
  try {
    assert.strictEqual(fs.statSync(path.join(runDir, 'server.log')).mode & 0o777, 0o600);
    const c = await WireClient.connect(server.connector, keys);
    const token = loginToken.encrypt(keys, '5||0|0');
    const entered = await c.request('connector.entryHandler.enter', { version: 100, token, os_type: 2, store: 12, push_alarm: 1 });
    assert.strictEqual(entered.resultCode, R.OK);
    const bind = { platformType: 2, platformToken: 'dev-auth:log-user-1', platformUserId: 'log-user-1' };
    assert.strictEqual((await c.request('data.accountHandler.bindLoginPlatform', bind)).resultCode, R.OK);
    const found = await c.request('data.accountHandler.loadLoginPlatformBind', bind);
    assert.strictEqual(found.guestPlatformId, entered.pw);
    const again = await c.request('connector.entryHandler.enter', {
      version: 100, token: loginToken.encrypt(keys, `5|${entered.pw}|${entered.uid}|${entered.uid}`), os_type: 2, store: 12, push_alarm: 1 });
    assert.strictEqual(again.resultCode, R.OK);
    secrets = [entered.pw, token, 'dev-auth:log-user-1'];
    c.close();
  } finally {
    await stop(runDir);
  }
  try {
    const log = fs.readFileSync(path.join(runDir, 'server.log'), 'utf8');
    assert.ok(log.includes('connector.entryHandler.enter'), 'the framework logged the messages');
    assert.ok(log.includes(MARK));
    for (const secret of secrets) assert.ok(!log.includes(secret), `the log holds ${secret}`);
    assert.strictEqual(fs.statSync(path.join(runDir, 'server.log')).mode & 0o777, 0o600);
  } finally {
    fs.rmSync(runDir, { recursive: true, force: true });
  }
});
