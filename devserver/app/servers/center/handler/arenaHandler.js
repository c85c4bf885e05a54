// The arena requests: the ranking, the player's own rank, the opponents offered and the battle results.
'use strict';
const { socialHandler } = require('../../../../lib/social/handler');
const { requests } = require('../../../../lib/social/arena');

module.exports = function (app) {
  return socialHandler(app, 'arenaHandler', requests);
};
