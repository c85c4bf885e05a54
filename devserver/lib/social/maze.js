// The maze, a weekly run of FLOOR_COUNT floors of 5 x 5 tiles (numbered 1 to 25 row by row). A floor starts on
// tile 1; a tile next to a cleared one may be cleared; the floor is cleared from tile 25. Some tiles hold a
// gimmick, used once: a spring (HP and MP back to full), a chest (gold) or a relic choice (one of three relics).
// The game tables hold no maze, so these rules are the server's own; the layout of a floor follows from the
// player, the week and the floor, so a floor looks the same each time it is entered.
'use strict';
const { toJson, blank } = require('../netRecords');
const { RuleError } = require('../playerRules');
const { R } = require('./codes');
const { int } = require('./fields');
const { properties } = require('./profiles');

const SIDE = 5;
const TILES = SIDE * SIDE;
const FLOOR_COUNT = 3;
const FULL = 10000;
const GIMMICK = { NONE: 0, SPRING: 1, CHEST: 2, RELIC: 3 };
const CHEST_GOLD = 500;
const FLOOR_GOLD = 1000;
const RELIC_CHOICES = 3;
const WEEK_MS = 7 * 86400000;
// Weeks are counted from a Monday, 1970-01-05.
const FIRST_MONDAY_MS = 4 * 86400000;

const seasonOf = (now) => Math.floor((now.getTime() - FIRST_MONDAY_MS) / WEEK_MS);
const seasonEnd = (season) => new Date(FIRST_MONDAY_MS + (season + 1) * WEEK_MS).toISOString();

/// The gimmick of a tile: a fixed mix of the player, the week, the floor and the tile (1 and 25 hold none).
function gimmickOf(pid, season, floor, tile) {
  if (tile === 1 || tile === TILES) return GIMMICK.NONE;
  let h = (pid * 2654435761 + season * 40503 + floor * 97 + tile * 7919) >>> 0;
  h = Math.imul(h ^ (h >>> 15), 2246822519) >>> 0;
  const roll = (h ^ (h >>> 13)) % 8;
  return roll === 5 ? GIMMICK.SPRING : roll === 6 ? GIMMICK.CHEST : roll === 7 ? GIMMICK.RELIC : GIMMICK.NONE;
}

function layFloor(run, floor) {
  run.current_floor = floor;
  run.current_tile = 1;
  run.tile_clear_state = 1;
  for (let t = 1; t <= TILES; t++) run[`tile_gimmick_${t}`] = gimmickOf(run.pid, run.season_id, floor, t);
}

function save(store, run) {
  const cols = Object.keys(run);
  store.run(
    `INSERT INTO maze (${cols.join(', ')}) VALUES (${cols.map(() => '?').join(', ')}) ON CONFLICT (pid) DO UPDATE SET ${cols.map((c) => `${c} = excluded.${c}`).join(', ')}`,
    ...cols.map((c) => run[c]),
  );
}

/// The player's run of this week, made (or made again after the week ended) on first use.
function runOf(store, pid, now) {
  const season = seasonOf(now);
  const stored = store.get('SELECT * FROM maze WHERE pid = ?', pid);
  if (stored && stored.season_id === season) return stored;
  const run = blank('NetMazeData', { pid, season_id: season, close_date: seasonEnd(season), open_level: 1, difficulty: 1, current_hp_ratio: FULL, current_mp_ratio: FULL });
  layFloor(run, 1);
  save(store, run);
  return run;
}

const cleared = (run, tile) => (BigInt(run.tile_clear_state) >> BigInt(tile - 1)) & 1n;

function neighbours(tile) {
  const row = Math.floor((tile - 1) / SIDE);
  const col = (tile - 1) % SIDE;
  return [
    [row - 1, col],
    [row + 1, col],
    [row, col - 1],
    [row, col + 1],
  ]
    .filter(([r, c]) => r >= 0 && r < SIDE && c >= 0 && c < SIDE)
    .map(([r, c]) => r * SIDE + c + 1);
}

function reply(run, changed = {}) {
  return {
    resultCode: R.OK,
    mazeData: toJson('NetMazeData', run),
    insertedObjects: [],
    updatedObjects: [],
    deletedObjects: [],
    updatedPlayerProperties: changed.player ? properties(changed.player, ['gold']) : [],
  };
}

function addGold(store, pid, amount) {
  store.run('UPDATE players SET gold = gold + ? WHERE pid = ?', amount, pid);
  return store.player(pid);
}

function enterMaze({ store, now }, actor) {
  return { reply: { resultCode: R.OK, mazeData: toJson('NetMazeData', runOf(store, actor.pid, now)) } };
}

function clearMazeTile({ store, now }, actor, msg) {
  const tile = int(msg, 'targetTile', 1, TILES);
  const hp = int(msg, 'currentHp', 0, FULL);
  const mp = int(msg, 'currentMp', 0, FULL);
  const run = runOf(store, actor.pid, now);
  if (run.all_clear) throw new RuleError(R.ERR_DENY, 'the maze is cleared');
  if (cleared(run, tile)) throw new RuleError(R.ERR_ALREADY_EXIST, `tile ${tile} is cleared`);
  if (!neighbours(tile).some((t) => cleared(run, t))) throw new RuleError(R.ERR_WRONG_TARGET, `tile ${tile} is out of reach`);
  run.tile_clear_state = Number(BigInt(run.tile_clear_state) | (1n << BigInt(tile - 1)));
  Object.assign(run, { current_tile: tile, current_hp_ratio: hp, current_mp_ratio: mp });
  save(store, run);
  return { reply: reply(run) };
}

function clearMazeFloor({ store, now }, actor) {
  const run = runOf(store, actor.pid, now);
  if (run.all_clear) throw new RuleError(R.ERR_DENY, 'the maze is cleared');
  if (!cleared(run, TILES)) throw new RuleError(R.ERR_NOT_ENOUGH, 'the exit tile is not cleared');
  const player = addGold(store, actor.pid, FLOOR_GOLD * run.current_floor);
  if (run.current_floor >= FLOOR_COUNT) run.all_clear = 1;
  else layFloor(run, run.current_floor + 1);
  save(store, run);
  return { reply: reply(run, { player }) };
}

function invokeMazeGimmick({ store, now }, actor, msg) {
  const tile = int(msg, 'targetTile', 1, TILES);
  const choice = int(msg, 'selectedIndex');
  const run = runOf(store, actor.pid, now);
  const gimmick = run[`tile_gimmick_${tile}`];
  if (!cleared(run, tile) || gimmick === GIMMICK.NONE) throw new RuleError(R.ERR_NOT_EXIST, `no gimmick to use on tile ${tile}`);
  let player = null;
  if (gimmick === GIMMICK.SPRING) Object.assign(run, { current_hp_ratio: FULL, current_mp_ratio: FULL });
  if (gimmick === GIMMICK.CHEST) player = addGold(store, actor.pid, CHEST_GOLD);
  if (gimmick === GIMMICK.RELIC) {
    if (choice < 0 || choice >= RELIC_CHOICES) throw new RuleError(R.ERR_INVALID_PARAMETER, `relic choice ${choice}`);
    run.relic_list += `[${run.current_floor * 10 + choice + 1}]`;
  }
  run[`tile_gimmick_${tile}`] = GIMMICK.NONE;
  save(store, run);
  return { reply: reply(run, { player }) };
}

module.exports = { GIMMICK, TILES, gimmickOf, seasonOf, requests: { enterMaze, clearMazeTile, clearMazeFloor, invokeMazeGimmick } };
