// start brings one instance up on loopback ports and answers a handshake; stop ends exactly its processes.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { Package } = require('pomelo-protocol');

const here = path.join(__dirname, '..');

function handshake(port) {
  return new Promise((resolve, reject) => {
    const socket = net.connect({ port, host: '127.0.0.1' });
    let data = Buffer.alloc(0);
    socket.on('connect', () => {
      const body = Buffer.from(JSON.stringify({ sys: { version: '0.3.0', type: 'test-socket' }, user: {} }));
      socket.write(Package.encode(Package.TYPE_HANDSHAKE, body));
    });
    socket.on('data', (chunk) => {
      data = Buffer.concat([data, chunk]);
      if (data.length < 4) return;
      const length = (data[1] << 16) | (data[2] << 8) | data[3];
      if (data.length < 4 + length) return;
      socket.destroy();
      resolve({ type: data[0], body: JSON.parse(data.subarray(4, 4 + length).toString()) });
    });
    socket.on('error', reject);
  });
}

test('two instances run side by side and each stops alone', async () => {
  const dirs = [fs.mkdtempSync(path.join(os.tmpdir(), 'devserver-test-')), fs.mkdtempSync(path.join(os.tmpdir(), 'devserver-test-'))];
  const ports = dirs.map((dir) => {
    const out = execFileSync(process.execPath, [path.join(here, 'start'), '--run-dir', dir, '--heartbeat', '3']).toString();
    return Number(/^connector=(\d+)$/m.exec(out)[1]);
  });
  try {
    assert.notStrictEqual(ports[0], ports[1]);
    for (const port of ports) {
      const reply = await handshake(port);
      assert.strictEqual(reply.type, Package.TYPE_HANDSHAKE);
      assert.strictEqual(reply.body.code, 200);
      assert.strictEqual(reply.body.sys.heartbeat, 3);
      assert.ok(reply.body.sys.dict['connector.entryHandler.enter']);
    }
    const pids = fs.readdirSync(path.join(dirs[0], 'pids')).map((f) => Number(fs.readFileSync(path.join(dirs[0], 'pids', f), 'utf8')));
    assert.strictEqual(pids.length, 7);
    execFileSync(process.execPath, [path.join(here, 'stop'), '--run-dir', dirs[0]]);
    await new Promise((r) => setTimeout(r, 3500));
    for (const pid of pids) assert.throws(() => process.kill(pid, 0), 'stopped process ' + pid);
    const other = await handshake(ports[1]);
    assert.strictEqual(other.body.code, 200, 'the other instance keeps running');
  } finally {
    for (const dir of dirs) {
      execFileSync(process.execPath, [path.join(here, 'stop'), '--run-dir', dir]);
    }
    await new Promise((r) => setTimeout(r, 500));
    for (const dir of dirs) fs.rmSync(dir, { recursive: true, force: true });
  }
});

// Processes whose command line names the run folder, found without the pid files.
function processesOf(runDir) {
  const found = [];
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8').split('\0').includes('runDir=' + runDir)) found.push(Number(entry));
    } catch (e) {
      // gone meanwhile
    }
  }
  return found;
}

test('a start that fails part way leaves nothing of it running', async () => {
  const dir = fs.realpathSync(fs.mkdtempSync(path.join(os.tmpdir(), 'devserver-test-')));
  try {
    // Too little time to come up: the master is already started when start gives up.
    assert.throws(() => execFileSync(process.execPath, [path.join(here, 'start'), '--run-dir', dir, '--timeout', '0.05'], { stdio: 'pipe' }),
      (err) => err.status === 1 && /did not come up/.test(String(err.stderr)));
    // Whatever the master would have gone on to start had it been left running.
    await new Promise((r) => setTimeout(r, 3000));
    assert.deepStrictEqual(processesOf(dir), []);
  } finally {
    execFileSync(process.execPath, [path.join(here, 'stop'), '--run-dir', dir]);
    for (const pid of processesOf(dir)) process.kill(pid, 'SIGKILL');
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
