// Crafting the server decides: equipment upgrade, bless, equipment mix and costume mix, by the crafting tables'
// rates and prices.
'use strict';
const { groups } = require('../tables');
const { RESULT_CODE, REWARD_TYPE, REWARD_EVENT_TYPE, BAG_TYPE } = require('../protocol');
const { EconomyContext, refuse } = require('./context');
const { weighted } = require('./random');
const { int, rowOf, rewardsOf, costsOf } = require('./tables');

const INVALID = RESULT_CODE.ERR_INVALID_PARAMETER;

/// A bag entry of the player of the given bag type, or a refusal.
function ownEntry(ctx, serialCode, bagType, what) {
  const entry = ctx.entry(serialCode);
  if (!entry || entry.type !== bagType) refuse(RESULT_CODE.ERR_NOT_EXIST, `no ${what} ${serialCode}`);
  return entry;
}

/// A material that the craft uses up: neither worn nor locked.
function material(ctx, serialCode, bagType, what) {
  const entry = ownEntry(ctx, serialCode, bagType, what);
  if (ctx.slotOf(entry) >= 0) refuse(RESULT_CODE.ERR_CANNOT_CHANGE, `${what} ${serialCode} is worn`);
  if (entry.locked) refuse(RESULT_CODE.ERR_CANNOT_CHANGE, `${what} ${serialCode} is locked`);
  return entry;
}

/// The reward of one weighted pick over a table's result rows that `matches` keeps.
function pickResult({ store, random, pid }, tables, table, matches) {
  const rows = tables.rows(table).filter(matches);
  const pick = weighted(random, store, pid, rows, (r) => int(r, 'ratio'));
  const reward = pick && rewardsOf(pick, 'reward', table)[0];
  if (!reward) refuse(RESULT_CODE.ERR_NOT_EXIST, `${table} has no result for this craft`);
  return reward;
}

/// "upgradeEquipment": a piece at enhancement level 5 becomes a piece of the next grade, drawn from the upgrade
/// reward group of its grade (a piece of grade g draws from group g, whose rows hold the pieces of grade g + 1).
function upgradeEquipment(env, serialCode) {
  const { store, tables, pid, now } = env;
  if (serialCode === null) refuse(INVALID, 'serialCode');
  const ctx = new EconomyContext(store, tables, pid, now);
  const entry = ownEntry(ctx, serialCode, BAG_TYPE.EQUIPMENT, 'equipment');
  if (entry.level < 5) refuse(INVALID, `equipment ${serialCode} is at level ${entry.level}`);
  const grade = int(rowOf(tables, 'Equipment', 'idx', entry.attr_idx), 'grade');
  const price = tables.find('EquipUpgradeCost', 'grade', grade);
  if (!price) refuse(INVALID, `grade ${grade} cannot be upgraded`);
  // The client takes the price from its own copy once the reply succeeds.
  ctx.payCosts(costsOf(price, 'cost_list', 'EquipUpgradeCost'), true);
  const reward = pickResult(env, tables, 'EquipUpgradeReward', (r) => int(r, 'group_idx') === grade);
  ctx.removeEntry(entry);
  ctx.addReward(REWARD_EVENT_TYPE.UPGRADE_EQUIPMENT, reward);
  ctx.save();
  return { resultCode: RESULT_CODE.OK, ...ctx.delta() };
}

function intList(text) {
  return (groups(text)[0] || []).filter((s) => s !== '').map(Number);
}

/// How many bless options a piece of a grade carries: one at grade 1, two at grade 2, three above.
function blessOptionCount(grade) {
  return Math.max(1, Math.min(grade, 3));
}

/// "blessEquipment": one bless scroll rerolls the piece's options, each slot of its grade from the scroll's
/// candidates for the piece's kind by their weights. The client took the scroll from its own copy when sending.
function blessEquipment(env, serialCode, itemIdx) {
  const { store, tables, pid, now } = env;
  if (serialCode === null || itemIdx === null) refuse(INVALID, 'serialCode and itemIdx');
  const ctx = new EconomyContext(store, tables, pid, now);
  const entry = ownEntry(ctx, serialCode, BAG_TYPE.EQUIPMENT, 'equipment');
  const scroll = rowOf(tables, 'Item', 'idx', itemIdx);
  if (scroll.item_type !== 'BLESS_SCROLL') refuse(INVALID, `item ${itemIdx} is not a bless scroll`);
  const piece = rowOf(tables, 'Equipment', 'idx', entry.attr_idx);
  const options = tables.find('EquipBlessOption', 'itemIdx,equip_type', itemIdx, piece.equip_type);
  if (!options) refuse(INVALID, `scroll ${itemIdx} does not fit ${piece.equip_type}`);
  ctx.requireCosts([{ type: REWARD_TYPE.ITEM, tableId: itemIdx, amount: 1 }]);
  const count = blessOptionCount(int(piece, 'grade'));
  for (let k = 0; k < 4; k++) {
    let option = 0;
    if (k < count) {
      const ids = intList(options[`slot_${k}_option_list`]);
      const ratios = intList(options[`slot_${k}_option_ratio`]);
      const chosen = weighted(env.random, store, pid, ids.map((id, i) => ({ id, ratio: ratios[i] || 0 })), (c) => c.ratio);
      option = chosen ? chosen.id : 0;
    }
    entry[`option_idx_${k}`] = option;
  }
  ctx.takeStacks(BAG_TYPE.ITEM, itemIdx, 1, false);
  ctx.changeEntry(entry);
  ctx.save();
  const { updatedObjects, deletedObjects, updatedPlayerProperties } = ctx.delta();
  return { resultCode: RESULT_CODE.OK, updatedObjects, deletedObjects, updatedPlayerProperties };
}

/// Serial codes of distinct entries; a code twice is a refusal.
function distinct(codes) {
  const seen = new Set();
  for (const c of codes) {
    const key = String(c);
    if (seen.has(key)) refuse(INVALID, `serial code ${key} twice`);
    seen.add(key);
  }
}

/// "mixEquipment": five mixable pieces of one grade become one piece drawn from the mix results of that grade.
function mixEquipment(env, serialCodes) {
  const { store, tables, pid, now } = env;
  if (serialCodes.length !== 5 || serialCodes.some((c) => c === null || c === 0)) refuse(INVALID, 'five serial codes');
  distinct(serialCodes);
  const ctx = new EconomyContext(store, tables, pid, now);
  const pieces = serialCodes.map((c) => material(ctx, c, BAG_TYPE.EQUIPMENT, 'equipment'));
  const rows = pieces.map((e) => rowOf(tables, 'Equipment', 'idx', e.attr_idx));
  if (rows.some((r) => int(r, 'mixable') !== 1)) refuse(INVALID, 'an unmixable piece');
  const grade = int(rows[0], 'grade');
  if (rows.some((r) => int(r, 'grade') !== grade)) refuse(INVALID, 'pieces of different grades');
  const price = tables.find('EquipMixCost', 'level', grade);
  // The client takes the price from its own copy once the reply succeeds (no price row: no price).
  if (price) ctx.payCosts(costsOf(price, 'cost_list', 'EquipMixCost'), true);
  const reward = pickResult(env, tables, 'EquipMixReward', (r) => int(r, 'grade') === grade);
  for (const e of pieces) ctx.removeEntry(e);
  ctx.addReward(REWARD_EVENT_TYPE.MIX_EQUIPMENT, reward);
  ctx.save();
  return { resultCode: RESULT_CODE.OK, ...ctx.delta() };
}

/// The costume pairs of twenty codes: (1, 2), (3, 4) ... up to the first 0; codes after a 0 are a refusal.
function pairsOf(serialCodes) {
  if (serialCodes.length !== 20 || serialCodes.some((c) => c === null)) refuse(INVALID, 'twenty serial codes');
  const firstEmpty = serialCodes.indexOf(0);
  const used = firstEmpty < 0 ? serialCodes : serialCodes.slice(0, firstEmpty);
  if (serialCodes.slice(used.length).some((c) => c !== 0)) refuse(INVALID, 'a serial code after an empty slot');
  if (used.length < 2 || used.length % 2 !== 0) refuse(INVALID, `${used.length} costumes do not make pairs`);
  distinct(used);
  const pairs = [];
  for (let i = 0; i < used.length; i += 2) pairs.push([used[i], used[i + 1]]);
  return pairs;
}

/// Sums cost lists entry by entry of the same type and table id, in first-seen order.
function sumCosts(lists) {
  const out = [];
  for (const c of lists.flat()) {
    const earlier = out.find((o) => o.type === c.type && o.tableId === c.tableId);
    if (earlier) earlier.amount += c.amount;
    else out.push({ ...c });
  }
  return out;
}

/// "mixCostumeMultiple": each pair of mixable costumes of one grade becomes one costume drawn from the mix results
/// of that grade, one draw per pair in pair order; the price is the pairs' prices summed.
function mixCostumeMultiple(env, serialCodes) {
  const { store, tables, pid, now } = env;
  const pairs = pairsOf(serialCodes);
  const ctx = new EconomyContext(store, tables, pid, now);
  const grades = pairs.map((pair) => {
    const rows = pair.map((c) => rowOf(tables, 'Costume', 'idx', material(ctx, c, BAG_TYPE.COSTUME, 'costume').attr_idx));
    if (rows.some((r) => int(r, 'mixable') !== 1)) refuse(INVALID, 'an unmixable costume');
    if (int(rows[0], 'grade') !== int(rows[1], 'grade')) refuse(INVALID, 'a pair of different grades');
    return int(rows[0], 'grade');
  });
  const prices = grades.map((g) => tables.find('CostumeMixCost', 'level', g)).filter(Boolean);
  // The client takes the summed price from its own copy after the reply (gold only from the server's value).
  ctx.payCosts(sumCosts(prices.map((p) => costsOf(p, 'cost_list', 'CostumeMixCost'))), true);
  pairs.forEach((pair, i) => {
    const reward = pickResult(env, tables, 'CostumeMixReward', (r) => int(r, 'grade') === grades[i]);
    for (const c of pair) ctx.removeEntry(ctx.entry(c));
    ctx.addReward(REWARD_EVENT_TYPE.MIX_COSTUME, reward);
  });
  ctx.save();
  return { resultCode: RESULT_CODE.OK, ...ctx.delta() };
}

module.exports = { upgradeEquipment, blessEquipment, mixEquipment, mixCostumeMultiple, blessOptionCount };
