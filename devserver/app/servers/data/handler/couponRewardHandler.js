// "receiveCouponReward": a code of the test coupon table, whose rewards arrive in the mailbox.
'use strict';
const { guard } = require('../../../../lib/guard');
const { answer } = require('../../../../lib/economy/service');
const { receiveCouponReward } = require('../../../../lib/economy/mail');

module.exports = function (app) {
  return guard(new CouponRewardHandler(app), 'couponRewardHandler');
};

function CouponRewardHandler(app) {
  this.app = app;
}

CouponRewardHandler.prototype.receiveCouponReward = function (msg, session, next) {
  answer(this.app, session, next, (env) => receiveCouponReward(env, msg && msg.couponCode));
};
