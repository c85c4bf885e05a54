// The market and the storage against stored players: what may be listed, stacks split, pages and sorting,
// categories, prices kept within their field, a sale's trades left, and goods put away and taken back.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { EconomyHarness, ok } = require('./support/economy');
const market = require('../lib/economy/market');
const storage = require('../lib/economy/storage');
const { MARKET_CATEGORY: C } = require('../lib/economy/kinds');
const { RESULT_CODE: R, REWARD_TYPE: T, BAG_TYPE } = require('../lib/protocol');

function withHarness(fn) {
  const h = new EconomyHarness({});
  try {
    return fn(h);
  } finally {
    h.close();
  }
}

// Entries given by a reward event that makes tradeable entries (a gacha's).
function tradeable(h, ...rewards) {
  const entries = h.give(...rewards);
  for (const e of entries) h.store.run('UPDATE bag SET tradeable = 3 WHERE serial_code = ?', e.serial_code);
  return entries.map((e) => ({ ...e, tradeable: 3 }));
}

test('goods are found under their categories: head pieces under every job that may wear them', () => {
  const tables = new (require('../lib/tables').Tables)();
  const CASES = [
    [BAG_TYPE.EQUIPMENT, 101001, [C.SWORD]],
    [BAG_TYPE.EQUIPMENT, 101004, [C.HEAD_FIGHTER, C.HEAD_HUNTER, C.HEAD_MAGE]],
    [BAG_TYPE.COSTUME, 20101, [C.LOOK_HAIR]],
    [BAG_TYPE.ITEM, 301, [C.ITEM_SCROLL]],
    [BAG_TYPE.ITEM, 201, [C.ITEM_CONSUME]],
    [BAG_TYPE.ITEM, 601, [C.ITEM_MATERIAL]],
  ];
  for (const [type, idx, categories] of CASES) assert.deepStrictEqual(market.categoriesOf(tables, type, idx), categories, `${type}/${idx}`);
});

test('part of a stack is listed at the unit price times the count; the rest stays, and comes back as a new entry', () => {
  withHarness((h) => {
    const [stack] = tradeable(h, { type: T.ITEM, idx: 601, amount: 10 });
    const listed = ok(h.call(market.registerGoodsToMarket, stack.serial_code, 150, 4));
    assert.deepStrictEqual([listed.deletedObjects, listed.updatedObjects.map((e) => [e.serial_code, e.amount])], [[], [[stack.serial_code, 6]]]);
    const [listing] = market.myMarketGoods(h.store, h.pid).marketObjectList;
    assert.deepStrictEqual([listing.goods_amount, listing.price, listing.goods_serial_code], [4, 600, stack.serial_code]);
    const back = ok(h.call(market.unregisterGoodsFromMarket, listing.serial_code));
    assert.deepStrictEqual(back.insertedObjects.map((e) => [e.attr_idx, e.amount, e.tradeable]), [[601, 4, 3]]);
    assert.notStrictEqual(back.insertedObjects[0].serial_code, stack.serial_code);
    assert.deepStrictEqual(market.myMarketGoods(h.store, h.pid).marketObjectList, []);
    assert.deepStrictEqual(h.call(market.unregisterGoodsFromMarket, listing.serial_code), { resultCode: R.ERR_NOT_EXIST });
  });
});

test('refused listings change nothing', () => {
  const CASES = [
    ['a worn piece', (h) => h.player().equip_serial_0, 100, 1, R.ERR_CANNOT_CHANGE],
    ['a locked costume', (h, e) => (h.store.run('UPDATE bag SET locked = 1 WHERE serial_code = ?', e.costume.serial_code), e.costume.serial_code), 100, 1, R.ERR_CANNOT_CHANGE],
    ['an entry without trades left', (h, e) => e.untradeable.serial_code, 100, 1, R.ERR_CANNOT_CHANGE],
    ['an item the item table does not let trade', (h, e) => e.box.serial_code, 100, 1, R.ERR_CANNOT_CHANGE],
    ['more than the stack', (h, e) => e.stack.serial_code, 100, 11, R.ERR_INVALID_PARAMETER],
    ['two of one costume', (h, e) => e.costume.serial_code, 100, 2, R.ERR_INVALID_PARAMETER],
    ['a total beyond 32 bits', (h, e) => e.stack.serial_code, 2 ** 30, 10, R.ERR_INVALID_PARAMETER],
    ['a negative price', (h, e) => e.stack.serial_code, -1, 1, R.ERR_INVALID_PARAMETER],
    ['another player\'s entry', () => 12345, 100, 1, R.ERR_NOT_EXIST],
  ];
  for (const [what, pick, price, amount, code] of CASES) {
    withHarness((h) => {
      const [costume, stack, box] = tradeable(h, { type: T.COSTUME, idx: 20101 }, { type: T.ITEM, idx: 601, amount: 10 }, { type: T.ITEM, idx: 201, amount: 1 });
      const [untradeable] = h.give({ type: T.EQUIPMENT, idx: 101001 });
      const serial = pick(h, { costume, stack, box, untradeable });
      const before = h.full();
      assert.deepStrictEqual(h.call(market.registerGoodsToMarket, serial, price, amount), { resultCode: code }, what);
      assert.deepStrictEqual(h.full(), before, what);
    });
  }
});

test('five listings at most; pages of the cheapest first, or the dearest; no page past the last', () => {
  withHarness((h) => {
    const pieces = tradeable(h, ...Array(6).fill({ type: T.COSTUME, idx: 20101 }));
    [500, 100, 300, 200, 400].forEach((price, i) => ok(h.call(market.registerGoodsToMarket, pieces[i].serial_code, price, 1)));
    assert.deepStrictEqual(h.call(market.registerGoodsToMarket, pieces[5].serial_code, 100, 1), { resultCode: R.ERR_FULL });
    const page = (p, reverse) => market.marketGoodsList(h.store, { attrIdx: 20101, level: 0, page: p, countPerPage: 2, sortReverse: reverse });
    assert.deepStrictEqual([1, 2, 3].map((p) => page(p, 0).marketObjectList.map((m) => m.price)), [[100, 200], [300, 400], [500]]);
    assert.deepStrictEqual(page(1, 1).marketObjectList.map((m) => m.price), [500, 400]);
    assert.deepStrictEqual([page(9, 0).page, page(9, 0).totalPage, page(9, 0).marketObjectList.map((m) => m.price)], [3, 3, [500]]);
    const info = market.marketCategoryInfo(h.store, h.tables, C.LOOK_HAIR).infoList;
    assert.deepStrictEqual(info, [{ attrIdx: 20101, level: 0, lowPrice: 100, count: 5 }]);
  });
});

test('a sale takes one trade from a piece; a piece without trades cannot be listed again', () => {
  withHarness((h) => {
    const buyer = h.other();
    h.store.run('UPDATE bag SET tradeable = 1 WHERE serial_code = ?', tradeable(h, { type: T.COSTUME, idx: 20102 })[0].serial_code);
    const [costume] = h.list('bag').filter((e) => e.attr_idx === 20102);
    ok(h.call(market.registerGoodsToMarket, costume.serial_code, 10, 1));
    const [listing] = market.myMarketGoods(h.store, h.pid).marketObjectList;
    h.store.run('UPDATE players SET gold = 10 WHERE pid = ?', buyer.pid);
    const bought = ok(h.call(market.buyMarketGoods, listing.serial_code, { env: { pid: buyer.pid, uid: buyer.uid } }));
    assert.deepStrictEqual([bought.goods.tradeable, bought.updatedGold], [0, 0]);
    assert.deepStrictEqual(h.call(market.registerGoodsToMarket, bought.goods.serial_code, 10, 1, { env: { pid: buyer.pid, uid: buyer.uid } }), { resultCode: R.ERR_CANNOT_CHANGE });
    assert.ok(h.store.list('collection', buyer.pid).some((c) => c.attr_idx === 20102), 'the bought costume joins the buyer\'s collection');
  });
});

test('the storage keeps goods for the account: part of a stack or a whole piece, back as new entries', () => {
  withHarness((h) => {
    const [stack, piece] = h.give({ type: T.ITEM, idx: 601, amount: 5 }, { type: T.EQUIPMENT, idx: 101001 });
    h.store.run('UPDATE bag SET level = 3, option_idx_0 = 2 WHERE serial_code = ?', piece.serial_code);
    const part = ok(h.call(storage.putGoodsToStorage, 0, stack.serial_code, 2));
    assert.deepStrictEqual([part.updatedObjects.map((e) => e.amount), part.deletedObjects, part.insertedObjects], [[3], [], []]);
    const whole = ok(h.call(storage.putGoodsToStorage, 1, piece.serial_code, 1));
    assert.deepStrictEqual(whole.deletedObjects.map((e) => e.serial_code), [piece.serial_code]);
    const listed = ok(h.call(storage.listStorage));
    assert.deepStrictEqual(listed.storageList.map((s) => [s._type, s.uid, s.goods_type, s.goods_serial_code, s.goods_amount]), [[48, h.uid, 0, stack.serial_code, 2], [48, h.uid, 1, piece.serial_code, 1]]);
    assert.deepStrictEqual(listed.storageGoodsList.map((g) => [g._type, g.serial_code, g.level, g.option_idx_0]), [[34, stack.serial_code, 0, 0], [34, piece.serial_code, 3, 2]]);

    const other = h.other('창고용사');
    h.store.run('UPDATE players SET uid = ? WHERE pid = ?', h.uid, other.pid);
    const [row] = listed.storageList.slice(1);
    const brought = ok(h.call(storage.bringGoodsFromStorage, row.serial_code, 1, { env: { pid: other.pid } }));
    assert.deepStrictEqual(brought.insertedObjects.map((e) => [e.attr_idx, e.level, e.option_idx_0, e.pid]), [[101001, 3, 2, other.pid]], 'another player of the account');
    assert.deepStrictEqual(h.call(storage.bringGoodsFromStorage, row.serial_code, 1), { resultCode: R.ERR_NOT_EXIST });
    assert.deepStrictEqual(h.call(storage.bringGoodsFromStorage, listed.storageList[0].serial_code, 3), { resultCode: R.ERR_INVALID_PARAMETER }, 'more than stored');
    assert.deepStrictEqual(h.call(storage.putGoodsToStorage, 1, h.player().equip_serial_0, 1), { resultCode: R.ERR_CANNOT_CHANGE }, 'a worn piece');
    const stranger = h.other('남의용사');
    assert.deepStrictEqual(h.call(storage.bringGoodsFromStorage, listed.storageList[0].serial_code, 1, { env: { pid: stranger.pid, uid: stranger.uid } }), { resultCode: R.ERR_NOT_EXIST }, 'another account');
  });
});

test('64-bit values stay exact: ids as numbers or decimal text, gold past 2^53 as text, no wrap past 2^63', () => {
  const { idField, amountField } = require('../lib/economy/service');
  const CASES = [
    [{ v: 30000001 }, 30000001],
    [{ v: '30000001' }, 30000001],
    [{ v: '9007199254740993' }, 9007199254740993n],
    [{ v: 2 ** 53 + 2 }, null],
    [{ v: '9223372036854775808' }, null],
    [{ v: -1 }, null],
    [{ v: 1.5 }, null],
    [{ v: 'x' }, null],
    [{}, null],
  ];
  for (const [msg, want] of CASES) assert.strictEqual(idField(msg, 'v'), want, JSON.stringify(msg));
  assert.strictEqual(amountField({ v: '-9223372036854775808' }, 'v'), -(2n ** 63n));

  withHarness((h) => {
    const buyer = h.other();
    const [costume] = tradeable(h, { type: T.COSTUME, idx: 20101 });
    ok(h.call(market.registerGoodsToMarket, costume.serial_code, 700, 1));
    const [listing] = market.myMarketGoods(h.store, h.pid).marketObjectList;
    h.store.run('UPDATE players SET gold = 700 WHERE pid = ?', buyer.pid);
    ok(h.call(market.buyMarketGoods, listing.serial_code, { env: { pid: buyer.pid, uid: buyer.uid } }));
    h.store.run('UPDATE players SET gold = ? WHERE pid = ?', 2n ** 60n, h.pid);
    const collected = ok(h.call(market.bringSaleGold, listing.serial_code));
    assert.strictEqual(collected.updatedGold, (2n ** 60n + 700n).toString(), 'beyond a double: decimal text');
    assert.strictEqual(h.player().gold, 2n ** 60n + 700n);

    const [other] = tradeable(h, { type: T.COSTUME, idx: 20102 });
    ok(h.call(market.registerGoodsToMarket, other.serial_code, 1, 1));
    const [second] = market.myMarketGoods(h.store, h.pid).marketObjectList;
    h.store.run('UPDATE players SET gold = 1 WHERE pid = ?', buyer.pid);
    ok(h.call(market.buyMarketGoods, second.serial_code, { env: { pid: buyer.pid, uid: buyer.uid } }));
    h.store.run('UPDATE players SET gold = ? WHERE pid = ?', 2n ** 63n - 1n, h.pid);
    assert.deepStrictEqual(h.call(market.bringSaleGold, second.serial_code), { resultCode: R.ERR_INVALID_PARAMETER }, 'past 2^63 - 1');
    assert.strictEqual(h.player().gold, 2n ** 63n - 1n);
  });
});
