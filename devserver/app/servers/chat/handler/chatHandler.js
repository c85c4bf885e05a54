// The chat requests: entering and leaving channels, their history, lines to a channel and whispers.
'use strict';
const { socialHandler } = require('../../../../lib/social/handler');
const { sessionsOfPlayer } = require('../../../../lib/social/delivery');
const { RuleError } = require('../../../../lib/playerRules');
const { R } = require('../../../../lib/social/codes');
const chat = require('../../../../lib/social/chat');

// A whisper needs its partner online, which only the connector knows: asked first, then stored and pushed.
async function whisperChat(ctx, actor, msg) {
  const { store } = ctx;
  const fields = chat.whisperFields(store, actor, msg);
  const sessions = await sessionsOfPlayer(ctx.app, store, fields.target.pid);
  if (sessions.length === 0) throw new RuleError(R.ERR_NOT_ONLINE, `player ${fields.target.pid} is not online`);
  return store.transaction(() => chat.whisper(ctx, actor, fields, sessions));
}

module.exports = function (app) {
  return socialHandler(app, 'chatHandler', { ...chat.requests, whisperChat: { async: whisperChat } });
};
