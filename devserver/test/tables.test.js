// Reading the game tables: the XML rows, the reward and cost cells, and the folder of sample tables.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Tables, parseRows, rewards, costs, names } = require('../lib/tables');
const { sortRewards } = require('../lib/playerRules');
const { REWARD_TYPE: T } = require('../lib/protocol');

test('table rows: one object per row, cell texts decoded, empty and self-closing cells empty', () => {
  const xml = `<?xml version="1.0" encoding="utf-8"?>
<rows>
  <row><idx>1</idx><name>A &amp; B &lt;3&gt; &#xAC00;</name><empty></empty><closed/></row>
  <row />
  <row><idx>2</idx><name>두 번째</name></row>
</rows>`;
  assert.deepStrictEqual(parseRows(xml, 'x.xml'), [{ idx: '1', name: 'A & B <3> 가', empty: '', closed: '' }, {}, { idx: '2', name: '두 번째' }]);
  assert.deepStrictEqual(parseRows('<rows/>', 'x.xml'), []);
  assert.throws(() => parseRows('<table><row/></table>', 'x.xml'), /no <rows> root/);
});

test('reward and cost cells read as the client reads them', () => {
  const cases = [
    ['[GOLD,600][EXP,250]', [{ type: T.GOLD, idx: 0, amount: 600 }, { type: T.EXP, idx: 0, amount: 250 }]],
    ['[EQUIPMENT,102001]', [{ type: T.EQUIPMENT, idx: 102001, amount: 0 }]],
    ['[ITEM,601,5][ITEM,111]', [{ type: T.ITEM, idx: 601, amount: 5 }, { type: T.ITEM, idx: 111, amount: 1 }]],
    ['[TOKEN, 500002, 10]', [{ type: T.TOKEN, idx: 500002, amount: 10 }]],
    ['', []],
  ];
  for (const [cell, expected] of cases) assert.deepStrictEqual(rewards(cell), expected, cell);
  assert.throws(() => rewards('[GEMS,5]'), /unknown reward type GEMS/);
  assert.throws(() => rewards('[GOLD,lots]'), /not an integer/);
  assert.deepStrictEqual(costs('[SKILL_POINT,1][GOLD,500][ITEM,601,2]'), [
    { type: T.SKILL_POINT, tableId: 0, amount: 1 },
    { type: T.GOLD, tableId: 0, amount: 500 },
    { type: T.ITEM, tableId: 601, amount: 2 },
  ]);
  assert.deepStrictEqual(names('[FIGHTER,MAGE]'), ['FIGHTER', 'MAGE']);
  assert.deepStrictEqual(names(''), []);
});

test('reward lists merge stackable rewards in first-appearance order and keep unique ones apart', () => {
  const r = (type, idx, amount) => ({ type, idx, amount });
  assert.deepStrictEqual(
    sortRewards([r(T.ITEM, 101, 2), r(T.GOLD, 0, 500), r(T.ITEM, 101, 3), r(T.EQUIPMENT, 7, 0), r(T.EQUIPMENT, 7, 0), r(T.ITEM, 102, 0)]),
    [r(T.ITEM, 101, 5), r(T.GOLD, 0, 500), r(T.EQUIPMENT, 7, 0), r(T.EQUIPMENT, 7, 0), r(T.ITEM, 102, 1)],
  );
});

test('the sample tables load with every cell the rules read', () => {
  const tables = new Tables();
  assert.ok(tables.rows('PlayerLevel').length > 0);
  assert.strictEqual(tables.find('Stage', 'idx', 1).reward_list, '[GOLD,600][EXP,250]');
  assert.strictEqual(tables.find('StageJobReward', 'stage_idx,job', 10, 'HUNTER').reward_list, '[EQUIPMENT,102002]');
  assert.strictEqual(tables.find('Stage', 'idx', 9999), null);
  for (const name of ['Stage', 'StageJobReward', 'InfiniteTower', 'Tutorial', 'MainQuest', 'DailyQuestReward', 'WeeklyQuestReward']) {
    for (const row of tables.rows(name)) rewards(row.reward_list, name);
  }
  for (const [name, column] of [['SkillAcquire', 'cost_list'], ['SkillEnhanceCost', 'cost_list'], ['StatEnhanceCost', 'cost_list']]) {
    for (const row of tables.rows(name)) costs(row[column], name);
  }
  assert.throws(() => tables.rows('NoSuchTable'), /table NoSuchTable is missing/);
  const empty = fs.mkdtempSync(path.join(os.tmpdir(), 'devserver-tables-'));
  try {
    assert.throws(() => new Tables(empty), /no table files/);
  } finally {
    fs.rmSync(empty, { recursive: true, force: true });
  }
});
