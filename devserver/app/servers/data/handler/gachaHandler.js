// "getFreeGachaCount": the free draws each gacha banner gives a day. No draw is counted yet, so every banner
// with free draws offers all of them.
'use strict';
const { guard } = require('../../../../lib/guard');

module.exports = function (app) {
  return guard(new GachaHandler(app), 'gachaHandler');
};

function GachaHandler(app) {
  this.app = app;
}

// The reply has no result code: the client reads the list from any reply.
GachaHandler.prototype.getFreeGachaCount = function (msg, session, next) {
  const freeGachaCountList = this.app
    .get('tables')
    .rows('Gacha')
    .filter((row) => Number(row.daily_free) > 0)
    .map((row) => ({ first: Number(row.idx), second: Number(row.daily_free) }));
  next(null, { freeGachaCountList });
};
