// The raid room requests: entering and leaving, ready marks, the start, the raid's end, room chat and password.
'use strict';
const { socialHandler } = require('../../../../lib/social/handler');
const rooms = require('../../../../lib/social/rooms');

module.exports = function (app) {
  return socialHandler(app, 'roomHandler', {
    ...rooms.requests,
    enterRaidRoom: (ctx, actor, msg) => rooms.enterRaidRoom(ctx, actor, msg, app.getServerId()),
  });
};
