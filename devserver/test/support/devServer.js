// Starts and stops one development server instance for a test, on a run folder the test owns.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFile } = require('child_process');
const { promisify } = require('util');

const run = promisify(execFile);
const here = path.join(__dirname, '..', '..');

async function start(runDir, extra = []) {
  const { stdout } = await run(process.execPath, [path.join(here, 'start'), '--run-dir', runDir, '--heartbeat', '3', ...extra]);
  const port = (name) => Number((new RegExp(`^${name}=(\\d+)$`, 'm').exec(stdout) || [])[1]);
  const all = /^connectors=([\d,]+)$/m.exec(stdout);
  const connector = port('connector');
  return { runDir, connector, connectors: all ? all[1].split(',').map(Number) : [connector], master: port('master') };
}

// `stop` returns at once; the processes are gone within a few seconds, and their pid files already are.
async function stop(runDir) {
  await run(process.execPath, [path.join(here, 'stop'), '--run-dir', runDir]);
  const deadline = Date.now() + 5000;
  const pids = path.join(runDir, 'server.log');
  while (Date.now() < deadline) {
    if (!(await stillRunning(runDir))) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`the server of ${runDir} did not stop (see ${pids})`);
}

// Whether a process still names this run folder on its command line.
async function stillRunning(runDir) {
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      if (fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0').includes('runDir=' + runDir)) return true;
    } catch (e) {
      // gone meanwhile
    }
  }
  return false;
}

function tempRunDir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'devserver-test-'));
}

module.exports = { start, stop, tempRunDir };
