// "enter": decodes the AES login token, creates a guest account for account id 0, binds the session.
'use strict';
const crypto = require('crypto');
const keyFile = require('../../../../lib/keys');
const loginToken = require('../../../../lib/loginToken');
const accounts = require('../../../../lib/accounts');

const RESULT_OK = 1;
const ERR_INVALID_PARAMETER = 3;
const ERR_NOT_EXIST_USER = 102;

module.exports = function (app) {
  return new EntryHandler(app);
};

function EntryHandler(app) {
  this.app = app;
  this.keys = keyFile.load();
}

EntryHandler.prototype.enter = function (msg, session, next) {
  const token = msg && typeof msg.token === 'string' ? loginToken.decrypt(this.keys, msg.token) : null;
  if (!token) {
    next(null, { resultCode: ERR_INVALID_PARAMETER });
    return;
  }
  let account;
  if (token.uid === 0n) {
    account = accounts.create(crypto.randomBytes(12).toString('hex'));
  } else {
    account = accounts.find(token.uid);
    if (!account) account = accounts.adopt(token.uid, token.password);
    if (account.password !== token.password) {
      next(null, { resultCode: ERR_NOT_EXIST_USER });
      return;
    }
  }
  const previous = { date: account.lastLoginDate, udid: account.lastUdid };
  account.lastLoginDate = new Date();
  account.lastUdid = token.udid;
  const uid = account.uid.toString();
  const reply = () =>
    next(null, {
      resultCode: RESULT_OK,
      uid: Number(account.uid),
      serverDate: new Date().toISOString(),
      lastLoginDate: (previous.date || account.lastLoginDate).toISOString(),
      lastUdid: Number(previous.udid || token.udid),
      lastPid: Number(account.lastPid || 0),
      userType: account.userType,
      pw: account.password,
    });
  if (session.uid === uid) {
    reply();
    return;
  }
  session.bind(uid, (err) => {
    if (err) {
      next(null, { resultCode: ERR_NOT_EXIST_USER });
      return;
    }
    reply();
  });
};
