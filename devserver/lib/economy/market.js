// The player market: a bag entry (or part of an item stack) listed for gold by one player and bought by another;
// the seller then collects the gold of the sale. Prices are gold, a listing's price is what the buyer pays
// (the unit price the seller typed times the count), and equipment and costumes lose one of their remaining trades
// with every sale.
'use strict';
const { names } = require('../tables');
const { toJson, wireInteger } = require('../netRecords');
const { RESULT_CODE, BAG_TYPE } = require('../protocol');
const { EconomyContext, refuse } = require('./context');
const { GOODS_TYPE, MARKET_STATE, MARKET_CATEGORY } = require('./kinds');
const amounts = require('./amounts');
const { int, rowOf } = require('./tables');

const INVALID = RESULT_CODE.ERR_INVALID_PARAMETER;
const MAX_LISTINGS = 5;
const MAX_PER_PAGE = 50;
const JOBS = ['FIGHTER', 'HUNTER', 'MAGE'];
const ITEM_CATEGORY = { RESOURCE_BOX: 'ITEM_CONSUME', SELECTIVE_BOX: 'ITEM_CONSUME', BLESS_SCROLL: 'ITEM_SCROLL' };

/// The market categories a piece of goods is found under: head and chest pieces under those of the jobs that may
/// wear them (every job's when the piece names none), everything else under the one of its kind.
function categoriesOf(tables, goodsType, attrIdx) {
  if (goodsType === GOODS_TYPE.ITEM) {
    const row = rowOf(tables, 'Item', 'idx', attrIdx);
    return [MARKET_CATEGORY[ITEM_CATEGORY[row.item_type] || 'ITEM_MATERIAL']];
  }
  const row = rowOf(tables, goodsType === GOODS_TYPE.EQUIPMENT ? 'Equipment' : 'Costume', 'idx', attrIdx);
  const kind = row.equip_type;
  if (goodsType === GOODS_TYPE.EQUIPMENT && (kind === 'HEAD' || kind === 'CHEST')) {
    const named = names(row.require_job).filter((j) => JOBS.includes(j));
    return (named.length ? named : JOBS).map((j) => MARKET_CATEGORY[`${kind}_${j}`]);
  }
  return MARKET_CATEGORY[kind] === undefined ? [] : [MARKET_CATEGORY[kind]];
}

function listingJson(row) {
  return toJson('NetMarketData', row);
}

function listing(store, serialCode) {
  return serialCode === null ? null : store.get('SELECT * FROM market WHERE serial_code = ?', serialCode);
}

/// "registerGoodsToMarket": `amount` of the entry `serialCode` listed at `price` gold each.
function registerGoodsToMarket(env, serialCode, price, amount) {
  const { store, tables, pid, now } = env;
  if (serialCode === null || price === null || price < 0 || amount === null || amount < 1) refuse(INVALID, 'serialCode, price and amount');
  const ctx = new EconomyContext(store, tables, pid, now);
  const entry = ctx.entry(serialCode);
  if (!entry || entry.type === BAG_TYPE.TOKEN) refuse(RESULT_CODE.ERR_NOT_EXIST, `no goods ${serialCode}`);
  if (ctx.slotOf(entry) >= 0 || entry.locked) refuse(RESULT_CODE.ERR_CANNOT_CHANGE, `goods ${serialCode} is worn or locked`);
  if (entry.tradeable <= 0) refuse(RESULT_CODE.ERR_CANNOT_CHANGE, `goods ${serialCode} has no trade left`);
  if (entry.type === BAG_TYPE.ITEM && int(rowOf(tables, 'Item', 'idx', entry.attr_idx), 'tradeable') !== 1) {
    refuse(RESULT_CODE.ERR_CANNOT_CHANGE, `item ${entry.attr_idx} is not tradeable`);
  }
  if (amount > entry.amount || (entry.type !== BAG_TYPE.ITEM && amount !== 1)) refuse(INVALID, `${amount} of ${entry.amount}`);
  const onSale = store.get('SELECT COUNT(*) AS n FROM market WHERE pid = ? AND state = ?', pid, MARKET_STATE.SALE).n;
  if (onSale >= MAX_LISTINGS) refuse(RESULT_CODE.ERR_FULL, `${onSale} listings on sale`);
  // The listing's price is a 32-bit field of its record: a total beyond it is refused, not wrapped.
  const total = amounts.mul32(price, amount);
  const goodsType = entry.type;
  store.run(
    `INSERT INTO market (pid, name, state, goods_type, goods_serial_code, goods_amount, goods_attr_idx, goods_level,
       option_idx_0, option_idx_1, option_idx_2, option_idx_3, price, tradeable, reg_date)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
    pid,
    ctx.player.name,
    MARKET_STATE.SALE,
    goodsType,
    entry.serial_code,
    amount,
    entry.attr_idx,
    entry.level,
    entry.option_idx_0,
    entry.option_idx_1,
    entry.option_idx_2,
    entry.option_idx_3,
    total,
    entry.tradeable,
    now.toISOString(),
  );
  if (amount === entry.amount) ctx.removeEntry(entry);
  else {
    entry.amount -= amount;
    ctx.changeEntry(entry);
  }
  ctx.save();
  const { updatedObjects, deletedObjects } = ctx.delta();
  return { resultCode: RESULT_CODE.OK, updatedObjects, deletedObjects };
}

/// The bag entry a listing's goods make, `tradeable` given.
function goodsOf(row, tradeable) {
  return {
    type: row.goods_type,
    attr_idx: row.goods_attr_idx,
    amount: row.goods_amount,
    level: row.goods_level,
    option_idx_0: row.option_idx_0,
    option_idx_1: row.option_idx_1,
    option_idx_2: row.option_idx_2,
    option_idx_3: row.option_idx_3,
    tradeable,
  };
}

/// "unregisterGoodsFromMarket": a listing still on sale goes back to its seller's bag as a new entry.
function unregisterGoodsFromMarket(env, serialCode) {
  const { store, tables, pid, now } = env;
  const row = listing(store, serialCode);
  if (!row || row.pid !== pid || row.state !== MARKET_STATE.SALE) {
    refuse(RESULT_CODE.ERR_NOT_EXIST, `no listing ${serialCode} of player ${pid} on sale`);
  }
  const ctx = new EconomyContext(store, tables, pid, now);
  ctx.addGoods(goodsOf(row, row.tradeable));
  store.run('DELETE FROM market WHERE serial_code = ?', row.serial_code);
  ctx.save();
  const { updatedObjects, insertedObjects } = ctx.delta();
  return { resultCode: RESULT_CODE.OK, serialCode: wireInteger(row.serial_code), updatedObjects, insertedObjects };
}

/// "getMarketCategoryInfoList": per goods id and level of a category, the lowest price and the listings on sale.
function marketCategoryInfo(store, tables, category) {
  const groups = new Map();
  for (const row of store.all('SELECT * FROM market WHERE state = ? ORDER BY goods_attr_idx, goods_level', MARKET_STATE.SALE)) {
    if (!categoriesOf(tables, row.goods_type, row.goods_attr_idx).includes(category)) continue;
    const key = `${row.goods_attr_idx}|${row.goods_level}`;
    const g = groups.get(key) || { attrIdx: row.goods_attr_idx, level: row.goods_level, lowPrice: row.price, count: 0 };
    g.lowPrice = Math.min(g.lowPrice, row.price);
    g.count += 1;
    groups.set(key, g);
  }
  return { marketCategory: category, infoList: [...groups.values()].map((g) => toJson('NetMarketCategoryInfo', g)) };
}

/// "getMarketGoodsList": one page of the listings on sale of a goods id and level, cheapest first (`sortReverse`
/// 1: dearest first); no listings give page 0 of 0.
function marketGoodsList(store, { attrIdx, level, page, countPerPage, sortReverse }) {
  const per = Math.min(Math.max(countPerPage || 10, 1), MAX_PER_PAGE);
  const where = 'state = ? AND goods_attr_idx = ? AND goods_level = ?';
  const n = store.get(`SELECT COUNT(*) AS n FROM market WHERE ${where}`, MARKET_STATE.SALE, attrIdx, level).n;
  const totalPage = Math.ceil(n / per);
  const shown = totalPage === 0 ? 0 : Math.min(Math.max(page || 1, 1), totalPage);
  const order = sortReverse === 1 ? 'price DESC' : 'price ASC';
  const sql = `SELECT * FROM market WHERE ${where} ORDER BY ${order}, serial_code LIMIT ? OFFSET ?`;
  const rows = shown === 0 ? [] : store.all(sql, MARKET_STATE.SALE, attrIdx, level, per, (shown - 1) * per);
  return { attrIdx, level, marketObjectList: rows.map(listingJson), page: shown, totalPage };
}

/// "getMyMarketGoodsList": the player's listings on sale.
function myMarketGoods(store, pid) {
  const rows = store.all('SELECT * FROM market WHERE pid = ? AND state = ? ORDER BY serial_code', pid, MARKET_STATE.SALE);
  return { marketObjectList: rows.map(listingJson) };
}

/// "getMyMarketGoodsSoldList": the player's sold listings whose gold is not collected yet.
function mySoldGoods(store, pid) {
  return {
    marketObjectList: store
      .all('SELECT * FROM market WHERE pid = ? AND state = ? AND collected_date IS NULL ORDER BY serial_code', pid, MARKET_STATE.SOLD)
      .map(listingJson),
  };
}

/// "buyMarketGoods": the buyer pays the price and gets the goods as a new entry; the listing is sold.
function buyMarketGoods(env, serialCode) {
  const { store, tables, pid, now } = env;
  const row = listing(store, serialCode);
  if (!row || row.state !== MARKET_STATE.SALE) refuse(RESULT_CODE.ERR_NOT_EXIST, `no listing ${serialCode} on sale`);
  if (row.pid === pid) refuse(RESULT_CODE.ERR_WRONG_TARGET, `listing ${serialCode} is the buyer's own`);
  const ctx = new EconomyContext(store, tables, pid, now);
  if (amounts.less(ctx.player.gold, row.price)) refuse(RESULT_CODE.ERR_NO_GOLD, `${ctx.player.gold} gold for a price of ${row.price}`);
  ctx.addField('gold', -row.price, false);
  const tradeable = row.goods_type === GOODS_TYPE.ITEM ? row.tradeable : Math.max(0, row.tradeable - 1);
  const goods = ctx.addGoods(goodsOf(row, tradeable));
  store.run(
    'UPDATE market SET state = ?, buyer_pid = ?, buyer_name = ?, sell_date = ? WHERE serial_code = ?',
    MARKET_STATE.SOLD,
    pid,
    ctx.player.name,
    now.toISOString(),
    row.serial_code,
  );
  ctx.save();
  const { insertedObjects, updatedObjects } = ctx.delta();
  return {
    resultCode: RESULT_CODE.OK,
    marketSerialCode: wireInteger(row.serial_code),
    goods: toJson('NetBagData', goods),
    insertedObjects,
    updatedObjects,
    updatedGold: wireInteger(ctx.player.gold),
  };
}

/// "bringSaleGold": the seller collects the price of a sold listing, once.
function bringSaleGold(env, serialCode) {
  const { store, tables, pid, now } = env;
  const row = listing(store, serialCode);
  if (!row || row.pid !== pid || row.state !== MARKET_STATE.SOLD || row.collected_date) {
    refuse(RESULT_CODE.ERR_NOT_EXIST, `no uncollected sale ${serialCode} of player ${pid}`);
  }
  const ctx = new EconomyContext(store, tables, pid, now);
  ctx.addField('gold', row.price, false);
  store.run('UPDATE market SET collected_date = ? WHERE serial_code = ?', now.toISOString(), row.serial_code);
  ctx.save();
  return {
    resultCode: RESULT_CODE.OK,
    marketSerialCode: wireInteger(row.serial_code),
    updatedGold: wireInteger(ctx.player.gold),
    addGold: row.price,
  };
}

module.exports = {
  registerGoodsToMarket,
  unregisterGoodsFromMarket,
  marketCategoryInfo,
  marketGoodsList,
  myMarketGoods,
  mySoldGoods,
  buyMarketGoods,
  bringSaleGold,
  categoriesOf,
  MAX_LISTINGS,
};
