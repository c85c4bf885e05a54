// The check of a game-service login that stands in for the platform's code exchange: a real server trades the
// one-time authorisation code for the signed-in user's id at the platform; here the code must be
// "dev-auth:" followed by that id, so a test or a developer can sign in as a chosen platform user.
'use strict';
const { LOGIN_PLATFORM_TYPE } = require('./protocol');

const PREFIX = 'dev-auth:';
const MAX_ID = 128;

/// The platform user id the login proves, or null when the request proves nothing.
function verifiedUser(msg) {
  const type = msg ? msg.platformType : undefined;
  const token = msg ? msg.platformToken : undefined;
  const userId = msg ? msg.platformUserId : undefined;
  if (!Number.isInteger(type) || type === LOGIN_PLATFORM_TYPE.NONE || type === LOGIN_PLATFORM_TYPE.GUEST) return null;
  if (!Object.values(LOGIN_PLATFORM_TYPE).includes(type)) return null;
  if (typeof userId !== 'string' || userId.length === 0 || userId.length > MAX_ID) return null;
  if (typeof token !== 'string' || token !== PREFIX + userId) return null;
  return { platformType: type, platformUserId: userId };
}

module.exports = { verifiedUser, PREFIX };
