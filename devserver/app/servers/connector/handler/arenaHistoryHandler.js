// "getArenaHistoryList": the player's latest arena fights.
'use strict';
const { socialHandler } = require('../../../../lib/social/handler');
const { getArenaHistoryList } = require('../../../../lib/social/arena');

module.exports = function (app) {
  return socialHandler(app, 'arenaHistoryHandler', { getArenaHistoryList });
};
