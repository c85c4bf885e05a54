// Storage requests: the account's stored goods, putting goods away and taking them back.
'use strict';
const { guard } = require('../../../../lib/guard');
const { intField } = require('../../../../lib/sessionUtil');
const { answer, idField } = require('../../../../lib/economy/service');
const storage = require('../../../../lib/economy/storage');

module.exports = function (app) {
  return guard(new StorageHandler(app), 'storageHandler');
};

function StorageHandler(app) {
  this.app = app;
}

StorageHandler.prototype.listStorage = function (msg, session, next) {
  answer(this.app, session, next, (env) => storage.listStorage(env));
};

StorageHandler.prototype.putGoodsToStorage = function (msg, session, next) {
  answer(this.app, session, next, (env) =>
    storage.putGoodsToStorage(env, intField(msg, 'goodsType'), idField(msg, 'serialCode'), intField(msg, 'amount')),
  );
};

StorageHandler.prototype.bringGoodsFromStorage = function (msg, session, next) {
  answer(this.app, session, next, (env) => storage.bringGoodsFromStorage(env, idField(msg, 'storageSerialCode'), intField(msg, 'amount')));
};
