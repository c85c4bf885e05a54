// Starts running at once never share a port: each port is claimed in a shared folder before a server is given it.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFile } = require('child_process');
const { claimFreePort, sweep, CLAIM_LIFE_MS } = require('../lib/portClaims');

const lib = path.join(__dirname, '..', 'lib', 'portClaims.js');

function claimInChild(folder, count) {
  const script = `const { claimFreePort } = require(${JSON.stringify(lib)});
    (async () => { const ports = []; for (let i = 0; i < ${count}; i++) ports.push(await claimFreePort(${JSON.stringify(folder)}));
      console.log(JSON.stringify(ports)); })();`;
  return new Promise((resolve, reject) => {
    execFile(process.execPath, ['-e', script], (err, stdout) => (err ? reject(err) : resolve(JSON.parse(stdout))));
  });
}

test('processes claiming ports at once are never handed the same one', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'claims-'));
  try {
    const lists = await Promise.all(Array.from({ length: 8 }, () => claimInChild(folder, 25)));
    const all = lists.flat();
    assert.strictEqual(all.length, 200);
    assert.strictEqual(new Set(all).size, all.length, 'a port was handed to two claimers');
    assert.strictEqual(fs.readdirSync(folder).length, all.length, 'each port handed out has its claim');
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test('a live claim is kept and an old one is swept', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'claims-'));
  try {
    const fresh = await claimFreePort(folder);
    const old = await claimFreePort(folder);
    const past = (Date.now() - CLAIM_LIFE_MS - 60000) / 1000;
    fs.utimesSync(path.join(folder, String(old)), past, past);
    sweep(folder);
    assert.deepStrictEqual(fs.readdirSync(folder), [String(fresh)]);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
