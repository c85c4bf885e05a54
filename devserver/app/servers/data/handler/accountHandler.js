// Account requests: the login platforms bound to the account, binding one, and finding the account bound to a
// game-service login.
'use strict';
const { guard } = require('../../../../lib/guard');
const { verifiedUser } = require('../../../../lib/platformLogin');
const { accountOf, pushJson } = require('../../../../lib/sessionUtil');
const { RESULT_CODE } = require('../../../../lib/protocol');

module.exports = function (app) {
  return guard(new AccountHandler(app), 'accountHandler');
};

function AccountHandler(app) {
  this.app = app;
}

AccountHandler.prototype.listPlatformBindType = function (msg, session, next) {
  const uid = accountOf(session);
  if (!uid) return next(null, { resultCode: RESULT_CODE.ERR_NO_UID });
  next(null, { resultCode: RESULT_CODE.OK, platformTypeList: this.app.get('store').bindTypes(uid) });
};

// The outcome also goes out as the "platformBindFinish" push, which is what the client acts on.
AccountHandler.prototype.bindLoginPlatform = function (msg, session, next) {
  const uid = accountOf(session);
  const login = verifiedUser(msg);
  const store = this.app.get('store');
  let resultCode = RESULT_CODE.OK;
  if (!uid) resultCode = RESULT_CODE.ERR_NO_UID;
  else if (!login) resultCode = RESULT_CODE.ERR_INVALID_PLATFORM_TOKEN;
  else {
    resultCode = store.transaction(() => {
      const bound = store.bindOf(login.platformType, login.platformUserId);
      if (bound) return bound.uid === uid ? RESULT_CODE.OK : RESULT_CODE.ERR_ALREADY_EXIST;
      if (store.bindTypes(uid).includes(login.platformType)) return RESULT_CODE.ERR_DUPLICATE;
      store.addBind(uid, login.platformType, login.platformUserId);
      return RESULT_CODE.OK;
    });
  }
  const platformType = resultCode === RESULT_CODE.OK ? login.platformType : 0;
  next(null, resultCode === RESULT_CODE.OK ? { resultCode, platformType } : { resultCode });
  pushJson(this.app, session, { PKT: 'platformBindFinish', resultCode, platformType });
};

// Needs no login: the title asks it before entering, to learn which account to enter.
AccountHandler.prototype.loadLoginPlatformBind = function (msg, session, next) {
  const login = verifiedUser(msg);
  if (!login) return next(null, { resultCode: RESULT_CODE.ERR_INVALID_PLATFORM_TOKEN });
  const store = this.app.get('store');
  const bound = store.bindOf(login.platformType, login.platformUserId);
  const account = bound && store.account(bound.uid);
  if (!account) return next(null, { resultCode: RESULT_CODE.ERR_NOT_EXIST });
  next(null, { resultCode: RESULT_CODE.OK, bindUid: account.uid, guestPlatformId: account.password });
};
