// The same codec work as bench/net_codec.cpp, done with pomelo-protocol, over the same set of messages (the JSON
// file given as the second argument): per round, encode each enciphered framed request, and decode each
// enciphered framed reply and push. The server's wire is built once (server work, not timed); a request and its
// reply carry the same id, as on the C++ side. Each request, reply and push counts as one message. Prints
// "messages_per_second=N".
//
// A third argument times one kind of message alone, a round holding only it: "request:I" encodes request I,
// "reply:I" decodes its reply, "mails:N" decodes the mail list reply grown to N mails, "push:I" decodes push I.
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

// The mail list reply with `count` mails, taken in turn from the set's own list (as the C++ side builds it).
function mailReply(count) {
  const source = set.requests.find((r) => r.route === set.mailRoute);
  const mails = [];
  for (let i = 0; i < count; i++) mails.push(source.reply.mails[i % source.reply.mails.length]);
  return { id: source.id, reply: { ...source.reply, mails } };
}

const replyOf = (r) => ({ wire: serverWire(r.id, Message.TYPE_RESPONSE, null, r.reply), key: 'resultCode' });
const pushOf = (p) => ({ wire: serverWire(0, Message.TYPE_PUSH, 'jsonPush', p), key: 'PKT' });
const asRequest = (r) => ({ route: r.route, id: r.id, body: r.body });

let requests = set.requests.map(asRequest);
let received = [...set.requests.map(replyOf), ...set.pushes.map(pushOf)];
const kind = process.argv[4];
if (kind) {
  const [what, which] = kind.split(':');
  const n = Number(which);
  requests = what === 'request' ? [asRequest(set.requests[n])] : [];
  if (what === 'reply') received = [replyOf(set.requests[n])];
  else if (what === 'mails') received = [replyOf(mailReply(n))];
  else if (what === 'push') received = [pushOf(set.pushes[n])];
  else received = [];
  if (requests.length + received.length !== 1) throw new Error(`no message of kind ${kind}`);
}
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
