// "enter": decodes the AES login token, checks the account (a new guest account for account id 0), binds the
// session to it and answers the login fields.
'use strict';
const { guard } = require('../../../../lib/guard');
const crypto = require('crypto');
const keyFile = require('../../../../lib/keys');
const loginToken = require('../../../../lib/loginToken');
const { keep } = require('../../../../lib/sessionUtil');
const { RESULT_CODE } = require('../../../../lib/protocol');

const CLIENT_VERSION = 100;

module.exports = function (app) {
  return guard(new EntryHandler(app), 'entryHandler');
};

function EntryHandler(app) {
  this.app = app;
  this.keys = keyFile.load();
}

function callback(fn) {
  return new Promise((resolve, reject) => fn((err) => (err ? reject(err) : resolve())));
}

// The account's sessions on the other connectors of a cluster; a connector that cannot be asked is logged, and
// the login goes on.
async function kickElsewhere(app, uid) {
  const others = (app.getServersByType('connector') || []).filter((s) => s.id !== app.getServerId());
  const backend = app.get('backendSessionService');
  await Promise.all(
    others.map((server) =>
      callback((cb) => backend.kickByUid(server.id, uid, 'another login', cb)).catch((err) =>
        console.error(`login of account ${uid}: its session on ${server.id} not closed: ${err && err.message ? err.message : err}`),
      ),
    ),
  );
}

EntryHandler.prototype.enter = function (msg, session, next) {
  const token = msg && typeof msg.token === 'string' ? loginToken.decrypt(this.keys, msg.token) : null;
  if (!token || !Number.isSafeInteger(Number(token.uid)) || token.uid < 0n) {
    next(null, { resultCode: RESULT_CODE.ERR_INVALID_PARAMETER });
    return;
  }
  if (Number.isInteger(msg.version) && msg.version < CLIENT_VERSION) {
    next(null, { resultCode: RESULT_CODE.ERR_LOW_VERSION });
    return;
  }
  const store = this.app.get('store');
  const now = new Date();
  const login = store.transaction(() => {
    let account;
    if (token.uid === 0n) {
      account = store.createAccount(crypto.randomBytes(12).toString('hex'), now);
    } else {
      account = store.account(Number(token.uid)) || store.adoptAccount(Number(token.uid), token.password, now);
      if (account.password !== token.password) return null;
    }
    store.updateAccount(account.uid, { last_login_date: now.toISOString(), last_udid: token.udid });
    return { account, previousDate: account.last_login_date, previousUdid: account.last_udid };
  });
  if (!login) {
    next(null, { resultCode: RESULT_CODE.ERR_NOT_EXIST_USER });
    return;
  }
  const { account } = login;
  const uid = String(account.uid);
  const sessions = this.app.get('sessionService');
  (async () => {
    if (session.uid !== uid) {
      if (session.uid) await callback((cb) => session.unbind(session.uid, cb));
      // One connection per account: an older one (a connection the client gave up on) is closed, on this
      // connector and on any other of the instance.
      await callback((cb) => sessions.kick(uid, 'another login', cb));
      await kickElsewhere(this.app, uid);
      await callback((cb) => session.bind(uid, cb));
    }
    await keep(session, 'pid', 0);
    await keep(session, 'version', Number.isInteger(msg.version) ? msg.version : CLIENT_VERSION);
  })().then(
    () =>
      next(null, {
        resultCode: RESULT_CODE.OK,
        uid: account.uid,
        serverDate: now.toISOString(),
        lastLoginDate: login.previousDate || now.toISOString(),
        lastUdid: login.previousUdid || Number(token.udid),
        lastPid: account.last_pid,
        userType: account.user_type,
        pw: account.password,
      }),
    () => next(null, { resultCode: RESULT_CODE.ERR_FAIL }),
  );
};
