// Action records against a stored player: the save count, what each applied kind changes, and refusals that
// leave the player as it was.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { PlayerHarness, tablesWith } = require('./support/playerHarness');
const { RESULT_CODE: R, BAG_TYPE, EQUIP_SLOT } = require('../lib/protocol');

const FIGHTER = 1;
const MAGE = 3;

function withPlayer(options, fn) {
  const h = new PlayerHarness(options);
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

// Stages 1 to n cleared in order.
function clearStages(h, n) {
  for (let s = 1; s <= n; s++) ok(h.send('CLEAR_STAGE', { StageIdx: s, Difficulty: 0, TimeStamp: 100 + s }));
}

function equipmentValues(entry) {
  return {
    Idx: entry.attr_idx,
    Level: entry.level,
    OptionIdx_0: entry.option_idx_0,
    OptionIdx_1: entry.option_idx_1,
    OptionIdx_2: entry.option_idx_2,
    OptionIdx_3: entry.option_idx_3,
    Tradeable: entry.tradeable,
    Locked: entry.locked,
  };
}

test('a stage clear stores the clear and its rewards; the job reward comes back with its serial code', () => {
  withPlayer({ job: FIGHTER }, (h) => {
    const first = ok(h.send('CLEAR_STAGE', { StageIdx: 1, Difficulty: 0, TimeStamp: 42 }));
    assert.deepStrictEqual(first.insertedObjects, []);
    let p = h.player();
    assert.strictEqual(p.gold, 600);
    assert.strictEqual(p.exp, 250);
    assert.strictEqual(p.level, 1, 'levels come with their own records');
    assert.deepStrictEqual(h.list('stage_clear').map((c) => [c.attr_idx, c.time_stamp]), [[1, 42]]);

    for (let s = 2; s <= 9; s++) ok(h.send('CLEAR_STAGE', { StageIdx: s, Difficulty: 0, TimeStamp: 100 + s }));
    const tenth = ok(h.send('CLEAR_STAGE', { StageIdx: 10, Difficulty: 0, TimeStamp: 200 }));
    assert.strictEqual(tenth.insertedObjects.length, 1);
    const [entry] = tenth.insertedObjects;
    assert.strictEqual(entry._type, 13);
    assert.strictEqual(entry.attr_idx, 102001);
    assert.strictEqual(entry.type, BAG_TYPE.EQUIPMENT);
    assert.strictEqual(entry.tradeable, 0, 'stage rewards are untradeable');
    assert.ok(h.list('bag').some((e) => e.serial_code === entry.serial_code));
    assert.ok(h.list('mastery').some((m) => m.attr_idx === 102001 && m.level === 1), 'new equipment opens its mastery');
    p = h.player();
    assert.strictEqual(Number(p.save_count), 10);
  });
});

test('the save count must be the next one; the same record again is acknowledged as it was', () => {
  withPlayer({}, (h) => {
    const skipped = h.send('CLEAR_STAGE', { StageIdx: 1, Difficulty: 0, TimeStamp: 1 }, { saveCount: 2 });
    assert.deepStrictEqual(
      { code: skipped.resultCode, this: skipped.thisSaveCount, server: skipped.serverSaveCount },
      { code: R.ERR_SAVE_COUNT_ERROR, this: 2, server: 0 },
    );
    assert.strictEqual(h.player().gold, 0);

    clearStages(h, 9);
    const tenth = h.body('CLEAR_STAGE', { StageIdx: 10, Difficulty: 0, TimeStamp: 7 });
    const once = ok(h.upload(tenth));
    const again = ok(h.upload(tenth));
    assert.deepStrictEqual(again, once, 'a resend after a lost verdict gets the same verdict');
    assert.strictEqual(h.list('bag').filter((e) => e.attr_idx === 102001).length, 1, 'and changes nothing');

    const other = h.send('CLEAR_STAGE', { StageIdx: 1, Difficulty: 0, TimeStamp: 8 }, { saveCount: 10 });
    assert.strictEqual(other.resultCode, R.ERR_SAVE_COUNT_ERROR, 'another record under a used count');
    assert.strictEqual(other.serverSaveCount, 10);
    assert.strictEqual(h.store.records(h.pid).length, 10, 'every accepted record is stored once');
    assert.deepStrictEqual(
      h.store.refusedRecords(h.pid).map((r) => [r.save_count, r.result_code]),
      [
        [2, R.ERR_SAVE_COUNT_ERROR],
        [10, R.ERR_SAVE_COUNT_ERROR],
      ],
    );
  });
});

// Each case: what is done first, the refused record, its code. Nothing of the refused record may stay.
const REFUSALS = [
  ['a stage before the one it follows', () => {}, ['CLEAR_STAGE', { StageIdx: 3, Difficulty: 0, TimeStamp: 1 }], R.ERR_INVALID_PARAMETER],
  ['a stage the tables lack', () => {}, ['CLEAR_STAGE', { StageIdx: 9999, Difficulty: 0, TimeStamp: 1 }], R.ERR_NOT_EXIST],
  ['a tower floor other than the next', () => {}, ['CLEAR_INFINITE_TOWER', { step: 2, TimeStamp: 1 }], R.ERR_INVALID_PARAMETER],
  ['a skill learned without its skill point', () => {}, ['ACQUIRE_SKILL', { SkillIdx: 10101 }], R.ERR_NO_SKILL_POINT],
  ['a skill learned below its level', () => {}, ['ACQUIRE_SKILL', { SkillIdx: 10102 }], R.ERR_INVALID_PARAMETER],
  [
    'a skill learned twice',
    (h) => {
      h.store.run('UPDATE players SET skill_point = 5 WHERE pid = ?', h.pid);
      ok(h.send('ACQUIRE_SKILL', { SkillIdx: 10101 }));
    },
    ['ACQUIRE_SKILL', { SkillIdx: 10101 }],
    R.ERR_ALREADY_EXIST,
  ],
  [
    'a skill enhanced past its skill points (no level is kept)',
    (h) => h.store.run('UPDATE players SET skill_point = 3, gold = 99999 WHERE pid = ?', h.pid),
    ['ENHANCE_SKILL', { SkillIdx: 1000, count: 3 }],
    R.ERR_NO_SKILL_POINT,
  ],
  [
    'a skill enhanced without the gold it checks',
    (h) => h.store.run('UPDATE players SET skill_point = 10 WHERE pid = ?', h.pid),
    ['ENHANCE_SKILL', { SkillIdx: 1000, count: 1 }],
    R.ERR_NO_GOLD,
  ],
  ['a skill not learned put into a slot', () => {}, ['SET_SKILL', { SkillIdx: 10101, SlotIdx: 0 }], R.ERR_NOT_EXIST],
  ['a skill slot beyond the four', () => {}, ['SET_SKILL', { SkillIdx: 1000, SlotIdx: 4 }], R.ERR_INVALID_PARAMETER],
  ['stat points not held', () => {}, ['ENHANCE_STAT', { StrAdd: 1 }], R.ERR_NO_STAT_POINT],
  ['equipment not owned', () => {}, ['EQUIP_EQUIPMENT', { TargetEquipment: { Idx: 101001, Level: 3 }, SlotIdx: 0 }], R.ERR_NOT_EXIST],
  ['equipment into a slot of another kind', () => {}, ['EQUIP_EQUIPMENT', { TargetEquipment: { Idx: 101001 }, SlotIdx: EQUIP_SLOT.HEAD }], R.ERR_INVALID_PARAMETER],
  ['a slot number beyond the slots', () => {}, ['UNEQUIP_EQUIPMENT', { SlotIdx: 21 }], R.ERR_INVALID_PARAMETER],
  ['a main quest that is not the current one', () => {}, ['REWARD_MAIN_QUEST', { QuestIdx: 1, Sequence: 2 }], R.ERR_INVALID_PARAMETER],
  [
    'a daily reward claimed twice',
    (h) => ok(h.send('REWARD_DAILY_QUEST', { DayCount: 0, RewardIndex: 1 })),
    ['REWARD_DAILY_QUEST', { DayCount: 0, RewardIndex: 1 }],
    R.ERR_ALREADY_EXIST,
  ],
  ['a level beyond the level table', (h) => h.store.run('UPDATE players SET level = 60 WHERE pid = ?', h.pid), ['REWARD_LEVELUP', {}], R.ERR_NOT_EXIST],
];

test('refused records change nothing, save count included', async (t) => {
  for (const [name, before, [kind, values], code] of REFUSALS) {
    await t.test(name, () =>
      withPlayer({}, (h) => {
        before(h);
        const player = h.player();
        const lists = ['bag', 'skill', 'stage_clear', 'quest', 'daily_quest'].map((l) => h.list(l));
        const verdict = h.send(kind, values);
        assert.strictEqual(verdict.resultCode, code);
        assert.strictEqual(verdict.serverSaveCount, Number(player.save_count));
        assert.deepStrictEqual(h.player(), player);
        assert.deepStrictEqual(['bag', 'skill', 'stage_clear', 'quest', 'daily_quest'].map((l) => h.list(l)), lists);
      }),
    );
  }
});

test('the record header is checked: versions, player, length and kind', async (t) => {
  const cases = [
    ['logic version', (h) => h.body('REWARD_LEVELUP', {}, { logicVersion: 99 }), R.ERR_WRONG_LOGIC_VERSION],
    ['data version', (h) => h.body('REWARD_LEVELUP', {}, { dataVersion: 101 }), R.ERR_WRONG_ATTR_VERSION],
    ['another player', (h) => h.body('REWARD_LEVELUP', {}, { pid: h.pid + 1 }), R.ERR_NO_PERMISSION],
    ['a short body', (h) => h.body('CLEAR_STAGE', {}).subarray(0, 36), R.ERR_INVALID_PARAMETER],
    ['a body with bytes left over', (h) => Buffer.concat([h.body('RESET_STAT'), Buffer.alloc(4)]), R.ERR_INVALID_PARAMETER],
    ['an unknown kind', (h) => { const b = h.body('RESET_STAT'); b.writeUInt32LE(40, 24); return b; }, R.ERR_INVALID_PARAMETER],
    ['no header at all', () => Buffer.from([1, 2, 3]), R.ERR_INVALID_PARAMETER],
  ];
  for (const [name, bytes, code] of cases) {
    await t.test(name, () =>
      withPlayer({}, (h) => {
        assert.strictEqual(h.upload(bytes(h)).resultCode, code);
        assert.strictEqual(Number(h.player().save_count), 0);
        assert.strictEqual(h.store.refusedRecords(h.pid).length, 1, 'kept for a look afterwards');
      }),
    );
  }
  withPlayer({}, (h) => {
    const stranger = h.store.createAccount('other').uid;
    assert.strictEqual(h.upload(h.body('RESET_STAT'), { pid: 0, uid: stranger }).resultCode, R.ERR_DATA_NOT_LOADED, 'no player of that account');
    assert.strictEqual(h.upload(h.body('RESET_STAT'), { pid: 0 }).resultCode, R.OK, 'before loading, any player of the account');
  });
});

test('kinds without a rule are stored and acknowledged', () => {
  withPlayer({}, (h) => {
    const before = h.player();
    ok(h.send('BUY_SHOP_PRODUCT', { ShopIdx: 1 }));
    const [stored] = h.store.records(h.pid);
    assert.deepStrictEqual([stored.kind, stored.applied], [4, 0]);
    assert.deepStrictEqual({ ...h.player(), save_count: 0 }, { ...before, save_count: 0 });
  });
});

test('level-ups give the stat points of the level left; stat points are spent and reset', () => {
  withPlayer({}, (h) => {
    ok(h.send('REWARD_LEVELUP'));
    ok(h.send('REWARD_LEVELUP'));
    let p = h.player();
    assert.deepStrictEqual([p.level, p.stat_point], [3, 10]);
    ok(h.send('ENHANCE_STAT', { StrAdd: 2, ConAdd: 1, DexAdd: 0, AgiAdd: 0, IntAdd: 3, WisAdd: 1 }));
    p = h.player();
    assert.deepStrictEqual([p.stat_str, p.stat_con, p.stat_int, p.stat_wis, p.stat_point], [2, 1, 3, 1, 3]);
    h.store.run('UPDATE players SET stat_point = 0 WHERE pid = ?', h.pid);
    ok(h.send('RESET_STAT'));
    p = h.player();
    assert.deepStrictEqual([p.stat_str, p.stat_con, p.stat_int, p.stat_wis, p.stat_point], [0, 0, 0, 0, 10]);
  });
});

test('skills are learned, enhanced and put into slots for their costs, gold included, as the client takes them', () => {
  withPlayer({}, (h) => {
    h.store.run('UPDATE players SET skill_point = 10, gold = 5000 WHERE pid = ?', h.pid);
    ok(h.send('ACQUIRE_SKILL', { SkillIdx: 10101 }));
    ok(h.send('ENHANCE_SKILL', { SkillIdx: 10101, count: 2 }));
    const skill = h.list('skill').find((s) => s.attr_idx === 10101);
    assert.strictEqual(skill.level, 3);
    const p = h.player();
    assert.strictEqual(p.skill_point, 10 - 1 - 2 - 3, 'learning 1, level 2 costs 2, level 3 costs 3');
    assert.strictEqual(p.gold, 5000 - 1000 - 1500, 'levels 2 and 3 cost 1,000 and 1,500 gold');
    ok(h.send('SET_SKILL', { SkillIdx: 10101, SlotIdx: 2 }));
    assert.strictEqual(h.player().active_skill_idx_2, 10101);
    ok(h.send('DELETE_SKILL', { SlotIdx: 2 }));
    assert.strictEqual(h.player().active_skill_idx_2, 0);
  });
});

test('a new player starts from the tables: level 1, potions, the job weapon worn with its mastery', () => {
  for (const [job, weapon] of [[1, 101001], [2, 101002], [3, 101003]]) {
    withPlayer({ job }, (h) => {
      const p = h.player();
      assert.strictEqual(p.level, 1);
      assert.deepStrictEqual(h.list('skill').map((s) => s.attr_idx), [1000, 1100]);
      const [entry] = h.list('bag');
      assert.deepStrictEqual([entry.attr_idx, entry.type, p.equip_serial_0], [weapon, BAG_TYPE.EQUIPMENT, entry.serial_code]);
      assert.deepStrictEqual(h.list('mastery').map((m) => m.attr_idx), [weapon]);
    });
  }
});

test('equipment goes into and out of slots by its values; a two-handed weapon leaves no sub-hand', () => {
  const tables = tablesWith({
    Equipment: [
      { idx: '190001', equip_type: 'SHIELD', grade: '1', require_job: '', require_level: '1' },
      { idx: '190002', equip_type: 'SWORD', grade: '1', require_job: '[MAGE]', require_level: '1' },
    ],
  });
  withPlayer({ job: MAGE, tables }, (h) => {
    const staff = h.list('bag')[0];
    ok(h.send('UNEQUIP_EQUIPMENT', { SlotIdx: 0 }));
    assert.strictEqual(h.player().equip_serial_0, 0);
    h.store.transaction(() => {
      for (const idx of [190001, 190002, 101006, 101006]) h.store.insert('bag', { pid: h.pid, type: BAG_TYPE.EQUIPMENT, attr_idx: idx, amount: 1 });
    });
    const [shield, sword, ring1, ring2] = h.list('bag').slice(1);
    ok(h.send('EQUIP_EQUIPMENT', { TargetEquipment: equipmentValues(sword), SlotIdx: 0 }));
    ok(h.send('EQUIP_EQUIPMENT', { TargetEquipment: equipmentValues(shield), SlotIdx: 1 }));
    assert.deepStrictEqual([h.player().equip_serial_0, h.player().equip_serial_1], [sword.serial_code, shield.serial_code]);
    ok(h.send('EQUIP_EQUIPMENT', { TargetEquipment: equipmentValues(staff), SlotIdx: 0 }));
    assert.deepStrictEqual([h.player().equip_serial_0, h.player().equip_serial_1], [staff.serial_code, 0]);

    ok(h.send('EQUIP_EQUIPMENT', { TargetEquipment: equipmentValues(ring1), SlotIdx: EQUIP_SLOT.RING_1 }));
    ok(h.send('EQUIP_EQUIPMENT', { TargetEquipment: equipmentValues(ring2), SlotIdx: EQUIP_SLOT.RING_2 }));
    const p = h.player();
    assert.deepStrictEqual([p.equip_serial_14, p.equip_serial_15], [ring1.serial_code, ring2.serial_code], 'two equal rings, one each');

    ok(h.send('LOCK_BAG', { TargetBag: { Type: BAG_TYPE.EQUIPMENT, ...equipmentValues(ring2), Amount: 1 }, Lock: 1, Equipped: 1 }));
    assert.deepStrictEqual(h.list('bag').filter((e) => e.attr_idx === 101006).map((e) => e.locked), [1, 0]);
    ok(h.send('HIDE_COSTUME', { hideLookCape: 1, hideFaceDown: 1 }));
    assert.deepStrictEqual([h.player().hide_look_cape, h.player().hide_face_down, h.player().hide_look_head], [1, 1, 0]);
  });
});

test('a tutorial sets its clear bit and gives its rewards; bits beyond 53 survive the trip', () => {
  const tables = tablesWith({ Tutorial: [{ idx: '113', reward_list: '[GOLD,1]' }] });
  withPlayer({ tables }, (h) => {
    ok(h.send('REWARD_TUTORIAL', { TutorialIdx: 1 }));
    ok(h.send('REWARD_TUTORIAL', { TutorialIdx: 113 }));
    const p = h.player();
    assert.strictEqual(p.tutorial_step_0, 2);
    assert.strictEqual(p.diamond, 50);
    assert.strictEqual(BigInt.asUintN(64, BigInt(p.tutorial_step_1)), 1n << 63n);
    const { snapshot } = require('../lib/players');
    assert.strictEqual(snapshot(h.store, h.pid).player.tutorial_step_1, (-(2n ** 63n)).toString(), 'too wide for a JSON number: sent as text');
  });
});

test('quests: progress is stored, claims move the group on and give rewards once', () => {
  withPlayer({}, (h) => {
    ok(h.send('UPDATE_MAIN_QUEST', { QuestIdx: 1, Sequence: 1, ProgressCount: 1 }));
    ok(h.send('REWARD_MAIN_QUEST', { QuestIdx: 1, Sequence: 1 }));
    assert.deepStrictEqual(h.list('quest').map((q) => [q.attr_group_idx, q.sequence, q.progress]), [[1, 1, 1], [1, 2, 0]]);
    assert.strictEqual(h.player().diamond, 10);
    assert.strictEqual(h.send('REWARD_MAIN_QUEST', { QuestIdx: 1, Sequence: 1 }).resultCode, R.ERR_INVALID_PARAMETER);

    ok(h.send('UPDATE_DAILY_QUEST', { DayCount: 0, QuestSlotIndex: 1, ProgressCount: 5 }));
    ok(h.send('UPDATE_DAILY_QUEST', { DayCount: 0, QuestSlotIndex: 2, ProgressCount: 1 }));
    ok(h.send('COMPLETE_DAILY_QUEST', { DayCount: 0, QuestSlotIndex: 1 }));
    ok(h.send('REWARD_DAILY_QUEST', { DayCount: 0, RewardIndex: 1 }));
    let daily = h.list('daily_quest')[0];
    assert.deepStrictEqual([daily.progress_1, daily.complete_1, daily.progress_2, daily.complete_2, daily.reward_count], [5, 1, 1, 0, 1]);
    assert.strictEqual(h.player().diamond, 20);
    ok(h.send('UPDATE_DAILY_QUEST', { DayCount: 1, QuestSlotIndex: 3, ProgressCount: 1 }));
    daily = h.list('daily_quest')[0];
    const dayTwo = [daily.day_count, daily.progress_1, daily.reward_count, daily.progress_3, daily.complete_3];
    assert.deepStrictEqual(dayTwo, [1, 0, 0, 1, 1], 'a new day starts over');

    ok(h.send('UPDATE_WEEKLY_QUEST', { WeekCount: 0, QuestSlotIndex: 1, ProgressCount: 2 }));
    assert.strictEqual(h.list('weekly_quest')[0].progress_1, 2);
  });
});

test('tower floors are cleared one after another with their rewards', () => {
  withPlayer({}, (h) => {
    ok(h.send('CLEAR_INFINITE_TOWER', { step: 1, TimeStamp: 5 }));
    const { insertedObjects } = ok(h.send('CLEAR_INFINITE_TOWER', { step: 2, TimeStamp: 6 }));
    const p = h.player();
    assert.deepStrictEqual([p.infinite_tower_step, p.gold], [2, 3000]);
    assert.deepStrictEqual(insertedObjects, [], 'tokens are not among the rewards a clear gives');
  });
});

test('battle passes: claimed quest points reach the running common pass, whose steps are paid once and in order', () => {
  withPlayer({}, (h) => {
    for (let slot = 1; slot <= 5; slot++) {
      ok(h.send('UPDATE_DAILY_QUEST', { DayCount: 0, QuestSlotIndex: slot, ProgressCount: 5 }));
      ok(h.send('COMPLETE_DAILY_QUEST', { DayCount: 0, QuestSlotIndex: slot }));
    }
    // A second completion of a quest counts its points once.
    ok(h.send('COMPLETE_DAILY_QUEST', { DayCount: 0, QuestSlotIndex: 1 }));
    const pass = () => h.list('battle_pass').find((p) => p.attr_idx === 1);
    assert.strictEqual(pass().point, 100, 'five quests of 20 points; the week-0 pass runs, the week-4 one does not');
    assert.strictEqual(h.list('battle_pass').find((p) => p.attr_idx === 2), undefined);

    const gold = h.player().gold;
    assert.strictEqual(h.send('REWARD_BATTLE_PASS', { BattlePassIdx: 1, Step: 2, IsPayReward: 0 }).resultCode, R.ERR_INVALID_PARAMETER);
    ok(h.send('REWARD_BATTLE_PASS', { BattlePassIdx: 1, Step: 1, IsPayReward: 0 }));
    assert.strictEqual(h.player().gold, gold + 2000);
    assert.strictEqual(h.send('REWARD_BATTLE_PASS', { BattlePassIdx: 1, Step: 1, IsPayReward: 0 }).resultCode, R.ERR_ALREADY_EXIST);
    assert.strictEqual(h.send('REWARD_BATTLE_PASS', { BattlePassIdx: 1, Step: 2, IsPayReward: 0 }).resultCode, R.ERR_INVALID_PARAMETER, '200 points are not reached');
    assert.strictEqual(h.send('REWARD_BATTLE_PASS', { BattlePassIdx: 1, Step: 1, IsPayReward: 1 }).resultCode, R.ERR_INVALID_PARAMETER, 'not bought');

    h.store.run('UPDATE battle_pass SET paid = 1 WHERE pid = ? AND attr_idx = 1', h.pid);
    const diamond = h.player().diamond;
    ok(h.send('REWARD_BATTLE_PASS', { BattlePassIdx: 1, Step: 1, IsPayReward: 1 }));
    assert.strictEqual(h.player().diamond, diamond + 20);
    assert.deepStrictEqual([pass().free_rewarded_step, pass().pay_rewarded_step], [1, 1]);

    // An event pass's steps are reached by tasks only the client counts.
    ok(h.send('REWARD_BATTLE_PASS', { BattlePassIdx: 101, Step: 1, IsPayReward: 0 }));
    assert.strictEqual(h.send('REWARD_BATTLE_PASS', { BattlePassIdx: 77, Step: 1, IsPayReward: 0 }).resultCode, R.ERR_NOT_EXIST);
  });
});
