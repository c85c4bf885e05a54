// The economy's action records against a stored player: the enhancement decided by the destiny table at the
// record's save count, boxes, monster cards and masteries applied as the client applies them, gold taken as the
// client takes it; refusals that leave the player as it was.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { EconomyHarness } = require('./support/economy');
const { RESULT_CODE: R, REWARD_TYPE: T, BAG_TYPE } = require('../lib/protocol');

function withHarness(fn) {
  const h = new EconomyHarness({});
  try {
    return fn(h);
  } finally {
    h.close();
  }
}

function ok(verdict) {
  assert.strictEqual(verdict.resultCode, R.OK, `refused: ${JSON.stringify(verdict)}`);
  return verdict;
}

const valuesOf = (e) => ({ Idx: e.attr_idx, Level: e.level, OptionIdx_0: 0, OptionIdx_1: 0, OptionIdx_2: 0, OptionIdx_3: 0, Tradeable: e.tradeable, Locked: e.locked });

// piece, its level, the save count before the record (player 2000001: destiny position save count + 3), and the
// level after: the destiny values at positions 3, 4 and 10 are 3196, 5286 and 9617.
const ENHANCEMENTS = [
  ['grade 1, level 4 to 5 at ratio 4000, value 3196', 101001, 4, 0, 5],
  ['grade 2, level 0 to 1 at ratio 9500, value 5286', 102001, 0, 1, 1],
  ['grade 2, level 0 to 1 at ratio 9500, value 9617: fails', 102001, 0, 7, 0],
];

test('an enhancement succeeds or fails by the destiny value at its save count; the material goes either way', () => {
  for (const [what, idx, level, saveCount, after] of ENHANCEMENTS) {
    withHarness((h) => {
      const [target, material] = h.give({ type: T.EQUIPMENT, idx }, { type: T.EQUIPMENT, idx }, { type: T.ITEM, idx: 601, amount: 9 }, { type: T.GOLD, amount: 99999 });
      h.store.run('UPDATE bag SET level = ? WHERE serial_code = ?', level, target.serial_code);
      h.store.run('UPDATE players SET save_count = ? WHERE pid = ?', saveCount, h.pid);
      const gold = h.player().gold;
      ok(h.send('ENHANCE_EQUIPMENT', { TargetEquipment: valuesOf({ ...target, level }), SourceEquipment: valuesOf(material), Equipped: 0 }));
      const bag = h.list('bag');
      assert.strictEqual(bag.find((e) => e.serial_code === target.serial_code).level, after, what);
      assert.ok(!bag.some((e) => e.serial_code === material.serial_code), `${what}: material used`);
      const costs = h.tables.find('EquipEnhanceCost', 'grade,level', Math.floor(idx / 1000) - 100, level + 1).cost_list;
      const cost = Number(costs.match(/ITEM,601,(\d+)/)[1]);
      assert.strictEqual(bag.find((e) => e.attr_idx === 601).amount, 9 - cost, `${what}: items taken`);
      assert.strictEqual(h.player().gold, gold - Number(costs.match(/GOLD,(\d+)/)[1]), `${what}: gold taken`);
    });
  }
});

test('refused enhancements leave the player as it was', () => {
  const CASES = [
    ['a worn material', (h, t, m) => h.store.run('UPDATE players SET equip_serial_14 = ? WHERE pid = ?', m.serial_code, h.pid), R.ERR_CANNOT_CHANGE],
    ['a target at level 5', (h, t) => h.store.run('UPDATE bag SET level = 5 WHERE serial_code = ?', t.serial_code), R.ERR_INVALID_PARAMETER],
    ['no gold for the price it checks', (h) => h.store.run('UPDATE players SET gold = 0 WHERE pid = ?', h.pid), R.ERR_NO_GOLD],
  ];
  for (const [what, spoil, code] of CASES) {
    withHarness((h) => {
      const [target, material] = h.give({ type: T.EQUIPMENT, idx: 101006 }, { type: T.EQUIPMENT, idx: 101006 }, { type: T.ITEM, idx: 601, amount: 9 }, { type: T.GOLD, amount: 99999 });
      spoil(h, target, material);
      const t = h.list('bag').find((e) => e.serial_code === target.serial_code);
      const before = h.full();
      assert.strictEqual(h.send('ENHANCE_EQUIPMENT', { TargetEquipment: valuesOf(t), SourceEquipment: valuesOf(material), Equipped: 0 }).resultCode, code, what);
      assert.deepStrictEqual(h.full(), before, what);
    });
  }
});

test('boxes: a resource box gives its hours of idle income, a selective box the chosen reward; one box each', () => {
  withHarness((h) => {
    h.give({ type: T.ITEM, idx: 201, amount: 2 }, { type: T.ITEM, idx: 501, amount: 1 });
    assert.strictEqual(h.send('USE_RESOURCE_BOX', { ItemIdx: 201 }).resultCode, R.ERR_NOT_EXIST, 'no cleared stage: no income');
    ok(h.send('CLEAR_STAGE', { StageIdx: 1, Difficulty: 0, TimeStamp: 10 }));
    const gold = h.player().red_gold;
    ok(h.send('USE_RESOURCE_BOX', { ItemIdx: 201 }));
    assert.strictEqual(h.player().red_gold - gold, 12 * 2 * 60, 'two hours of stage 1\'s 12 gold a minute');
    assert.strictEqual(h.list('bag').find((e) => e.attr_idx === 201).amount, 1);
    assert.strictEqual(h.send('USE_SELECTIVE_BOX', { ItemIdx: 501, SelectedIndex: 3 }).resultCode, R.ERR_INVALID_PARAMETER);
    ok(h.send('USE_SELECTIVE_BOX', { ItemIdx: 501, SelectedIndex: 2 }));
    assert.strictEqual(h.player().diamond, 300);
    assert.ok(!h.list('bag').some((e) => e.attr_idx === 501));
    assert.strictEqual(h.send('USE_SELECTIVE_BOX', { ItemIdx: 501, SelectedIndex: 0 }).resultCode, R.ERR_NO_ITEM);
    assert.strictEqual(h.send('USE_RESOURCE_BOX', { ItemIdx: 501 }).resultCode, R.ERR_INVALID_PARAMETER, 'not a resource box');
  });
});

test('monster cards: registering takes the whole stack; levels take copies from it and the gold', () => {
  withHarness((h) => {
    h.give({ type: T.ITEM, idx: 401, amount: 3 });
    ok(h.send('ACQUIRE_MONSTER_CARD', { ItemIdx: 401 }));
    assert.deepStrictEqual([h.list('monster_card').map((c) => [c.attr_idx, c.level]), h.list('bag').some((e) => e.attr_idx === 401)], [[[401, 1]], false]);
    h.give({ type: T.ITEM, idx: 401, amount: 6 }, { type: T.GOLD, amount: 10000 });
    assert.strictEqual(h.send('ACQUIRE_MONSTER_CARD', { ItemIdx: 401 }).resultCode, R.ERR_ALREADY_EXIST);
    ok(h.send('ENHANCE_MONSTER_CARD', { ItemIdx: 401, count: 2 }));
    assert.deepStrictEqual([h.list('monster_card')[0].level, h.list('bag').find((e) => e.attr_idx === 401).amount, h.player().gold], [3, 1, 0], 'levels 2 and 3: 4000 and 6000 gold');
    assert.strictEqual(h.send('ENHANCE_MONSTER_CARD', { ItemIdx: 401, count: 1 }).resultCode, R.ERR_NO_ITEM, 'four copies needed');
  });
});

test('masteries rise to the player\'s cap; their reward steps are claimed in order, once', () => {
  withHarness((h) => {
    h.give({ type: T.GOLD, amount: 100000 });
    const weapon = h.list('mastery')[0].attr_idx;
    ok(h.send('ENHANCE_MASTERY', { EquipmentIdx: weapon, count: 3 }));
    assert.strictEqual(h.list('mastery')[0].level, 4);
    assert.strictEqual(h.send('ENHANCE_MASTERY', { EquipmentIdx: weapon, count: 17 }).resultCode, R.ERR_INVALID_PARAMETER, 'level 21 is past the cap of 20');
    assert.strictEqual(h.player().gold, 100000 - (200 + 300 + 400), 'levels 2 to 4 of grade 1; the refused send takes nothing');

    assert.strictEqual(h.send('REWARD_EQUIPMENT_MASTERY', { MasteryIdx: weapon, RewardStep: 1 }).resultCode, R.ERR_INVALID_PARAMETER, 'below level 25');
    h.store.run('UPDATE mastery SET level = 50 WHERE pid = ? AND attr_idx = ?', h.pid, weapon);
    assert.strictEqual(h.send('REWARD_EQUIPMENT_MASTERY', { MasteryIdx: weapon, RewardStep: 2 }).resultCode, R.ERR_INVALID_PARAMETER, 'step 1 first');
    ok(h.send('REWARD_EQUIPMENT_MASTERY', { MasteryIdx: weapon, RewardStep: 1 }));
    ok(h.send('REWARD_EQUIPMENT_MASTERY', { MasteryIdx: weapon, RewardStep: 2 }));
    assert.strictEqual(h.send('REWARD_EQUIPMENT_MASTERY', { MasteryIdx: weapon, RewardStep: 2 }).resultCode, R.ERR_ALREADY_EXIST);
    assert.deepStrictEqual([h.player().gold, h.player().diamond, h.list('mastery')[0].mastery_reward_step], [99600, 5, 2]);

    // The fighter's first skill, learned and at level 25: its step-1 reward is 1000 gold.
    h.store.insert('skill', { pid: h.pid, attr_idx: 10101, level: 25 });
    ok(h.send('REWARD_SKILL_MASTERY', { SkillIdx: 10101, RewardStep: 1 }));
    assert.deepStrictEqual([h.player().gold, h.list('skill').find((s) => s.attr_idx === 10101).mastery_reward_step], [100600, 1]);
    assert.strictEqual(h.send('REWARD_SKILL_MASTERY', { SkillIdx: 10201, RewardStep: 1 }).resultCode, R.ERR_NOT_EXIST, 'a skill not learned');
  });
});

test('a kind the server decides on request changes nothing as a record', () => {
  withHarness((h) => {
    const pieces = h.give(...Array(5).fill({ type: T.EQUIPMENT, idx: 101001 }));
    const before = h.full();
    const values = Object.fromEntries(pieces.map((e, i) => [`SourceEquipment${i + 1}`, valuesOf(e)]));
    ok(h.send('MIX_EQUIPMENT', values));
    assert.deepStrictEqual({ ...h.full(), player: { ...h.full().player, save_count: 0 } }, { ...before, player: { ...before.player, save_count: 0 } });
    assert.strictEqual(h.list('bag').filter((e) => e.type === BAG_TYPE.EQUIPMENT).length, 6);
  });
});
