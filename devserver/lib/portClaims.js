// Free loopback ports for the servers of one start. A port the kernel hands out for port 0 is free only until it
// is closed again, and the servers listen on it seconds later: two starts at once (the test runs start many) can
// each be handed the same port in that gap, and then one run's connector talks to the other run's servers. So a
// port is taken only once its claim file is made exclusively in a folder every start shares; a claim outlives the
// gap by far and is then swept.
'use strict';
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');

const CLAIM_LIFE_MS = 10 * 60 * 1000;
const MAX_TRIES = 200;

function defaultFolder() {
  return path.join(os.tmpdir(), 'devserver-port-claims');
}

function kernelPort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

function isStale(file, now) {
  try {
    return now - fs.statSync(file).mtimeMs > CLAIM_LIFE_MS;
  } catch (e) {
    return false;
  }
}

/// Removes the claims older than their life (another start's sweep may remove the same ones).
function sweep(folder, now = Date.now()) {
  let names = [];
  try {
    names = fs.readdirSync(folder);
  } catch (e) {
    return;
  }
  for (const name of names) {
    const file = path.join(folder, name);
    if (isStale(file, now)) fs.rmSync(file, { force: true });
  }
}

/// A free loopback port no other start holds a live claim on; the claim is made before it is returned.
async function claimFreePort(folder = defaultFolder()) {
  fs.mkdirSync(folder, { recursive: true });
  for (let i = 0; i < MAX_TRIES; i++) {
    const port = await kernelPort();
    const file = path.join(folder, String(port));
    try {
      fs.writeFileSync(file, String(process.pid), { flag: 'wx' });
      return port;
    } catch (e) {
      if (e.code !== 'EEXIST') throw e;
      // Held by a start that is still coming up, or left by an old one: the kernel is asked again either way,
      // and an old claim is cleared so the port can be had later.
      if (isStale(file, Date.now())) fs.rmSync(file, { force: true });
    }
  }
  throw new Error(`no free port without a claim after ${MAX_TRIES} tries (claims in ${folder})`);
}

module.exports = { claimFreePort, sweep, CLAIM_LIFE_MS };
