// The maze requests: the week's run, clearing tiles and floors, and the tiles' gimmicks.
'use strict';
const { socialHandler } = require('../../../../lib/social/handler');
const maze = require('../../../../lib/social/maze');

module.exports = function (app) {
  return socialHandler(app, 'mazeHandler', maze.requests);
};
