// Development requests of the economy that no client sends, for tests and developers: a mail into the loaded
// player's mailbox (or every player's), a lost reward kept for the loaded player, and notification counts.
'use strict';
const { guard } = require('../../../../lib/guard');
const { intField } = require('../../../../lib/sessionUtil');
const { RESULT_CODE } = require('../../../../lib/protocol');
const { wireInteger } = require('../../../../lib/netRecords');
const { answer } = require('../../../../lib/economy/service');
const mail = require('../../../../lib/economy/mail');
const { addNotification } = require('../../../../lib/economy/notifications');
const { MAIL_TYPE, MAIL_TARGET } = require('../../../../lib/economy/kinds');
const { refuse } = require('../../../../lib/economy/context');

module.exports = function (app) {
  return guard(new EconomyDevHandler(app), 'economyDevHandler');
};

function EconomyDevHandler(app) {
  this.app = app;
}

// msg: mailType (default NORMAL), rewardType, rewardIdx, rewardAmount, message, expireDate (ISO text, default
// never), target (0: the loaded player's, 1: every player's).
EconomyDevHandler.prototype.sendMail = function (msg, session, next) {
  answer(this.app, session, next, ({ store, tables, pid, now }) => {
    const expire = msg && msg.expireDate ? new Date(msg.expireDate) : mail.NEVER;
    if (Number.isNaN(expire.getTime())) refuse(RESULT_CODE.ERR_INVALID_PARAMETER, 'expireDate');
    const target = intField(msg, 'target') || MAIL_TARGET.PERSONAL;
    const serialCode = mail.sendMail(store, tables, {
      receiverPid: pid,
      mailType: intField(msg, 'mailType') || MAIL_TYPE.NORMAL,
      reward: { type: intField(msg, 'rewardType') || 0, idx: intField(msg, 'rewardIdx') || 0, amount: intField(msg, 'rewardAmount') || 0 },
      message: msg && typeof msg.message === 'string' ? msg.message : '',
      expireDate: expire,
      target,
      now,
    });
    return { resultCode: RESULT_CODE.OK, serialCode: wireInteger(serialCode) };
  });
};

// msg: the nine fields of a recovery request.
EconomyDevHandler.prototype.addLostReward = function (msg, session, next) {
  answer(this.app, session, next, ({ store, pid, now }) => {
    const lost = {};
    const keys = { reward_type: 'rewardType', reward_attr_idx: 'rewardAttrIdx', reward_amount: 'rewardAmount' };
    for (const f of mail.LOST_FIELDS) lost[f] = intField(msg, keys[f] || f) || 0;
    mail.addLostReward(store, pid, lost, now);
    return { resultCode: RESULT_CODE.OK };
  });
};

// msg: type (1 guest book, 2 like), count.
EconomyDevHandler.prototype.addNotification = function (msg, session, next) {
  answer(this.app, session, next, ({ store, pid }) => {
    addNotification(store, pid, intField(msg, 'type'), intField(msg, 'count', 1) || 1);
    return { resultCode: RESULT_CODE.OK };
  });
};
