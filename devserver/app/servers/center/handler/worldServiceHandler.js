// "getWorldList": the town worlds' channels and how many players are in each.
'use strict';
const { socialHandler } = require('../../../../lib/social/handler');
const world = require('../../../../lib/social/world');

module.exports = function (app) {
  return socialHandler(app, 'worldServiceHandler', {
    getWorldList: (ctx, actor) => world.getWorldList(ctx, actor, app.getServersByType('room')[0].id),
  });
};
