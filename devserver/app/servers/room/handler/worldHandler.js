// The town world requests: entering a world channel, moving, a changed look, and leaving.
'use strict';
const { socialHandler } = require('../../../../lib/social/handler');
const world = require('../../../../lib/social/world');

module.exports = function (app) {
  return socialHandler(app, 'worldHandler', world.requests);
};
