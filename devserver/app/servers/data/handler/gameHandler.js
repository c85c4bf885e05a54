// "createRaidRoom": a new raid room, kept for the room server the client enters it on next.
'use strict';
const { socialHandler } = require('../../../../lib/social/handler');
const rooms = require('../../../../lib/social/rooms');

module.exports = function (app) {
  return socialHandler(app, 'gameHandler', {
    createRaidRoom: (ctx, actor, msg) => rooms.createRaidRoom(ctx, actor, msg, app.getServersByType('room')[0].id),
  });
};
