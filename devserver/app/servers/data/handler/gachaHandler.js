// Gacha requests: a draw, and the free draws each banner has left today.
'use strict';
const { guard } = require('../../../../lib/guard');
const { intField } = require('../../../../lib/sessionUtil');
const { answer } = require('../../../../lib/economy/service');
const { gacha, freeCounts } = require('../../../../lib/economy/gacha');

module.exports = function (app) {
  return guard(new GachaHandler(app), 'gachaHandler');
};

function GachaHandler(app) {
  this.app = app;
}

// The reply has no result code: the client reads the list from any reply.
GachaHandler.prototype.getFreeGachaCount = function (msg, session, next) {
  answer(this.app, session, next, ({ store, tables, pid, now }) => ({ freeGachaCountList: freeCounts(store, tables, pid, now) }), {
    needsPlayer: false,
    failure: () => ({ freeGachaCountList: [] }),
  });
};

GachaHandler.prototype.gacha = function (msg, session, next) {
  answer(this.app, session, next, (env) => gacha(env, intField(msg, 'gacha_idx'), intField(msg, 'free')));
};
