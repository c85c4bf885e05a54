// Crafting requests: equipment upgrade, bless and mix, and the costume mix of up to ten pairs.
'use strict';
const { guard } = require('../../../../lib/guard');
const { intField } = require('../../../../lib/sessionUtil');
const { answer, idField } = require('../../../../lib/economy/service');
const crafting = require('../../../../lib/economy/crafting');

module.exports = function (app) {
  return guard(new ItemHandler(app), 'itemHandler');
};

function ItemHandler(app) {
  this.app = app;
}

// "serialCode1" ... "serialCodeN"; a missing key reads as 0 (an empty slot), a malformed one as null.
function serialCodes(msg, n) {
  return Array.from({ length: n }, (_, i) => (msg && msg[`serialCode${i + 1}`] === undefined ? 0 : idField(msg, `serialCode${i + 1}`)));
}

ItemHandler.prototype.upgradeEquipment = function (msg, session, next) {
  answer(this.app, session, next, (env) => crafting.upgradeEquipment(env, idField(msg, 'serialCode')));
};

ItemHandler.prototype.blessEquipment = function (msg, session, next) {
  answer(this.app, session, next, (env) => crafting.blessEquipment(env, idField(msg, 'serialCode'), intField(msg, 'itemIdx')));
};

ItemHandler.prototype.mixEquipment = function (msg, session, next) {
  answer(this.app, session, next, (env) => crafting.mixEquipment(env, serialCodes(msg, 5)));
};

ItemHandler.prototype.mixCostumeMultiple = function (msg, session, next) {
  answer(this.app, session, next, (env) => crafting.mixCostumeMultiple(env, serialCodes(msg, 20)));
};
