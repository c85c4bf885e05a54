// Server-decided crafting against a stored player: upgrade, bless, equipment mix and costume mix by the tables'
// rates, the materials and prices taken once, and the refusals that change nothing.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { EconomyHarness, ok } = require('./support/economy');
const crafting = require('../lib/economy/crafting');
const { RESULT_CODE: R, REWARD_TYPE: T, BAG_TYPE } = require('../lib/protocol');

function withHarness(fn, options = {}) {
  const h = new EconomyHarness(options);
  try {
    return fn(h);
  } finally {
    h.close();
  }
}

const serials = (entries) => entries.map((e) => e.serial_code);
const costumes = (...ids) => ids.map((idx) => ({ type: T.COSTUME, idx }));

test('bless rerolls the options of the piece\'s grade from the scroll\'s candidates; one scroll is used', () => {
  withHarness((h) => {
    const [grade1, grade3] = h.give({ type: T.EQUIPMENT, idx: 101001 }, { type: T.EQUIPMENT, idx: 103001 }, { type: T.ITEM, idx: 301, amount: 2 });
    const first = ok(h.call(crafting.blessEquipment, grade1.serial_code, 301));
    const [blessed] = first.updatedObjects;
    assert.deepStrictEqual([first.deletedObjects, first.updatedPlayerProperties, first.insertedObjects], [[], [], undefined], 'the client took the scroll itself');
    assert.ok(blessed.option_idx_0 >= 1 && blessed.option_idx_0 <= 6);
    assert.deepStrictEqual([blessed.option_idx_1, blessed.option_idx_2, blessed.option_idx_3], [0, 0, 0], 'grade 1: one option');
    const third = ok(h.call(crafting.blessEquipment, grade3.serial_code, 301)).updatedObjects[0];
    assert.ok([third.option_idx_0, third.option_idx_1, third.option_idx_2].every((o) => o >= 1 && o <= 6) && third.option_idx_3 === 0, 'grade 3: three options');
    assert.ok(!h.list('bag').some((e) => e.attr_idx === 301), 'both scrolls used');
    assert.deepStrictEqual(h.call(crafting.blessEquipment, grade1.serial_code, 301), { resultCode: R.ERR_NO_ITEM });
    assert.deepStrictEqual(h.call(crafting.blessEquipment, grade1.serial_code, 601), { resultCode: R.ERR_INVALID_PARAMETER }, 'not a bless scroll');
  });
});

test('a costume mix of pairs: one costume of the next grade per pair, the pairs\' prices summed and taken', () => {
  withHarness((h) => {
    const pairs = h.give(...costumes(20101, 20102, 20103, 20104, 20201, 20202), { type: T.GOLD, amount: 20000 });
    const codes = [...serials(pairs), ...Array(14).fill(0)];
    const mix = ok(h.call(crafting.mixCostumeMultiple, codes));
    assert.deepStrictEqual(serials(mix.deletedObjects), serials(pairs));
    assert.deepStrictEqual(mix.insertedObjects.map((e) => Math.floor(e.attr_idx / 100)), [202, 202, 203], 'grade 1 pairs give grade 2, the grade 2 pair grade 3');
    assert.deepStrictEqual(mix.updatedPlayerProperties, [{ first: 7, second: String(20000 - 3000 - 3000 - 6000) }]);
    assert.ok(h.list('collection').some((c) => c.attr_idx === mix.insertedObjects[0].attr_idx));
  });
});

// Each case: the entries given (index 0 is the piece the player wears in the main hand), the codes by index, the result.
const REFUSED_COSTUME_MIXES = [
  ['a half pair', costumes(20101, 20102, 20103), (c) => [c[0], c[1], c[2]], R.ERR_INVALID_PARAMETER],
  ['a code after an empty slot', costumes(20101, 20102), (c) => [c[0], 0, c[1]], R.ERR_INVALID_PARAMETER],
  ['a costume twice', costumes(20101), (c) => [c[0], c[0]], R.ERR_INVALID_PARAMETER],
  ['a pair of two grades', costumes(20101, 20201), (c) => [c[0], c[1]], R.ERR_INVALID_PARAMETER],
  ['unmixable costumes', costumes(20501, 20502), (c) => [c[0], c[1]], R.ERR_INVALID_PARAMETER],
  ['another player\'s costume', costumes(20101), (c) => [c[0], 99999999], R.ERR_NOT_EXIST],
];

test('refused costume mixes change nothing', () => {
  for (const [what, given, pick, code] of REFUSED_COSTUME_MIXES) {
    withHarness((h) => {
      const entries = h.give(...given, { type: T.GOLD, amount: 50000 });
      const codes = pick(serials(entries));
      const before = h.full();
      assert.deepStrictEqual(h.call(crafting.mixCostumeMultiple, [...codes, ...Array(20 - codes.length).fill(0)]), { resultCode: code }, what);
      assert.deepStrictEqual(h.full(), before, what);
    });
  }
});

test('an equipment mix refuses worn, locked, unmixable and mixed-grade pieces, and keeps the price when short', () => {
  const CASES = [
    ['a worn piece', (h, e) => h.store.run('UPDATE players SET equip_serial_2 = ? WHERE pid = ?', e[0].serial_code, h.pid), R.ERR_CANNOT_CHANGE],
    ['a locked piece', (h, e) => h.store.run('UPDATE bag SET locked = 1 WHERE serial_code = ?', e[1].serial_code), R.ERR_CANNOT_CHANGE],
    ['pieces of two grades', (h, e) => h.store.run('UPDATE bag SET attr_idx = 102001 WHERE serial_code = ?', e[2].serial_code), R.ERR_INVALID_PARAMETER],
    ['short of gold', (h) => h.store.run('UPDATE players SET gold = 4999 WHERE pid = ?', h.pid), R.ERR_NO_GOLD],
    ['a piece twice', () => 'twice', R.ERR_INVALID_PARAMETER],
  ];
  for (const [what, spoil, code] of CASES) {
    withHarness((h) => {
      const pieces = h.give(...Array(5).fill({ type: T.EQUIPMENT, idx: 101004 }), { type: T.GOLD, amount: 5000 });
      const codes = spoil(h, pieces) === 'twice' ? [...serials(pieces).slice(0, 4), pieces[0].serial_code] : serials(pieces);
      const before = h.full();
      assert.deepStrictEqual(h.call(crafting.mixEquipment, codes), { resultCode: code }, what);
      assert.deepStrictEqual(h.full(), before, what);
    });
  }
});

test('an upgraded piece that was worn leaves its slot empty, as the client empties it when the entry goes', () => {
  withHarness((h) => {
    const [helmet] = h.give({ type: T.EQUIPMENT, idx: 101004 }, { type: T.GOLD, amount: 10000 }, { type: T.ITEM, idx: 601, amount: 10 });
    h.store.run('UPDATE bag SET level = 5 WHERE serial_code = ?', helmet.serial_code);
    h.store.run('UPDATE players SET equip_serial_2 = ? WHERE pid = ?', helmet.serial_code, h.pid);
    const up = ok(h.call(crafting.upgradeEquipment, helmet.serial_code));
    assert.deepStrictEqual(serials(up.deletedObjects), [helmet.serial_code]);
    assert.strictEqual(h.player().equip_serial_2, 0);
    assert.ok(up.insertedObjects[0].type === BAG_TYPE.EQUIPMENT && up.insertedObjects[0].tradeable === 3);
    const g6 = h.give({ type: T.EQUIPMENT, idx: 106001 })[0];
    h.store.run('UPDATE bag SET level = 5 WHERE serial_code = ?', g6.serial_code);
    assert.deepStrictEqual(h.call(crafting.upgradeEquipment, g6.serial_code), { resultCode: R.ERR_INVALID_PARAMETER }, 'the top grade has no upgrade price');
  });
});

test('a serial code is not given again once its entry is gone: the mixed piece does not take a material\'s', () => {
  withHarness((h) => {
    const pieces = h.give(...Array(5).fill({ type: T.EQUIPMENT, idx: 101001 }), { type: T.GOLD, amount: 5000 });
    const mix = ok(h.call(crafting.mixEquipment, serials(pieces)));
    const made = mix.insertedObjects[0].serial_code;
    assert.ok(serials(pieces).every((s) => made > s), `${made} after ${serials(pieces)}`);
  });
});
