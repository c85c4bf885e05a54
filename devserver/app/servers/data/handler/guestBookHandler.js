// The guest book requests: a page of a player's guest book, writing in it, and likes.
'use strict';
const { socialHandler } = require('../../../../lib/social/handler');
const guestBook = require('../../../../lib/social/guestBook');

module.exports = function (app) {
  return socialHandler(app, 'guestBookHandler', guestBook.requests);
};
