// "ping": the client's keep-alive notify; nothing to answer.
'use strict';

module.exports = function (app) {
  return new ConnectionHandler(app);
};

function ConnectionHandler(app) {
  this.app = app;
}

ConnectionHandler.prototype.ping = function (msg, session, next) {
  next();
};
