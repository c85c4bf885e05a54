// Requests the transport checks use: echo (JSON and binary), a notify, pushes, an empty reply, a late reply, a kick.
'use strict';

module.exports = function (app) {
  return new DevHandler(app);
};

function DevHandler(app) {
  this.app = app;
}

function push(app, session, route, msg) {
  app.components.__connector__.send(0, route, msg, [session.id], { type: 'push', userOptions: {} }, () => {});
}

DevHandler.prototype.echo = function (msg, session, next) {
  const echo = { ...msg };
  delete echo.__route__;
  next(null, { resultCode: 1, echo });
};

DevHandler.prototype.empty = function (msg, session, next) {
  next(null, {});
};

// Answers `delayMs` (at most 60 s) after the request: a reply that comes too late for its caller.
DevHandler.prototype.later = function (msg, session, next) {
  const delay = Math.max(0, Math.min(Number(msg.delayMs) || 0, 60000));
  setTimeout(() => next(null, { resultCode: 1, delayMs: delay }), delay);
};

// A notify: answered by a JSON push so the client can see that it arrived.
DevHandler.prototype.notifyMe = function (msg, session, next) {
  push(this.app, session, 'jsonPush', { PKT: 'notified', got: msg });
  next();
};

// Replies, then pushes `count` JSON pushes named msg.pkt and one binary push on "command".
DevHandler.prototype.pushMe = function (msg, session, next) {
  next(null, { resultCode: 1 });
  const count = Math.min(Number(msg.count) || 1, 100);
  for (let i = 0; i < count; i++) push(this.app, session, 'jsonPush', { PKT: String(msg.pkt || 'dev'), index: i });
  push(this.app, session, 'command', { payload: Buffer.from(String(msg.binary || ''), 'utf8') });
};

DevHandler.prototype.echoBinary = function (msg, session, next) {
  const payload = msg && msg.payload ? Buffer.from(msg.payload) : Buffer.alloc(0);
  next(null, { resultCode: 1, length: payload.length, hex: payload.toString('hex') });
};

DevHandler.prototype.kickMe = function (msg, session, next) {
  next();
  this.app.get('sessionService').kickBySessionId(session.id, 'kick', () => {});
};
