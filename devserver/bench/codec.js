// The same codec work as bench/net_codec.cpp, done with pomelo-protocol: per message, encode an enciphered framed
// request and decode an enciphered framed response. The response wire is built once (server work, not timed);
// the request and its reply carry the same id, as on the C++ side. Prints "messages_per_second=N".
'use strict';
const { Package, Message } = require('pomelo-protocol');
const streamCipher = require('../lib/streamCipher');
const keys = require('../lib/keys').load();

const requestBody = { version: 100, token: 'mmGXkk6/uo4ncEpToacu510unIbQcr6kXCYD8oNRfOU=', os_type: 2, store: 12, push_alarm: 1 };
const responseBody = {
  resultCode: 1, uid: 1000001, serverDate: '2024-05-01T10:00:00.000Z', lastLoginDate: '2024-04-30T09:00:00.000Z',
  lastUdid: 1000001, lastPid: 42, userType: 0, pw: '3f9a0c1d2e4b5a6978c0d1e2', name: '무명의용사',
};
const route = 'connector.entryHandler.enter';
const requestId = 7;

const responseWire = Package.encode(Package.TYPE_DATA,
  streamCipher.encrypt(keys, Message.encode(requestId, Message.TYPE_RESPONSE, 0, null, Buffer.from(JSON.stringify(responseBody)))));

function once() {
  const msg = Message.encode(requestId, Message.TYPE_REQUEST, 0, route, Buffer.from(JSON.stringify(requestBody)));
  const out = Package.encode(Package.TYPE_DATA, streamCipher.encrypt(keys, msg));
  const pkg = Package.decode(responseWire);
  const m = Message.decode(streamCipher.decrypt(keys, pkg.body));
  const body = JSON.parse(m.body.toString('utf8'));
  return out.length + body.resultCode;
}

const seconds = Number(process.argv[2] || 1);
let n = 0;
let sink = 0;
for (let i = 0; i < 20000; i++) sink += once();
const start = process.hrtime.bigint();
const end = start + BigInt(Math.round(seconds * 1e9));
let now = start;
while (now < end) {
  for (let i = 0; i < 1000; i++) sink += once();
  n += 1000;
  now = process.hrtime.bigint();
}
const elapsed = Number(now - start) / 1e9;
console.log(`messages_per_second=${Math.round(n / elapsed)}`);
if (sink === 0) console.log('');
