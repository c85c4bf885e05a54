// The friend requests: the list with who is online, a request or its acceptance, rejection, the daily greeting.
'use strict';
const { socialHandler } = require('../../../../lib/social/handler');
const { sessionsOfPlayer } = require('../../../../lib/social/delivery');
const friends = require('../../../../lib/social/friends');

async function listFriend(ctx, actor) {
  const isOnline = async (pid) => (await sessionsOfPlayer(ctx.app, ctx.store, pid)).length > 0;
  return friends.listFriend(ctx, actor, isOnline);
}

module.exports = function (app) {
  return socialHandler(app, 'friendHandler', { ...friends.requests, listFriend: { async: listFriend } });
};
