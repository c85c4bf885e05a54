// Idle rewards against a stored player: the units after the last claim split over the stages' stretches, the
// destiny draws, the claim applied as the client applies it, the quick battle and advert packs and the daily free
// reward with their daily limits.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { EconomyHarness, ok, assertStored } = require('./support/economy');
const idle = require('../lib/economy/idle');
const { RESULT_CODE: R, REWARD_TYPE: T, BAG_TYPE } = require('../lib/protocol');

const MIN = 60000;
const REG = Date.UTC(2025, 2, 1, 0, 0);

function withHarness(options, fn) {
  const h = new EconomyHarness({ now: new Date(REG), ...options });
  try {
    return fn(h);
  } finally {
    h.close();
  }
}

// Stage clears at minutes after registration; the last claim at a minute.
function setUp(h, clears, lastClaimMinute) {
  h.store.transaction(() => {
    h.store.run('UPDATE players SET reg_date = ?, last_idle_reward_date = ? WHERE pid = ?', new Date(REG).toISOString(), lastClaimMinute === null ? null : new Date(REG + lastClaimMinute * MIN).toISOString(), h.pid);
    clears.forEach(([stage, minute]) => h.store.insert('stage_clear', { pid: h.pid, attr_idx: stage, time_stamp: minute * 60 }));
  });
}

test('units split over the stretches of the cleared stages, oldest first, at most the cap', () => {
  // stages [id, unit], last claim, now, cap → credits
  const CASES = [
    ['one stage cleared before the claim, 50 minutes ago', [[1, 0]], 100, 150, 180, [[1, 50]]],
    ['the same four hours later: capped', [[1, 0]], 100, 340, 180, [[1, 180]]],
    ['stretches after the claim; the time before the first clear counts for none', [[1, 100], [2, 130]], 0, 400, 180, [[1, 30], [2, 150]]],
    ['a stage cleared and passed before the claim is skipped', [[1, 10], [2, 20]], 30, 100, 180, [[2, 70]]],
    ['a claim this very minute', [[1, 0]], 100, 100, 180, [[1, 0]]],
    ['clear times out of order credit nothing negative', [[1, 50], [2, 40]], 0, 60, 180, [[1, 0], [2, 20]]],
  ];
  for (const [what, stages, last, now, cap, credits] of CASES) {
    assert.deepStrictEqual(idle.splitUnits(stages.map(([stage, unit]) => ({ stage, unit })), last, now, cap).map((c) => [c.stage, c.count]), credits, what);
  }
});

test('the weighted pick skips zero weights and answers 0 past the total', () => {
  for (const [value, index] of [[0, 1], [2999, 1], [3000, 3], [9999, 3], [10000, 0]]) {
    assert.strictEqual(idle.indexFromRatios(value, [0, 3000, 0, 7000]), index, `value ${value}`);
  }
});

test('the claim gives the common income of the minutes, the rare draws of whole hours, and restarts the clock', () => {
  withHarness({ now: new Date(REG + 170 * MIN) }, (h) => {
    setUp(h, [[1, 1], [2, 90]], 60);
    const look = ok(h.call(idle.getIdleRewardInfo));
    // Stage 1 from the claim (minute 60) to stage 2's clear (90): 30 minutes; stage 2 from 90 to 170: 80.
    assert.deepStrictEqual(look.commonRewardInfoList, [
      { type: T.RED_GOLD, idx: 0, amount: 12 * 30 + 14 * 80 },
      { type: T.EXP, idx: 0, amount: 6 * 30 + 7 * 80 },
      { type: T.SKILL_POINT, idx: 0, amount: 110 },
    ]);
    // Hours: the claim in hour 1, now in hour 2, stage 2 cleared in hour 1: one draw for stage 2.
    assert.strictEqual(look.rareRewardInfoList.length, 1);
    assert.deepStrictEqual(look.selectRewardInfoList, [], 'no row for the category the player has not chosen');
    const before = h.player();
    const claim = ok(h.call(idle.receiveIdleReward, 0));
    assert.deepStrictEqual(claim.commonRewardInfoList, look.commonRewardInfoList);
    const p = h.player();
    const rareGold = claim.rareRewardInfoList.filter((r) => r.type === T.GOLD).reduce((s, r) => s + r.amount, 0);
    assert.deepStrictEqual([p.red_gold - before.red_gold, p.gold - before.gold, p.skill_point - before.skill_point], [1480, rareGold, 110]);
    assert.strictEqual(p.last_idle_reward_date, h.now.toISOString());
    const bagRewards = claim.rareRewardInfoList.filter((r) => r.type === T.ITEM || r.type === T.EQUIPMENT);
    assert.deepStrictEqual(claim.insertedObjectList.map((e) => e.attr_idx), bagRewards.map((r) => r.idx), 'serial codes of the new entries');
    assertStored(h.full(), claim, { inserted: 'insertedObjectList', updated: 'updatedObjectList', properties: 'updatedPlayerPropertyList' });
    // Nothing builds up in the same minute: no reward of amount 0 (the client would count it as 1).
    const again = ok(h.call(idle.receiveIdleReward, 0));
    assert.deepStrictEqual([again.commonRewardInfoList, again.rareRewardInfoList], [[], []]);
    assert.strictEqual(h.player().gold, p.gold);
  });
});

test('rare draws read the destiny table from the draws made before the last claim', () => {
  // pid 2000001 → remainder 1; the claim in hour 7, now hour 10: draws at keys 7+0+1+1+1 … → 10, 11, 12.
  withHarness({ now: new Date(REG + 600 * MIN) }, (h) => {
    setUp(h, [[1, 0]], 7 * 60);
    const keys = [10, 11, 12].map((k) => Number(h.tables.find('RatioDestiny', 'idx', k).value));
    const rows = h.tables.find('IdleRareReward', 'stage_idx,job', 1, 'FIGHTER');
    const ratios = h.tables.find('IdleRareRewardRatio', 'stage_idx', 1);
    const weights = [1, 2, 3, 4].map((k) => Number(ratios[`reward_${k}_ratio`]));
    const { rewards } = require('../lib/tables');
    const expected = keys.map((v) => {
      const list = rewards(rows[`reward_${idle.indexFromRatios(v, weights) + 1}_list`]);
      return list[v % list.length];
    });
    assert.strictEqual(h.pid % 10000, 1);
    assert.deepStrictEqual(ok(h.call(idle.getIdleRewardInfo)).rareRewardInfoList, expected);
  });
});

test('quick battles: the next of the day at its price, within the level\'s limit, the price reported', () => {
  withHarness({ now: new Date(REG + 10 * MIN) }, (h) => {
    setUp(h, [[1, 0]], 0);
    assert.deepStrictEqual(h.call(idle.receiveIdleRewardPack, 2), { resultCode: R.ERR_INVALID_PARAMETER }, 'not the next of the day');
    const first = ok(h.call(idle.receiveIdleRewardPack, 1));
    assert.deepStrictEqual(first.rewardInfoList.map((r) => [r.type, r.amount]), [[T.RED_GOLD, 12 * 180], [T.EXP, 6 * 180], [T.SKILL_POINT, 180]]);
    assert.strictEqual(h.player().today_idle_reward_pack_receive_count, 1);
    assert.deepStrictEqual(h.call(idle.receiveIdleRewardPack, 2), { resultCode: R.ERR_NOT_ENOUGH }, 'one a day at level 1');
    h.store.run('UPDATE players SET level = 10 WHERE pid = ?', h.pid);
    assert.deepStrictEqual(h.call(idle.receiveIdleRewardPack, 2), { resultCode: R.ERR_NO_DIAMOND }, 'the second costs 50 diamonds');
    h.give({ type: T.DIAMOND, amount: 60 });
    const second = ok(h.call(idle.receiveIdleRewardPack, 2));
    assert.deepStrictEqual(second.updatedPlayerPropertyList.find((p) => p.first === 6), { first: 6, second: '10' });
    assert.strictEqual(h.player().diamond, 10);
    const nextDay = { env: { now: new Date(Date.UTC(2025, 2, 2, 0, 0, 1)) } };
    ok(h.call(idle.receiveIdleRewardPack, 1, nextDay));
    assert.strictEqual(h.player().today_idle_reward_pack_receive_count, 1, 'the count starts again each UTC day');
  });
});

test('the advert pack and the daily free reward come once per UTC day', () => {
  const day = new Date(REG + 20 * 60 * MIN);
  withHarness({ now: day }, (h) => {
    setUp(h, [[1, 0]], 0);
    const pack = ok(h.call(idle.receiveIdleRewardDailyPack));
    assert.deepStrictEqual(pack.rewardInfoList, [
      { type: T.RED_GOLD, idx: 0, amount: 12 * 180 },
      { type: T.EXP, idx: 0, amount: 6 * 180 },
      { type: T.SKILL_POINT, idx: 0, amount: 180 },
    ]);
    assert.deepStrictEqual(h.call(idle.receiveIdleRewardDailyPack), { resultCode: R.ERR_ALREADY_EXIST });
    const free = ok(h.call(idle.receiveDailyFreeReward));
    assert.deepStrictEqual(free.rewardInfoList, [{ type: T.DIAMOND, idx: 0, amount: 50 }]);
    assert.deepStrictEqual(h.call(idle.receiveDailyFreeReward), { resultCode: R.ERR_ALREADY_EXIST });
    const nextDay = { env: { now: new Date(Date.UTC(2025, 2, 2, 0, 0, 1)) } };
    ok(h.call(idle.receiveIdleRewardDailyPack, nextDay));
    ok(h.call(idle.receiveDailyFreeReward, nextDay));
    assert.deepStrictEqual([h.player().red_gold, h.player().diamond], [2 * 12 * 180, 100]);
  });
});

test('a new UTC day zeroes every day counter of the player record, once', () => {
  const { startDay, TODAY_FIELDS } = require('../lib/dayStart');
  assert.ok(TODAY_FIELDS.includes('today_idle_reward_pack_receive_count') && TODAY_FIELDS.includes('today_arena_battle_count'));
  const player = Object.fromEntries(TODAY_FIELDS.map((f) => [f, 3]));
  player.daily_update_date = '2025-03-01T23:59:59.000Z';
  assert.strictEqual(startDay(player, new Date('2025-03-01T23:59:59.900Z')), false);
  assert.ok(TODAY_FIELDS.every((f) => player[f] === 3), 'the same UTC day keeps them');
  assert.strictEqual(startDay(player, new Date('2025-03-02T00:00:00.000Z')), true);
  assert.ok(TODAY_FIELDS.every((f) => player[f] === 0));
  assert.strictEqual(startDay(player, new Date('2025-03-02T12:00:00.000Z')), false);
});
