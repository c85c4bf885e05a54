// The development game server: a Pomelo application whose base folder is the run folder `start` prepared.
'use strict';
// Before anything can log: secrets never reach the log, whichever part of the framework writes the line.
const redact = require('./lib/redact');
redact.install(process.stdout);
redact.install(process.stderr);
require('./lib/loopback');
const fs = require('fs');
const path = require('path');
const pomelo = require('pomelo');
const { Store } = require('./lib/store');
const { Tables } = require('./lib/tables');
const keyFile = require('./lib/keys');
const socialSchema = require('./lib/social/schema');
const presence = require('./lib/social/presence');

function argValue(name) {
  const prefix = name + '=';
  const hit = process.argv.find((a) => a.startsWith(prefix));
  return hit ? hit.slice(prefix.length) : undefined;
}

const runDir = argValue('runDir') || process.env.DEVSERVER_RUN_DIR;
if (!runDir) {
  console.error('app.js: no run folder (start it with devserver/start)');
  process.exit(2);
}

const app = pomelo.createApp({ base: runDir });
app.set('name', 'devserver');

app.configure('development|production', 'connector', () => {
  app.set('connectorConfig', {
    connector: require('./lib/cipherConnector'),
    heartbeat: Number(process.env.DEVSERVER_HEARTBEAT || 10),
    useDict: true,
  });
});

// Every server keeps its state in the run folder's database: the connector accounts, the data server players,
// the center server the market, the others the social side. All but the connector read the game's tables; the
// data server also the record cipher's keys. The connector follows its sessions for the presence of the social
// side.
app.configure('development|production', 'connector|data|center|chat|guild|room', () => {
  app.set('store', socialSchema.ensure(new Store(runDir)));
});
app.configure('development|production', 'data|center|chat|guild|room', () => {
  app.set('tables', new Tables());
});
app.configure('development|production', 'data', () => {
  app.set('keys', keyFile.load());
});
app.configure('development|production', 'connector', () => {
  presence.install(app);
});

process.on('uncaughtException', (err) => {
  console.error('devserver uncaught exception: ' + (err && err.stack ? err.stack : err));
});

app.start(() => {
  const pids = path.join(runDir, 'pids');
  fs.mkdirSync(pids, { recursive: true });
  fs.writeFileSync(path.join(pids, app.getServerId() + '.pid'), String(process.pid));
});
