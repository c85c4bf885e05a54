// The game's connector: Pomelo package framing over TCP, the client's stream cipher on DATA packages both
// ways, binary requests in PLAINTEXT (6) packages and binary pushes on "command".
'use strict';
const net = require('net');
const util = require('util');
const EventEmitter = require('events').EventEmitter;
const { Package } = require('pomelo-protocol');
const Handshake = require('pomelo/lib/connectors/commands/handshake');
const Heartbeat = require('pomelo/lib/connectors/commands/heartbeat');
const Kick = require('pomelo/lib/connectors/commands/kick');
const coder = require('pomelo/lib/connectors/common/coder');
const streamCipher = require('./streamCipher');
const keyFile = require('./keys');

const TYPE_PLAINTEXT = 6;
const BINARY_PUSH_ROUTE = 'command';
const MAX_BODY = 8 * 1024 * 1024;

const ST_INITED = 0;
const ST_WAIT_ACK = 1;
const ST_WORKING = 2;
const ST_CLOSED = 3;

let nextId = 1;

// One client connection: cuts the stream into packages and speaks the handshake states.
function CipherSocket(id, raw, keys) {
  EventEmitter.call(this);
  this.id = id;
  this.socket = raw;
  this.keys = keys;
  this.remoteAddress = { ip: raw.remoteAddress, port: raw.remotePort };
  this.state = ST_INITED;
  this.pending = Buffer.alloc(0);
  raw.setNoDelay(true);
  raw.on('data', (chunk) => this.onData(chunk));
  raw.on('error', (err) => this.emit('error', err));
  raw.once('close', () => {
    this.state = ST_CLOSED;
    this.emit('disconnect');
  });
}
util.inherits(CipherSocket, EventEmitter);

CipherSocket.prototype.onData = function (chunk) {
  if (this.state === ST_CLOSED) return;
  this.pending = this.pending.length ? Buffer.concat([this.pending, chunk]) : chunk;
  while (this.pending.length >= 4 && this.state !== ST_CLOSED) {
    const length = (this.pending[1] << 16) | (this.pending[2] << 8) | this.pending[3];
    if (length > MAX_BODY) {
      this.disconnect();
      return;
    }
    if (this.pending.length < 4 + length) return;
    const type = this.pending[0];
    const body = this.pending.subarray(4, 4 + length);
    this.pending = this.pending.subarray(4 + length);
    this.onPackage(type, Buffer.from(body));
  }
};

CipherSocket.prototype.onPackage = function (type, body) {
  switch (type) {
    case Package.TYPE_HANDSHAKE:
      if (this.state !== ST_INITED) return;
      try {
        this.emit('handshake', JSON.parse(body.toString('utf8')));
      } catch (e) {
        this.emit('handshake', {});
      }
      return;
    case Package.TYPE_HANDSHAKE_ACK:
      if (this.state !== ST_WAIT_ACK) return;
      this.state = ST_WORKING;
      this.emit('heartbeat');
      return;
    case Package.TYPE_HEARTBEAT:
      if (this.state === ST_WORKING) this.emit('heartbeat');
      return;
    case Package.TYPE_DATA:
      if (this.state !== ST_WORKING) return;
      this.emit('message', { kind: 'data', body: streamCipher.decrypt(this.keys, body) });
      return;
    case TYPE_PLAINTEXT:
      if (this.state !== ST_WORKING) return;
      this.emit('message', { kind: 'plaintext', body });
      return;
    default:
      // Unknown package kinds are ignored rather than treated as a reason to drop the player.
      return;
  }
};

CipherSocket.prototype.write = function (bytes) {
  if (this.state === ST_CLOSED || this.socket.destroyed) return;
  this.socket.write(bytes);
};

CipherSocket.prototype.sendRaw = function (bytes) {
  if (this.state !== ST_WORKING) return;
  this.write(bytes);
};

// `msg` is what the connector's encode returned: enciphered message bytes, or a binary push.
CipherSocket.prototype.send = function (msg) {
  if (msg && msg.plaintext) {
    this.sendRaw(Package.encode(TYPE_PLAINTEXT, msg.plaintext));
    return;
  }
  if (!Buffer.isBuffer(msg)) msg = streamCipher.encrypt(this.keys, Buffer.from(JSON.stringify(msg)));
  this.sendRaw(Package.encode(Package.TYPE_DATA, msg));
};

CipherSocket.prototype.sendBatch = function (msgs) {
  for (const m of msgs) this.send(m);
};

CipherSocket.prototype.sendForce = function (bytes) {
  this.write(bytes);
};

CipherSocket.prototype.handshakeResponse = function (bytes) {
  if (this.state !== ST_INITED) return;
  this.write(bytes);
  this.state = ST_WAIT_ACK;
};

CipherSocket.prototype.disconnect = function () {
  if (this.state === ST_CLOSED) return;
  this.state = ST_CLOSED;
  this.socket.end();
  setTimeout(() => this.socket.destroy(), 100).unref();
};

// The binary request body: route length, 4-byte varint id, route, payload.
function decodePlaintext(body) {
  if (body.length < 5) return null;
  const n = body[0];
  if (body.length < 5 + n) return null;
  let id = 0;
  for (let i = 0, shift = 0; i < 4; i++, shift += 7) {
    const b = body[1 + i];
    id += (b & 0x7f) * 2 ** shift;
    if (!(b & 0x80)) break;
  }
  const route = body.subarray(5, 5 + n).toString('utf8');
  return { id, route, body: { payload: Buffer.from(body.subarray(5 + n)) }, binary: true };
}

function Connector(port, host, opts) {
  if (!(this instanceof Connector)) return new Connector(port, host, opts);
  EventEmitter.call(this);
  this.opts = opts || {};
  this.port = port;
  this.host = host;
  this.useDict = this.opts.useDict;
  this.useProtobuf = this.opts.useProtobuf;
  this.keys = this.opts.keys || keyFile.load();
  this.handshake = new Handshake(this.opts);
  this.heartbeat = new Heartbeat(this.opts);
}
util.inherits(Connector, EventEmitter);

Connector.prototype.start = function (cb) {
  const app = require('pomelo').app;
  this.connector = app.components.__connector__.connector;
  this.dictionary = app.components.__dictionary__;
  this.protobuf = app.components.__protobuf__;
  this.decodeIO_protobuf = app.components.__decodeIO__protobuf__;
  this.server = net.createServer((raw) => {
    const socket = new CipherSocket(nextId++, raw, this.keys);
    socket.on('handshake', this.handshake.handle.bind(this.handshake, socket));
    socket.on('heartbeat', this.heartbeat.handle.bind(this.heartbeat, socket));
    socket.on('disconnect', this.heartbeat.clear.bind(this.heartbeat, socket.id));
    socket.on('closing', Kick.handle.bind(null, socket));
    this.emit('connection', socket);
  });
  this.server.listen(this.port, '127.0.0.1', () => process.nextTick(cb));
};

Connector.prototype.stop = function (force, cb) {
  this.server.close();
  process.nextTick(cb);
};

Connector.prototype.decode = function (msg) {
  if (msg.kind === 'plaintext') return decodePlaintext(msg.body);
  try {
    return coder.decode.call(this, { body: msg.body });
  } catch (e) {
    return null;
  }
};

Connector.prototype.encode = function (reqId, route, msg) {
  if (!reqId && route === BINARY_PUSH_ROUTE && msg && msg.payload !== undefined) {
    const routeBytes = Buffer.from(route, 'utf8');
    const payload = Buffer.isBuffer(msg.payload) ? msg.payload : Buffer.from(msg.payload.data || msg.payload);
    return { plaintext: Buffer.concat([Buffer.from([routeBytes.length]), routeBytes, payload]) };
  }
  const encoded = coder.encode.call(this, reqId, route, msg);
  return encoded ? streamCipher.encrypt(this.keys, encoded) : null;
};

module.exports = Connector;
module.exports.decodePlaintext = decodePlaintext;
