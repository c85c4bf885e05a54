// Rules of the social side on a stored player without a running server: the bracket lists other players are
// built from, the chat channel names, the serial code texts, and the maze.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { PlayerHarness } = require('./support/playerHarness');
const { ensure } = require('../lib/social/schema');
const { gamePlayerInfo, snapshotBody } = require('../lib/social/profiles');
const { resolveChannel } = require('../lib/social/chat');
const { serialText } = require('../lib/social/fields');
const { RuleError } = require('../lib/playerRules');
const maze = require('../lib/social/maze');
const { R } = require('../lib/social/codes');

function harness(t, options) {
  const h = new PlayerHarness(options);
  ensure(h.store);
  t.after(() => h.close());
  return h;
}

test('a copy of a stored player lists its worn entries by slot, their options, its skills and its invested stats', (t) => {
  const h = harness(t);
  const { store } = h;
  const player = h.player();
  const weapon = store.list('bag', h.pid).find((e) => e.serial_code === player.equip_serial_0);
  store.update('bag', { ...weapon, option_idx_1: 7 });
  const hat = store.insert('bag', { pid: h.pid, type: 2, attr_idx: 20103, amount: 1 });
  store.insert('skill', { pid: h.pid, attr_idx: 10101, level: 3 });
  store.insert('skill', { pid: h.pid, attr_idx: 11901, level: 2 });
  store.savePlayer({ ...player, equip_serial_6: hat.serial_code, active_skill_idx_1: 10101, stat_str: 5, stat_wis: 2, hide_look_head: 1 });

  const info = gamePlayerInfo(store, h.tables, h.player(), { position: 450, ready: 1 });
  assert.deepStrictEqual(
    [info.equip_list, info.equip_option_list, info.active_skill_list, info.passive_skill_list, info.stat_list],
    [`[0,${weapon.attr_idx}][6,20103]`, '[0,7]', '[10101,3]', '[11901,2]', '[1,5][6,2]'],
  );
  assert.deepStrictEqual([info.job_idx, info.position, info.ready, info.hide_look_head], [1, 450, 1, 1]);
  const body = snapshotBody(store, h.tables, h.player());
  assert.deepStrictEqual([body.equip_list, body.stat_list, '_type' in body, 'serial_code' in body], [info.equip_list, info.stat_list, false, false]);
});

test('chat channel names: the table names, the short names the client starts with, and nothing else', (t) => {
  const { tables } = harness(t);
  for (const [asked, expected] of [
    ['KR', 'kr_1'],
    ['GL', 'global_1'],
    ['EN', 'kr_1'],
    ['global_1', 'global_1'],
    ['kr_1', 'kr_1'],
    ['guild', null],
    ['town_1', null],
    ['world_1', null],
    ['MAX', null],
    ['kr', null],
  ]) {
    const channel = resolveChannel(tables, asked);
    assert.strictEqual(channel && channel.name, expected, asked);
  }
});

test('serial codes are unsigned decimal text up to 2^64 - 1, read whole', () => {
  for (const [text, value] of [['0', 0n], ['9223372036854775809', 2n ** 63n + 1n], ['18446744073709551615', 2n ** 64n - 1n], ['007', 7n]]) {
    assert.strictEqual(serialText({ s: text }, 's'), value, text);
  }
  for (const bad of ['18446744073709551616', '-1', '+1', '1.0', '1e3', ' 1', '1 ', '', '123456789012345678901', 1, null, undefined]) {
    assert.throws(() => serialText({ s: bad }, 's'), (err) => err instanceof RuleError && err.code === R.ERR_INVALID_PARAMETER, String(bad));
  }
});

// A week whose first floor holds every kind of gimmick for this player, so the test sees each one.
function weekWithEveryGimmick(pid) {
  for (let week = 0; week < 200; week++) {
    const now = new Date(Date.UTC(2026, 0, 5) + week * 7 * 86400000);
    const kinds = new Set(Array.from({ length: maze.TILES }, (_, i) => maze.gimmickOf(pid, maze.seasonOf(now), 1, i + 1)));
    if ([1, 2, 3].every((k) => kinds.has(k))) return now;
  }
  throw new Error('no such week');
}

test('the maze: tiles next to cleared ones, the exit before the next floor, each gimmick once, a new run each week', (t) => {
  const h = harness(t);
  const now = weekWithEveryGimmick(h.pid);
  const ctx = { store: h.store, tables: h.tables, now };
  const actor = { pid: h.pid };
  const run = (name, msg) => h.store.transaction(() => maze.requests[name](ctx, actor, msg).reply);
  const refused = (name, msg) => {
    try {
      run(name, msg);
    } catch (err) {
      if (err instanceof RuleError) return err.code;
      throw err;
    }
    return R.OK;
  };

  const entered = run('enterMaze').mazeData;
  assert.deepStrictEqual([entered.current_floor, entered.current_tile, entered.tile_clear_state, entered.current_hp_ratio], [1, 1, 1, 10000]);
  assert.ok(Date.parse(entered.close_date) > now.getTime());
  assert.strictEqual(refused('clearMazeTile', { targetTile: 3, currentHp: 9000, currentMp: 9000 }), R.ERR_WRONG_TARGET, 'out of reach');
  assert.strictEqual(refused('clearMazeTile', { targetTile: 26, currentHp: 9000, currentMp: 9000 }), R.ERR_INVALID_PARAMETER);
  assert.strictEqual(refused('clearMazeFloor'), R.ERR_NOT_ENOUGH, 'the exit is not cleared');
  const second = run('clearMazeTile', { targetTile: 2, currentHp: 9000, currentMp: 8000 }).mazeData;
  assert.deepStrictEqual([second.current_tile, second.tile_clear_state, second.current_hp_ratio, second.current_mp_ratio], [2, 3, 9000, 8000]);
  assert.strictEqual(refused('clearMazeTile', { targetTile: 2, currentHp: 1, currentMp: 1 }), R.ERR_ALREADY_EXIST);
  for (let tile = 3; tile <= maze.TILES; tile++) run('clearMazeTile', { targetTile: tile, currentHp: 5000, currentMp: 5000 });

  const gimmicks = Object.fromEntries([1, 2, 3].map((kind) => [kind, Array.from({ length: 25 }, (_, i) => i + 1).find((tile) => entered[`tile_gimmick_${tile}`] === kind)]));
  assert.strictEqual(run('invokeMazeGimmick', { targetTile: gimmicks[maze.GIMMICK.SPRING], selectedIndex: 0 }).mazeData.current_hp_ratio, 10000);
  const chest = run('invokeMazeGimmick', { targetTile: gimmicks[maze.GIMMICK.CHEST], selectedIndex: 0 });
  assert.deepStrictEqual(chest.updatedPlayerProperties, [{ first: 7, second: String(h.player().gold) }]);
  assert.strictEqual(h.player().gold, 500);
  assert.strictEqual(refused('invokeMazeGimmick', { targetTile: gimmicks[maze.GIMMICK.RELIC], selectedIndex: 3 }), R.ERR_INVALID_PARAMETER);
  assert.strictEqual(run('invokeMazeGimmick', { targetTile: gimmicks[maze.GIMMICK.RELIC], selectedIndex: 1 }).mazeData.relic_list, '[12]');
  assert.strictEqual(refused('invokeMazeGimmick', { targetTile: gimmicks[maze.GIMMICK.CHEST], selectedIndex: 0 }), R.ERR_NOT_EXIST, 'used');

  const next = run('clearMazeFloor');
  assert.deepStrictEqual([next.mazeData.current_floor, next.mazeData.tile_clear_state, next.mazeData.relic_list], [2, 1, '[12]']);
  assert.strictEqual(h.player().gold, 1500, 'a floor gives 1000 gold a floor number');

  const later = run('enterMaze');
  assert.strictEqual(later.mazeData.current_floor, 2, 'the same run within the week');
  ctx.now = new Date(now.getTime() + 7 * 86400000);
  assert.deepStrictEqual([run('enterMaze').mazeData.current_floor, run('enterMaze').mazeData.relic_list], [1, ''], 'a new week, a new run');
});
