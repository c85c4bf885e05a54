// Inventory requests: listing goods on the market and taking them back, and recovering lost rewards.
'use strict';
const { guard } = require('../../../../lib/guard');
const { intField, pushJson } = require('../../../../lib/sessionUtil');
const { RESULT_CODE } = require('../../../../lib/protocol');
const { answer, idField, amountField } = require('../../../../lib/economy/service');
const market = require('../../../../lib/economy/market');
const mail = require('../../../../lib/economy/mail');

module.exports = function (app) {
  return guard(new InventoryHandler(app), 'inventoryHandler');
};

function InventoryHandler(app) {
  this.app = app;
}

// The nine fields of a recovery request, under the names the lost reward is kept by.
function lostOf(msg) {
  return {
    reward_type: intField(msg, 'rewardType'),
    reward_attr_idx: intField(msg, 'rewardAttrIdx'),
    reward_amount: intField(msg, 'rewardAmount'),
    level: intField(msg, 'level'),
    option_idx_0: intField(msg, 'option_idx_0'),
    option_idx_1: intField(msg, 'option_idx_1'),
    option_idx_2: intField(msg, 'option_idx_2'),
    option_idx_3: intField(msg, 'option_idx_3'),
    tradeable: intField(msg, 'tradeable'),
  };
}

InventoryHandler.prototype.registerGoodsToMarket = function (msg, session, next) {
  answer(this.app, session, next, (env) =>
    market.registerGoodsToMarket(env, idField(msg, 'serialCode'), amountField(msg, 'price'), intField(msg, 'amount')),
  );
};

InventoryHandler.prototype.unregisterGoodsFromMarket = function (msg, session, next) {
  answer(this.app, session, next, (env) => market.unregisterGoodsFromMarket(env, idField(msg, 'serialCode')));
};

InventoryHandler.prototype.recoverLostReward = function (msg, session, next) {
  answer(this.app, session, next, (env) => mail.recoverLostReward(env, lostOf(msg)));
};

// The reply carries no deltas, so the client is told to take a new snapshot.
InventoryHandler.prototype.recoverLostRewardManually = function (msg, session, next) {
  const reply = answer(this.app, session, next, (env) => mail.recoverLostRewardManually(env, lostOf(msg)));
  if (reply.resultCode === RESULT_CODE.OK) pushJson(this.app, session, { PKT: 'dataRefresh' });
};
