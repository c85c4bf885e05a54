// Gacha draws and shop purchases against a stored player: the seed decides the draws, the rate table the grades,
// costs are taken once (and reported only where the client does not take them itself), free draws and stock
// per period, and refusals that change nothing.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { EconomyHarness, ok } = require('./support/economy');
const { tablesWith } = require('./support/playerHarness');
const { gacha, freeCounts } = require('../lib/economy/gacha');
const { buyShopProduct, soldCounts, periodOf } = require('../lib/economy/shop');
const { gradeOf } = require('../lib/economy/tables');
const { RESULT_CODE: R, REWARD_TYPE: T, BAG_TYPE } = require('../lib/protocol');

function withHarness(options, fn) {
  const h = new EconomyHarness(options);
  try {
    return fn(h);
  } finally {
    h.close();
  }
}

const drawnIds = (reply) => reply.insertedObjects.map((e) => e.attr_idx);

test('the seed decides the draws: the same seed draws the same, another seed differently', () => {
  const draw = (seed) =>
    withHarness({ seed }, (h) => {
      h.give({ type: T.DIAMOND, amount: 3000 });
      return [drawnIds(ok(h.call(gacha, 6, 0))), drawnIds(ok(h.call(gacha, 6, 0)))];
    });
  const [first, second] = draw(11);
  assert.strictEqual(first.length, 11);
  assert.deepStrictEqual(draw(11), [first, second], 'one seed, one sequence');
  assert.notDeepStrictEqual(first, second, 'the stream moves on between draws');
  assert.notDeepStrictEqual(draw(12)[0], first);
});

test('grades follow the rate group; a grade holding no reward of the group takes no share', () => {
  // Rate group 1 with all weight on grade 6, which holds no costume of group 1, and some on grade 5.
  const rates = { idx: '1', grade_1: '0', pickup_grade_1: '0', grade_2: '0', pickup_grade_2: '0', grade_3: '0', pickup_grade_3: '0', grade_4: '0', pickup_grade_4: '0', grade_5: '1', pickup_grade_5: '0', grade_6: '999999', pickup_grade_6: '0' };
  const tables = tablesWith({});
  tables.byName.set('GachaPercent', [rates]);
  withHarness({ tables }, (h) => {
    h.give({ type: T.DIAMOND, amount: 1000 });
    const draw = ok(h.call(gacha, 3, 0));
    assert.deepStrictEqual([...new Set(draw.insertedObjects.map((e) => gradeOf(h.tables, { type: T.COSTUME, idx: e.attr_idx })))], [5]);
  });
});

test('a draw takes its cost once; the client takes it too, so only the draws are reported', () => {
  withHarness({}, (h) => {
    h.give({ type: T.ITEM, idx: 101, amount: 1 }, { type: T.ITEM, idx: 101, amount: 2 });
    const draw = ok(h.call(gacha, 1, 0));
    assert.deepStrictEqual([draw.insertedObjects.length, draw.updatedObjects, draw.deletedObjects, draw.updatedPlayerProperties], [1, [], [], []]);
    assert.deepStrictEqual(h.list('bag').filter((e) => e.attr_idx === 101).map((e) => e.amount), [2], 'the first stack emptied and gone, as the client takes it');
  });
});

// Each case: what the player holds, the draw, the result code.
const REFUSED_DRAWS = [
  ['short of diamonds', [{ type: T.DIAMOND, amount: 999 }], [3, 0], R.ERR_NO_DIAMOND],
  ['no ticket', [], [4, 0], R.ERR_NO_ITEM],
  ['a banner the tables lack', [{ type: T.DIAMOND, amount: 5000 }], [99, 0], R.ERR_NOT_EXIST],
  ['a free flag other than 0 and 1', [{ type: T.DIAMOND, amount: 5000 }], [2, 2], R.ERR_INVALID_PARAMETER],
  ['a free draw of a banner without free draws', [], [2, 1], R.ERR_NOT_ENOUGH],
];

test('refused draws change nothing and use no draw of the random stream', () => {
  for (const [what, holdings, args, code] of REFUSED_DRAWS) {
    withHarness({}, (h) => {
      if (holdings.length) h.give(...holdings);
      const before = h.full();
      assert.deepStrictEqual(h.call(gacha, ...args), { resultCode: code }, what);
      assert.deepStrictEqual(h.full(), before, what);
      assert.strictEqual(h.store.get('SELECT COUNT(*) AS n FROM economy_random').n, 0, what);
    });
  }
});

test('free draws: the banner\'s daily count, spent without cost, back on the next UTC day', () => {
  const tables = tablesWith({});
  tables.byName.set('Gacha', tables.rows('Gacha').map((r) => (r.idx === '2' ? { ...r, daily_free: '2' } : r)));
  const day1 = new Date(Date.UTC(2025, 4, 1, 23, 0));
  withHarness({ tables, now: day1 }, (h) => {
    assert.deepStrictEqual(freeCounts(h.store, h.tables, h.pid, day1), [{ first: 1, second: 1 }, { first: 2, second: 2 }]);
    ok(h.call(gacha, 2, 1));
    ok(h.call(gacha, 2, 1));
    assert.strictEqual(h.player().diamond, 0, 'no cost');
    assert.strictEqual(h.list('bag').filter((e) => e.type === BAG_TYPE.COSTUME).length, 2);
    assert.deepStrictEqual(freeCounts(h.store, h.tables, h.pid, day1), [{ first: 1, second: 1 }, { first: 2, second: 0 }]);
    assert.deepStrictEqual(h.call(gacha, 2, 1), { resultCode: R.ERR_NOT_ENOUGH });
    const day2 = new Date(Date.UTC(2025, 4, 2, 0, 1));
    assert.deepStrictEqual(freeCounts(h.store, h.tables, h.pid, day2), [{ first: 1, second: 1 }, { first: 2, second: 2 }]);
    ok(h.call(gacha, 2, 1, { env: { now: day2 } }));
  });
});

test('stock periods: UTC day, Monday weeks, months and years; ONCE and NONE over all time', () => {
  const at = (iso) => new Date(iso);
  const CASES = [
    ['DAY', '2025-05-04T23:59:59Z', '2025-05-05T00:00:00Z', false],
    ['DAY', '2025-05-05T00:00:00Z', '2025-05-05T23:59:59Z', true],
    ['WEEK', '2025-05-04T23:59:59Z', '2025-05-05T00:00:00Z', false], // Sunday to Monday
    ['WEEK', '2025-05-05T00:00:00Z', '2025-05-11T23:59:59Z', true], // Monday to Sunday
    ['MONTH', '2025-05-31T23:59:59Z', '2025-06-01T00:00:00Z', false],
    ['YEAR', '2025-01-01T00:00:00Z', '2025-12-31T23:59:59Z', true],
    ['ONCE', '2020-01-01T00:00:00Z', '2030-01-01T00:00:00Z', true],
    ['NONE', '2020-01-01T00:00:00Z', '2030-01-01T00:00:00Z', true],
  ];
  for (const [type, a, b, same] of CASES) assert.strictEqual(periodOf(type, at(a)) === periodOf(type, at(b)), same, `${type} ${a} ${b}`);
});

test('a purchase is reported in full; stock, job and stage limits refuse without change', () => {
  const now = new Date(Date.UTC(2025, 4, 5, 12));
  withHarness({ now, job: 1 }, (h) => {
    h.give({ type: T.GOLD, amount: 260000 }, { type: T.TOKEN, idx: 500002, amount: 1000 });
    const bought = ok(h.call(buyShopProduct, 6));
    assert.deepStrictEqual(bought.updatedPlayerProperties, [{ first: 7, second: '160000' }, { first: 6, second: '100' }]);
    assert.deepStrictEqual(h.call(buyShopProduct, 6), { resultCode: R.ERR_NOT_ENOUGH }, 'one a day');
    ok(h.call(buyShopProduct, 6, { env: { now: new Date(Date.UTC(2025, 4, 6, 0, 0, 1)) } }));

    const token = ok(h.call(buyShopProduct, 4));
    assert.deepStrictEqual(token.updatedObjects.map((e) => [e.attr_idx, e.amount]), [[500002, 700]], 'the token stack the price came from');
    assert.deepStrictEqual(soldCounts(h.store, h.tables, h.pid, now), [{ first: 4, second: 1 }, { first: 6, second: 1 }]);

    // Product 3 has a stock of 0 but is never sold out.
    for (let i = 0; i < 3; i++) ok(h.call(buyShopProduct, 3));

    const before = h.full();
    assert.deepStrictEqual(h.call(buyShopProduct, 9), { resultCode: R.ERR_NO_PERMISSION }, 'a hunter product for a fighter');
    assert.deepStrictEqual(h.call(buyShopProduct, 7), { resultCode: R.ERR_NO_PERMISSION }, 'offered from stage 10 only');
    assert.deepStrictEqual(h.call(buyShopProduct, 99), { resultCode: R.ERR_NOT_EXIST });
    assert.deepStrictEqual(h.full(), before);
  });
});
