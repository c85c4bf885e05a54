// "getRaidInfoList": the raid rooms waiting for players, a page at a time.
'use strict';
const { socialHandler } = require('../../../../lib/social/handler');
const rooms = require('../../../../lib/social/rooms');

module.exports = function (app) {
  return socialHandler(app, 'raidInfoHandler', { getRaidInfoList: rooms.getRaidInfoList });
};
