// Session helpers shared by the handlers: who is logged in on a session, which player it loaded, and pushes to it.
'use strict';

/// The account id bound to the session, 0 before "enter".
function accountOf(session) {
  const uid = Number(session.uid || 0);
  return Number.isSafeInteger(uid) && uid > 0 ? uid : 0;
}

/// The player loaded on the session by "loadPlayer", 0 before.
function playerOf(session) {
  const pid = Number(session.get('pid') || 0);
  return Number.isSafeInteger(pid) && pid > 0 ? pid : 0;
}

/// Sets one session value and copies it to the connector's session, so later requests see it.
function keep(session, key, value) {
  session.set(key, value);
  return new Promise((resolve, reject) => session.push(key, (err) => (err ? reject(err) : resolve())));
}

/// A JSON push ("jsonPush", named by its "PKT") to the client of this session.
function pushJson(app, session, msg) {
  if (!session.uid) return;
  const target = [{ uid: session.uid, sid: session.frontendId }];
  app.get('channelService').pushMessageByUids('jsonPush', msg, target, () => {});
}

/// An integer request field within [min, max], or null.
function intField(msg, key, min = -(2 ** 31), max = 2 ** 31 - 1) {
  const v = msg ? msg[key] : undefined;
  const n = typeof v === 'string' && /^-?\d+$/.test(v) ? Number(v) : v;
  return Number.isSafeInteger(n) && n >= min && n <= max ? n : null;
}

module.exports = { accountOf, playerOf, keep, pushJson, intField };
