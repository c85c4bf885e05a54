// The account's storage: bag entries (or part of an item stack) put away by any player of the account and taken
// back into a bag as new entries. Stored goods keep their level, options and trades left.
'use strict';
const { toJson } = require('../netRecords');
const { RESULT_CODE, BAG_TYPE } = require('../protocol');
const { EconomyContext, refuse } = require('./context');
const { GOODS_TYPE } = require('./kinds');

const INVALID = RESULT_CODE.ERR_INVALID_PARAMETER;
const PENDING_BAG = 34;

function stored(store, uid) {
  return store.all('SELECT * FROM storage WHERE uid = ? ORDER BY serial_code', uid);
}

/// The stored goods as the bag entries they stand for, of the kind that is not (yet) in a bag.
function goodsJson(row) {
  const json = toJson('NetBagData', {
    serial_code: row.goods_serial_code,
    type: row.goods_type,
    attr_idx: row.goods_attr_idx,
    level: row.level,
    option_idx_0: row.option_idx_0,
    option_idx_1: row.option_idx_1,
    option_idx_2: row.option_idx_2,
    option_idx_3: row.option_idx_3,
    tradeable: row.tradeable,
    amount: row.goods_amount,
    locked: row.locked,
  });
  json._type = PENDING_BAG;
  return json;
}

/// "listStorage": the account's stored goods, as storage records and as pending bag entries.
function listStorage(env) {
  const rows = stored(env.store, env.uid);
  return { resultCode: RESULT_CODE.OK, storageList: rows.map((r) => toJson('NetStorageData', r)), storageGoodsList: rows.map(goodsJson) };
}

function checkAmount(amount, held, single) {
  if (amount === null || amount < 1 || amount > held || (single && amount !== 1)) refuse(INVALID, `${amount} of ${held}`);
}

function reply(ctx) {
  const { insertedObjects, updatedObjects, deletedObjects } = ctx.delta();
  return { resultCode: RESULT_CODE.OK, insertedObjects, updatedObjects, deletedObjects };
}

/// "putGoodsToStorage": `amount` of a bag entry of `goodsType` into the storage.
function putGoodsToStorage(env, goodsType, serialCode, amount) {
  const { store, tables, pid, now } = env;
  if (!Object.values(GOODS_TYPE).includes(goodsType) || serialCode === null) refuse(INVALID, 'goodsType and serialCode');
  const ctx = new EconomyContext(store, tables, pid, now);
  const entry = ctx.entry(serialCode);
  if (!entry || entry.type !== goodsType) refuse(RESULT_CODE.ERR_NOT_EXIST, `no goods ${serialCode} of type ${goodsType}`);
  if (ctx.slotOf(entry) >= 0 || entry.locked) refuse(RESULT_CODE.ERR_CANNOT_CHANGE, `goods ${serialCode} is worn or locked`);
  checkAmount(amount, entry.amount, entry.type !== BAG_TYPE.ITEM);
  store.run(
    `INSERT INTO storage (uid, goods_type, goods_serial_code, goods_attr_idx, goods_amount, level, option_idx_0, option_idx_1,
       option_idx_2, option_idx_3, tradeable, locked, reg_date) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)`,
    ctx.player.uid,
    goodsType,
    entry.serial_code,
    entry.attr_idx,
    amount,
    entry.level,
    entry.option_idx_0,
    entry.option_idx_1,
    entry.option_idx_2,
    entry.option_idx_3,
    entry.tradeable,
    now.toISOString(),
  );
  if (amount === entry.amount) ctx.removeEntry(entry);
  else {
    entry.amount -= amount;
    ctx.changeEntry(entry);
  }
  ctx.save();
  return reply(ctx);
}

/// "bringGoodsFromStorage": `amount` of stored goods back into the bag of the loaded player.
function bringGoodsFromStorage(env, storageSerialCode, amount) {
  const { store, tables, pid, now } = env;
  const ctx = new EconomyContext(store, tables, pid, now);
  const sql = 'SELECT * FROM storage WHERE serial_code = ? AND uid = ?';
  const row = storageSerialCode === null ? null : store.get(sql, storageSerialCode, ctx.player.uid);
  if (!row) refuse(RESULT_CODE.ERR_NOT_EXIST, `no stored goods ${storageSerialCode}`);
  checkAmount(amount, row.goods_amount, row.goods_type !== GOODS_TYPE.ITEM);
  ctx.addGoods({
    type: row.goods_type,
    attr_idx: row.goods_attr_idx,
    amount,
    level: row.level,
    option_idx_0: row.option_idx_0,
    option_idx_1: row.option_idx_1,
    option_idx_2: row.option_idx_2,
    option_idx_3: row.option_idx_3,
    tradeable: row.tradeable,
  });
  if (amount === row.goods_amount) store.run('DELETE FROM storage WHERE serial_code = ?', row.serial_code);
  else store.run('UPDATE storage SET goods_amount = goods_amount - ? WHERE serial_code = ?', amount, row.serial_code);
  ctx.save();
  return reply(ctx);
}

module.exports = { listStorage, putGoodsToStorage, bringGoodsFromStorage };
