// Shop requests: buying a product, and the counts of the products bought in their current stock period.
'use strict';
const { guard } = require('../../../../lib/guard');
const { intField } = require('../../../../lib/sessionUtil');
const { RESULT_CODE } = require('../../../../lib/protocol');
const { answer } = require('../../../../lib/economy/service');
const { buyShopProduct, soldCounts } = require('../../../../lib/economy/shop');

module.exports = function (app) {
  return guard(new ShopHandler(app), 'shopHandler');
};

function ShopHandler(app) {
  this.app = app;
}

ShopHandler.prototype.buyShopProduct = function (msg, session, next) {
  answer(this.app, session, next, (env) => buyShopProduct(env, intField(msg, 'shopProductIdx')));
};

ShopHandler.prototype.getSoldCount = function (msg, session, next) {
  answer(this.app, session, next, ({ store, tables, pid, now }) => ({
    resultCode: RESULT_CODE.OK,
    soldCountList: soldCounts(store, tables, pid, now),
  }));
};
