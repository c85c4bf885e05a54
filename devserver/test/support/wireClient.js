// A game client for the tests: speaks the connector's wire (Pomelo packages, the stream cipher on data packages,
// binary requests in PLAINTEXT packages) with JSON requests, notifies, binary requests and pushes.
'use strict';
const net = require('net');
const { Package, Message } = require('pomelo-protocol');
const streamCipher = require('../../lib/streamCipher');

const TYPE_PLAINTEXT = 6;

class WireClient {
  constructor(socket, keys) {
    this.socket = socket;
    this.keys = keys;
    this.nextId = 1;
    this.waiting = new Map();
    this.pushes = [];
    this.pushWaiters = [];
    this.pending = Buffer.alloc(0);
    this.closed = false;
    this.kicked = false;
    socket.setNoDelay(true);
    socket.on('data', (chunk) => this.onData(chunk));
    socket.on('close', () => {
      this.closed = true;
      for (const { reject } of this.waiting.values()) reject(new Error('connection closed'));
      this.waiting.clear();
      for (const w of this.pushWaiters) w.reject(new Error('connection closed'));
      this.pushWaiters = [];
    });
    socket.on('error', () => {});
  }

  /// Connects and completes the handshake.
  static connect(port, keys) {
    return new Promise((resolve, reject) => {
      const socket = net.connect({ port, host: '127.0.0.1' });
      const client = new WireClient(socket, keys);
      client.onHandshake = (reply) => {
        if (reply.code !== 200) return reject(new Error(`handshake refused: ${JSON.stringify(reply)}`));
        client.dict = (reply.sys && reply.sys.dict) || {};
        client.codes = Object.fromEntries(Object.entries(client.dict).map(([route, code]) => [code, route]));
        socket.write(Package.encode(Package.TYPE_HANDSHAKE_ACK));
        resolve(client);
      };
      socket.once('error', reject);
      socket.on('connect', () => {
        const hello = { sys: { type: 'test-client', version: '0.0.1' }, user: {} };
        socket.write(Package.encode(Package.TYPE_HANDSHAKE, Buffer.from(JSON.stringify(hello))));
      });
    });
  }

  onData(chunk) {
    this.pending = Buffer.concat([this.pending, chunk]);
    while (this.pending.length >= 4) {
      const length = (this.pending[1] << 16) | (this.pending[2] << 8) | this.pending[3];
      if (this.pending.length < 4 + length) return;
      const type = this.pending[0];
      const body = this.pending.subarray(4, 4 + length);
      this.pending = this.pending.subarray(4 + length);
      this.onPackage(type, Buffer.from(body));
    }
  }

  onPackage(type, body) {
    if (type === Package.TYPE_HANDSHAKE) return this.onHandshake(JSON.parse(body.toString('utf8')));
    if (type === Package.TYPE_HEARTBEAT) return this.socket.write(Package.encode(Package.TYPE_HEARTBEAT));
    if (type === Package.TYPE_KICK) {
      this.kicked = true;
      return;
    }
    if (type !== Package.TYPE_DATA) return;
    const msg = Message.decode(streamCipher.decrypt(this.keys, body));
    const json = JSON.parse(msg.body.toString('utf8'));
    if (msg.type === Message.TYPE_RESPONSE) {
      const w = this.waiting.get(msg.id);
      if (w) {
        this.waiting.delete(msg.id);
        w.resolve(json);
      }
      return;
    }
    const route = msg.compressRoute ? this.codes[msg.route] : msg.route;
    const push = { route, ...json };
    const i = this.pushWaiters.findIndex((w) => w.match(push));
    if (i >= 0) this.pushWaiters.splice(i, 1)[0].resolve(push);
    else this.pushes.push(push);
  }

  sendMessage(id, type, route, body) {
    const bytes = Message.encode(id, type, 0, route, Buffer.from(JSON.stringify(body)));
    this.socket.write(Package.encode(Package.TYPE_DATA, streamCipher.encrypt(this.keys, bytes)));
  }

  reply(id, timeoutMs) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.waiting.delete(id);
        reject(new Error(`no reply to request ${id}`));
      }, timeoutMs);
      this.waiting.set(id, {
        resolve: (v) => (clearTimeout(timer), resolve(v)),
        reject: (e) => (clearTimeout(timer), reject(e)),
      });
    });
  }

  /// A JSON request; resolves with the reply object.
  request(route, body = {}, timeoutMs = 5000) {
    const id = this.nextId++;
    const answer = this.reply(id, timeoutMs);
    this.sendMessage(id, Message.TYPE_REQUEST, route, body);
    return answer;
  }

  notify(route, body = {}) {
    this.sendMessage(0, Message.TYPE_NOTIFY, route, body);
  }

  /// A binary request: route length, the id as a varint in a 4-byte field, the route, the bytes.
  requestBinary(route, bytes, timeoutMs = 5000) {
    const id = this.nextId++;
    const answer = this.reply(id, timeoutMs);
    const routeBytes = Buffer.from(route, 'utf8');
    const head = Buffer.alloc(5);
    head[0] = routeBytes.length;
    for (let i = 0, v = id; i < 4; i++, v >>>= 7) {
      head[1 + i] = (v & 0x7f) | (v >>> 7 ? 0x80 : 0);
      if (!(v >>> 7)) break;
    }
    this.socket.write(Package.encode(TYPE_PLAINTEXT, Buffer.concat([head, routeBytes, bytes])));
    return answer;
  }

  /// The next JSON push named `pkt` (one already received counts), within `timeoutMs`.
  push(pkt, timeoutMs = 5000) {
    const match = (p) => p.route === 'jsonPush' && p.PKT === pkt;
    const i = this.pushes.findIndex(match);
    if (i >= 0) return Promise.resolve(this.pushes.splice(i, 1)[0]);
    return new Promise((resolve, reject) => {
      const waiter = { match, resolve: (p) => (clearTimeout(timer), resolve(p)), reject: (e) => (clearTimeout(timer), reject(e)) };
      const timer = setTimeout(() => {
        this.pushWaiters.splice(this.pushWaiters.indexOf(waiter), 1);
        reject(new Error(`no "${pkt}" push`));
      }, timeoutMs);
      this.pushWaiters.push(waiter);
    });
  }

  close() {
    this.socket.destroy();
  }
}

module.exports = { WireClient };
