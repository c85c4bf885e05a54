// How a social request is answered: who it acts for, one reply (a refusal's code, or ERR_FAIL with the failure
// logged), and then its pushes, each to the players it concerns only.
'use strict';
const { accountOf, playerOf } = require('../sessionUtil');
const { RuleError } = require('../playerRules');
const { R } = require('./codes');

/// The account, player and connector session a request acts for; a refusal before "enter" or "loadPlayer".
function actorOf(session) {
  const uid = accountOf(session);
  if (!uid) throw new RuleError(R.ERR_NO_UID, 'not logged in');
  const pid = playerOf(session);
  if (!pid) throw new RuleError(R.ERR_DATA_NOT_LOADED, 'no player loaded');
  return { uid, pid, frontendId: session.frontendId, sessionId: Number(session.id) };
}

/// The connector sessions on which a player is loaded right now (its account may be online with another player).
async function sessionsOfPlayer(app, store, pid) {
  const player = store.player(pid);
  if (!player) return [];
  const uid = String(player.uid);
  const sessions = app.get('backendSessionService');
  const found = await Promise.all(
    app.getServersByType('connector').map(
      (server) =>
        new Promise((resolve) =>
          sessions.getByUid(server.id, uid, (err, list) => resolve(err || !list ? [] : list.map((s) => ({ s, frontendId: server.id })))),
        ),
    ),
  );
  return found.flat().filter(({ s }) => Number(s.get('pid')) === pid).map(({ frontendId }) => ({ uid, frontend_id: frontendId }));
}

/// Sends one JSON push to the listed recipients ({ uid, frontend_id }).
function pushTo(app, recipients, msg) {
  if (recipients.length === 0) return;
  const uids = recipients.map((r) => ({ uid: String(r.uid), sid: r.frontend_id }));
  app.get('channelService').pushMessageByUids('jsonPush', msg, uids, (err) => {
    if (err) console.error(`push ${msg.PKT} failed: ${err.message}`);
  });
}

/// Sends pushes in order: { to: [recipients], msg } as given, { pid, msg } to that player where it is online.
async function deliver(app, store, pushes) {
  for (const push of pushes || []) {
    if (push.to) pushTo(app, push.to, push.msg);
    else pushTo(app, await sessionsOfPlayer(app, store, push.pid), push.msg);
  }
}

/// Answers a request with what `body` returns ({ reply, pushes }, or a promise of it), then sends the pushes.
/// A notify passes no reply. A refusal answers its code; any other failure answers ERR_FAIL and is logged.
function respond(app, name, next, body) {
  const store = app.get('store');
  Promise.resolve()
    .then(body)
    .then(
      (out) => {
        next(null, out && out.reply);
        return deliver(app, store, out && out.pushes);
      },
      (err) => {
        if (err instanceof RuleError) {
          next(null, { resultCode: err.code });
          return undefined;
        }
        console.error(`${name} failed: ${err && err.stack ? err.stack : err}`);
        next(null, { resultCode: R.ERR_FAIL });
        return undefined;
      },
    )
    .catch((err) => console.error(`${name}: pushes failed: ${err && err.stack ? err.stack : err}`));
}

module.exports = { actorOf, sessionsOfPlayer, pushTo, deliver, respond };
