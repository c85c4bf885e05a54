// The same codec work as bench/net_codec.cpp, done with pomelo-protocol, over the same set of messages (the JSON
// file given as the second argument): per round, encode each enciphered framed request, and decode each
// enciphered framed reply and push. The server's wire is built once (server work, not timed); a request and its
// reply carry the same id, as on the C++ side. Each request, reply and push counts as one message. Prints
// "messages_per_second=N".
'use strict';
const fs = require('fs');
const path = require('path');
const { Package, Message } = require('pomelo-protocol');
const streamCipher = require('../lib/streamCipher');
const keys = require('../lib/keys').load();

const seconds = Number(process.argv[2] || 1);
const setFile = process.argv[3] || path.join(__dirname, '../../bench/net_codec_messages.json');
const set = JSON.parse(fs.readFileSync(setFile, 'utf8'));

function serverWire(id, type, route, body) {
  const message = Message.encode(id, type, 0, route, Buffer.from(JSON.stringify(body)));
  return Package.encode(Package.TYPE_DATA, streamCipher.encrypt(keys, message));
}

const requests = set.requests.map((r) => ({ route: r.route, id: r.id, body: r.body }));
const received = [
  ...set.requests.map((r) => ({ wire: serverWire(r.id, Message.TYPE_RESPONSE, null, r.reply), key: 'resultCode' })),
  ...set.pushes.map((p) => ({ wire: serverWire(0, Message.TYPE_PUSH, 'jsonPush', p), key: 'PKT' })),
];
const perRound = requests.length + received.length;

function round() {
  let sink = 0;
  for (const r of requests) {
    const msg = Message.encode(r.id, Message.TYPE_REQUEST, 0, r.route, Buffer.from(JSON.stringify(r.body)));
    sink += Package.encode(Package.TYPE_DATA, streamCipher.encrypt(keys, msg)).length;
  }
  for (const r of received) {
    const pkg = Package.decode(r.wire);
    const m = Message.decode(streamCipher.decrypt(keys, pkg.body));
    const value = JSON.parse(m.body.toString('utf8'))[r.key];
    sink += typeof value === 'string' ? value.length : value;
  }
  return sink;
}

let rounds = 0;
let sink = 0;
for (let i = 0; i < 4000; i++) sink += round();
const start = process.hrtime.bigint();
const end = start + BigInt(Math.round(seconds * 1e9));
let now = start;
while (now < end) {
  for (let i = 0; i < 200; i++) sink += round();
  rounds += 200;
  now = process.hrtime.bigint();
}
const elapsed = Number(now - start) / 1e9;
console.log(`messages_per_second=${Math.round((rounds * perRound) / elapsed)}`);
if (sink === 0) console.log('');
