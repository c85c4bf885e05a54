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

/// Sets one session value and copies it to the connector's session, so later requests see it. Right after a start
/// a back-end server may not know the connector yet (the master announces servers to each other as they come up),
/// so a failed copy is tried again for a few seconds before the request fails.
function keep(session, key, value, tries = KEEP_TRIES) {
  session.set(key, value);
  return new Promise((resolve, reject) => {
    const attempt = (left) =>
      session.push(key, (err) => {
        if (!err) return resolve();
        if (left <= 1) {
          console.error(`session value "${key}" not copied to the connector: ${err && err.message ? err.message : err}`);
          return reject(err);
        }
        setTimeout(() => attempt(left - 1), KEEP_RETRY_MS);
      });
    attempt(tries);
  });
}
const KEEP_TRIES = 30;
const KEEP_RETRY_MS = 100;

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
