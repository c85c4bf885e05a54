// The guild requests: creation, search and the joinable list, membership, roles, bans and the guild board.
'use strict';
const { socialHandler } = require('../../../../lib/social/handler');
const guilds = require('../../../../lib/social/guilds');

module.exports = function (app) {
  return socialHandler(app, 'guildHandler', guilds.requests);
};
