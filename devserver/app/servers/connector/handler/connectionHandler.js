// "ping": the client's keep-alive notify; nothing to answer.
'use strict';
const { guard } = require('../../../../lib/guard');

module.exports = function (app) {
  return guard(new ConnectionHandler(app), 'connectionHandler');
};

function ConnectionHandler(app) {
  this.app = app;
}

ConnectionHandler.prototype.ping = function (msg, session, next) {
  next();
};
