// Gacha draws from the gacha tables: a draw's grade by its rate group's grade rates, then a reward of that grade by
// the reward rows' weights; costs, or one of the banner's free draws of the UTC day.
'use strict';
const { RESULT_CODE, REWARD_EVENT_TYPE } = require('../protocol');
const { EconomyContext, refuse } = require('./context');
const { weighted } = require('./random');
const { int, rowOf, rewardsOf, costsOf, gradeOf, utcDay } = require('./tables');

const GRADES = [1, 2, 3, 4, 5, 6];

/// The reward rows of a rate group with their parsed reward and grade.
function candidatesOf(tables, group) {
  return tables
    .rows('GachaReward')
    .filter((r) => int(r, 'group_idx') === group)
    .map((r) => {
      const reward = rewardsOf(r, 'reward', 'GachaReward')[0];
      return reward ? { reward, ratio: int(r, 'ratio'), grade: gradeOf(tables, reward) } : null;
    })
    .filter((c) => c && c.ratio > 0);
}

/// One card of a draw. Grades that hold no reward of the group take no share of the grade rates.
function drawOne({ store, random }, tables, pid, group) {
  const candidates = candidatesOf(tables, group);
  if (candidates.length === 0) refuse(RESULT_CODE.ERR_NOT_EXIST, `gacha group ${group} has no rewards`);
  const rates = tables.find('GachaPercent', 'idx', group);
  let pool = candidates;
  if (rates) {
    const grades = GRADES.filter((g) => candidates.some((c) => c.grade === g));
    const grade = weighted(random, store, pid, grades, (g) => int(rates, `grade_${g}`) + int(rates, `pickup_grade_${g}`));
    if (grade !== null) pool = candidates.filter((c) => c.grade === grade);
  }
  return weighted(random, store, pid, pool, (c) => c.ratio).reward;
}

function freeUsed(store, pid, idx, day) {
  const row = store.get('SELECT used FROM gacha_free_use WHERE pid = ? AND attr_idx = ? AND day = ?', pid, idx, day);
  return row ? row.used : 0;
}

/// Free draws left today of every banner with free draws: [{first: gacha id, second: left}].
function freeCounts(store, tables, pid, now) {
  const day = utcDay(now);
  return tables
    .rows('Gacha')
    .filter((row) => int(row, 'daily_free') > 0)
    .map((row) => {
      const used = pid ? freeUsed(store, pid, int(row, 'idx'), day) : 0;
      return { first: int(row, 'idx'), second: Math.max(0, int(row, 'daily_free') - used) };
    });
}

/// "gacha": `free` 1 spends one of today's free draws of the banner instead of its cost.
function gacha(env, gachaIdx, free) {
  const { store, tables, pid, now } = env;
  if (gachaIdx === null || (free !== 0 && free !== 1)) refuse(RESULT_CODE.ERR_INVALID_PARAMETER, 'gacha_idx and free 0 or 1');
  const row = rowOf(tables, 'Gacha', 'idx', gachaIdx);
  const ctx = new EconomyContext(store, tables, pid, now);
  if (free) {
    const day = utcDay(now);
    const used = freeUsed(store, pid, gachaIdx, day);
    if (used >= int(row, 'daily_free')) refuse(RESULT_CODE.ERR_NOT_ENOUGH, `no free draw of gacha ${gachaIdx} left today`);
    store.run(
      `INSERT INTO gacha_free_use (pid, attr_idx, day, used) VALUES (?, ?, ?, 1)
       ON CONFLICT (pid, attr_idx, day) DO UPDATE SET used = used + 1`,
      pid,
      gachaIdx,
      day,
    );
  } else {
    // The client takes the draw's cost from its own copy when the reply succeeds.
    ctx.payCosts(costsOf(row, 'cost_list', 'Gacha'), true);
  }
  const group = int(row, 'reward_group_idx');
  for (let i = 0; i < Math.max(1, int(row, 'repeat')); i++) ctx.addReward(REWARD_EVENT_TYPE.GACHA, drawOne(env, tables, pid, group));
  ctx.save();
  return { resultCode: RESULT_CODE.OK, ...ctx.delta(), gacha_idx: gachaIdx };
}

module.exports = { gacha, freeCounts, drawOne };
