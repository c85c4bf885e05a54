// Market requests of the center server: browsing listings by category and goods, the player's own listings and
// sales, buying, and collecting the gold of a sale. The list queries carry no result code.
'use strict';
const { guard } = require('../../../../lib/guard');
const { intField } = require('../../../../lib/sessionUtil');
const { answer, idField } = require('../../../../lib/economy/service');
const market = require('../../../../lib/economy/market');

module.exports = function (app) {
  return guard(new MarketHandler(app), 'marketHandler');
};

function MarketHandler(app) {
  this.app = app;
}

MarketHandler.prototype.getMarketCategoryInfoList = function (msg, session, next) {
  const category = intField(msg, 'marketCategory', 0);
  answer(this.app, session, next, ({ store, tables }) => market.marketCategoryInfo(store, tables, category === null ? -1 : category), {
    failure: () => ({ marketCategory: category || 0, infoList: [] }),
  });
};

MarketHandler.prototype.getMarketGoodsList = function (msg, session, next) {
  const query = {
    attrIdx: intField(msg, 'attrIdx', 0) || 0,
    level: intField(msg, 'level', 0) || 0,
    page: intField(msg, 'page', 0),
    countPerPage: intField(msg, 'countPerPage', 1),
    sortReverse: intField(msg, 'sortReverse'),
  };
  answer(this.app, session, next, ({ store }) => market.marketGoodsList(store, query), {
    failure: () => ({ attrIdx: query.attrIdx, level: query.level, marketObjectList: [], page: 0, totalPage: 0 }),
  });
};

MarketHandler.prototype.getMyMarketGoodsList = function (msg, session, next) {
  answer(this.app, session, next, ({ store, pid }) => market.myMarketGoods(store, pid), { failure: () => ({ marketObjectList: [] }) });
};

MarketHandler.prototype.getMyMarketGoodsSoldList = function (msg, session, next) {
  answer(this.app, session, next, ({ store, pid }) => market.mySoldGoods(store, pid), { failure: () => ({ marketObjectList: [] }) });
};

MarketHandler.prototype.buyMarketGoods = function (msg, session, next) {
  answer(this.app, session, next, (env) => market.buyMarketGoods(env, idField(msg, 'marketSerialCode')));
};

MarketHandler.prototype.bringSaleGold = function (msg, session, next) {
  answer(this.app, session, next, (env) => market.bringSaleGold(env, idField(msg, 'marketSerialCode')));
};
