// Idle reward requests: the idle box (look and claim), the quick battle and advert packs, the daily free reward.
'use strict';
const { guard } = require('../../../../lib/guard');
const { intField } = require('../../../../lib/sessionUtil');
const { answer } = require('../../../../lib/economy/service');
const idle = require('../../../../lib/economy/idle');

module.exports = function (app) {
  return guard(new IdleRewardHandler(app), 'idleRewardHandler');
};

function IdleRewardHandler(app) {
  this.app = app;
}

IdleRewardHandler.prototype.getIdleRewardInfo = function (msg, session, next) {
  answer(this.app, session, next, (env) => idle.getIdleRewardInfo(env));
};

IdleRewardHandler.prototype.receiveIdleReward = function (msg, session, next) {
  answer(this.app, session, next, (env) => idle.receiveIdleReward(env, intField(msg, 'advertiseBonus')));
};

IdleRewardHandler.prototype.receiveIdleRewardPack = function (msg, session, next) {
  answer(this.app, session, next, (env) => idle.receiveIdleRewardPack(env, intField(msg, 'receiveCount')));
};

IdleRewardHandler.prototype.receiveIdleRewardDailyPack = function (msg, session, next) {
  answer(this.app, session, next, (env) => idle.receiveIdleRewardDailyPack(env));
};

IdleRewardHandler.prototype.receiveDailyFreeReward = function (msg, session, next) {
  answer(this.app, session, next, (env) => idle.receiveDailyFreeReward(env));
};
