// Idle rewards from the idle tables and the time since the last claim (the same computation as the client's idle
// reward calculator: units split over the stretches of the cleared stages, at most three hours, rare and chosen-
// category draws from the destiny table); the quick battle and advert packs; the daily free reward.
'use strict';
const { RESULT_CODE, REWARD_TYPE, REWARD_EVENT_TYPE } = require('../protocol');
const { startDay } = require('../dayStart');
const { EconomyContext, refuse } = require('./context');
const { settings } = require('./settings');
const { I32_MAX, I32_MIN, mul32 } = require('./amounts');
const { int, rowOf, rewardsOf, costsOf, sameUtcDay } = require('./tables');

const MINUTE = 60000;
// Unit length in milliseconds and in seconds of a clear's time stamp, and the most units that build up.
const UNITS = {
  common: { ms: MINUTE, seconds: 60, cap: 180 },
  rare: { ms: 60 * MINUTE, seconds: 3600, cap: 3 },
  select: { ms: 10 * MINUTE, seconds: 600, cap: 18 },
};
const PACK_COST_ROWS = 10;
const UNIQUE = new Set([REWARD_TYPE.COSTUME, REWARD_TYPE.SKILL, REWARD_TYPE.EQUIPMENT]);

function unitsBetween(unit, from, to) {
  return Math.abs(Math.floor((to.getTime() - from.getTime()) / unit.ms));
}

/// Splits the units after the last claim over the cleared stages, oldest stretch first, at most `cap` in all.
function splitUnits(stages, last, now, cap) {
  const out = [];
  let total = 0;
  for (let i = 0; i < stages.length && total < cap; i++) {
    const c = stages[i].unit;
    let units;
    if (i + 1 < stages.length) {
      const d = stages[i + 1].unit;
      if (c < last) {
        if (d < last) continue;
        units = d - last;
      } else {
        units = d - c;
      }
    } else {
      units = now - Math.max(c, last);
    }
    const credit = Math.min(Math.max(units, 0), cap - total);
    out.push({ stage: stages[i].stage, count: credit });
    total += credit;
  }
  return out;
}

/// The position of the first weight after whose addition the running sum exceeds `ratio`; 0 when none does.
function indexFromRatios(ratio, weights) {
  let sum = 0;
  for (let i = 0; i < weights.length; i++) {
    if (weights[i] === 0) continue;
    sum += weights[i];
    if (sum > ratio) return i;
  }
  return 0;
}

function destinyValue(tables, key) {
  return int(rowOf(tables, 'RatioDestiny', 'idx', key), 'value');
}

function draws(tables, ratioTable, rewardRow, credits, received, remainder) {
  const out = [];
  for (const { stage, count } of credits) {
    const ratios = rowOf(tables, ratioTable, 'stage_idx', stage);
    const weights = [1, 2, 3, 4].map((k) => int(ratios, `reward_${k}_ratio`));
    const row = rewardRow(stage);
    for (let j = 0; j < count; j++) {
      const v = destinyValue(tables, ((received + j + remainder + 1) % 10000) + 1);
      const k = indexFromRatios(v, weights);
      const list = row ? rewardsOf(row, `reward_${k + 1}_list`, ratioTable) : [];
      if (list.length > 0) out.push({ ...list[v % list.length] });
    }
    received += count;
  }
  return out;
}

/// A reward of amount 0 is one the client's reward routine would count as 1; such rewards are left out.
function worthGiving(r) {
  return r.amount !== 0 || UNIQUE.has(r.type);
}

/// The four reward lists built up since the last claim; null without a cleared stage.
function idleLists(ctx) {
  const { tables, player, now } = ctx;
  const clears = [...ctx.list('stage_clear')].sort((a, b) => a.time_stamp - b.time_stamp);
  if (clears.length === 0) return null;
  const reg = new Date(player.reg_date);
  const lastClaim = player.last_idle_reward_date ? new Date(player.last_idle_reward_date) : reg;
  const creditsOf = (unit) => {
    const stages = clears.map((c) => ({ stage: c.attr_idx, unit: Math.floor(c.time_stamp / unit.seconds) }));
    const last = unitsBetween(unit, reg, lastClaim);
    const current = unitsBetween(unit, reg, now);
    return { last, current, credits: splitUnits(stages, last, current, unit.cap) };
  };

  const common = [];
  for (const { stage, count } of creditsOf(UNITS.common).credits) {
    for (const r of rewardsOf(rowOf(tables, 'IdleCommonReward', 'stage_idx', stage), 'reward_list', 'IdleCommonReward')) {
      const earlier = common.find((o) => o.type === r.type && o.idx === r.idx);
      // Sums are kept within the client's 32-bit amount, as its calculator keeps them.
      const sum = Math.min(I32_MAX, Math.max(I32_MIN, (earlier ? earlier.amount : 0) + r.amount * count));
      if (earlier) earlier.amount = sum;
      else common.push({ type: r.type, idx: r.idx, amount: sum });
    }
  }
  const remainder = ((ctx.pid % 10000) + 10000) % 10000;
  const rare = creditsOf(UNITS.rare);
  const select = creditsOf(UNITS.select);
  const rareRow = (s) => tables.find('IdleRareReward', 'stage_idx,job', s, ctx.jobName());
  const selectRow = (s) => tables.find('IdleSelectReward', 'stage_idx,select_category', s, player.idle_selected_category);
  const rareList = rare.current - rare.last > 0 ? draws(tables, 'IdleRareRewardRatio', rareRow, rare.credits, rare.last, remainder) : [];
  const selectList =
    select.current - select.last > 0 ? draws(tables, 'IdleSelectRewardRatio', selectRow, select.credits, select.last, remainder) : [];
  return {
    commonRewardInfoList: common.filter(worthGiving),
    selectRewardInfoList: selectList.filter(worthGiving),
    rareRewardInfoList: rareList.filter(worthGiving),
    // The stagnant rewards' table is not part of the game data.
    stagnantRewardInfoList: [],
  };
}

function contextOf(env) {
  const ctx = new EconomyContext(env.store, env.tables, env.pid, env.now);
  startDay(ctx.player, env.now);
  return ctx;
}

/// The idle-reward reply's object lists (the "...List" keys of these replies).
function listDelta(ctx) {
  const d = ctx.delta();
  return {
    insertedObjectList: d.insertedObjects,
    updatedObjectList: d.updatedObjects,
    updatedPlayerPropertyList: d.updatedPlayerProperties,
  };
}

/// "getIdleRewardInfo": what a claim now would give, changing nothing.
function getIdleRewardInfo(env) {
  const lists = idleLists(new EconomyContext(env.store, env.tables, env.pid, env.now));
  if (!lists) refuse(RESULT_CODE.ERR_NOT_EXIST, 'no cleared stage');
  return { resultCode: RESULT_CODE.OK, ...lists };
}

/// "receiveIdleReward": the lists given as the client gives them to itself (merged, as idle-box rewards), and the
/// idle clock restarted. The client sends advertiseBonus 0; no other value is known.
function receiveIdleReward(env, advertiseBonus) {
  if (advertiseBonus !== 0) refuse(RESULT_CODE.ERR_INVALID_PARAMETER, `advertiseBonus ${advertiseBonus}`);
  const ctx = contextOf(env);
  const lists = idleLists(ctx);
  if (!lists) refuse(RESULT_CODE.ERR_NOT_EXIST, 'no cleared stage');
  const all = [...lists.commonRewardInfoList, ...lists.rareRewardInfoList, ...lists.selectRewardInfoList, ...lists.stagnantRewardInfoList];
  ctx.addClientRewards(REWARD_EVENT_TYPE.IDLE_BOX, all);
  ctx.player.last_idle_reward_date = env.now;
  ctx.save();
  return { resultCode: RESULT_CODE.OK, ...lists, ...listDelta(ctx) };
}

/// The common income of `minutes` at the last cleared stage, in the idle table's row order.
function packRewards(ctx, minutes) {
  const last = ctx.list('stage_clear').reduce((m, c) => Math.max(m, c.attr_idx), 0);
  if (last === 0) refuse(RESULT_CODE.ERR_NOT_EXIST, 'no cleared stage');
  return rewardsOf(rowOf(ctx.tables, 'IdleCommonReward', 'stage_idx', last), 'reward_list', 'IdleCommonReward')
    .map((r) => ({ ...r, amount: mul32(r.amount, minutes) }))
    .filter(worthGiving);
}

/// "receiveIdleRewardPack": today's next quick battle (`receiveCount` = today's count + 1) at the price of its
/// place in the day, within the day's limit (level / 5 + 1, at most 10).
function receiveIdleRewardPack(env, receiveCount) {
  const ctx = contextOf(env);
  const p = ctx.player;
  const done = p.today_idle_reward_pack_receive_count;
  if (receiveCount !== done + 1) refuse(RESULT_CODE.ERR_INVALID_PARAMETER, `pack ${receiveCount} after ${done} today`);
  if (done >= Math.min(Math.floor(p.level / 5) + 1, 10)) refuse(RESULT_CODE.ERR_NOT_ENOUGH, `no quick battle left today (${done})`);
  const rewards = packRewards(ctx, settings().idleRewardPackMinutes);
  // The client shows the price but takes nothing of its own copy: the cost is reported.
  const price = rowOf(env.tables, 'IdleRewardPackCost', 'count', Math.min(done + 1, PACK_COST_ROWS));
  ctx.payCosts(costsOf(price, 'cost_list', 'IdleRewardPackCost'), false);
  ctx.addClientRewards(REWARD_EVENT_TYPE.IDLE_BOX, rewards);
  p.today_idle_reward_pack_receive_count = done + 1;
  ctx.save();
  return { resultCode: RESULT_CODE.OK, rewardInfoList: rewards, ...listDelta(ctx) };
}

const ADVERT_PACK_MINUTES = 180;

/// "receiveIdleRewardDailyPack": the advert pack, three hours of the common income, once per UTC day; given one
/// reward at a time, unmerged, as the client gives it.
function receiveIdleRewardDailyPack(env) {
  const ctx = contextOf(env);
  if (sameUtcDay(ctx.player.last_daily_idle_reward_date, env.now)) refuse(RESULT_CODE.ERR_ALREADY_EXIST, 'the advert pack was taken today');
  const rewards = packRewards(ctx, ADVERT_PACK_MINUTES);
  ctx.addClientRewards(REWARD_EVENT_TYPE.IDLE_BOX, rewards, false);
  ctx.player.last_daily_idle_reward_date = env.now;
  ctx.save();
  return { resultCode: RESULT_CODE.OK, rewardInfoList: rewards, ...listDelta(ctx) };
}

/// "receiveDailyFreeReward": the daily free reward of the settings, once per UTC day. The client reads only the
/// list, so a refusal (which carries none) gives nothing.
function receiveDailyFreeReward(env) {
  const ctx = contextOf(env);
  if (sameUtcDay(ctx.player.last_daily_free_reward_date, env.now)) refuse(RESULT_CODE.ERR_ALREADY_EXIST, 'the free reward was taken today');
  const rewards = settings().dailyFreeReward.map((r) => ({ ...r }));
  ctx.addClientRewards(REWARD_EVENT_TYPE.FREE_DIAMOND, rewards);
  ctx.player.last_daily_free_reward_date = env.now;
  ctx.save();
  return { resultCode: RESULT_CODE.OK, rewardInfoList: rewards, ...listDelta(ctx) };
}

module.exports = {
  getIdleRewardInfo,
  receiveIdleReward,
  receiveIdleRewardPack,
  receiveIdleRewardDailyPack,
  receiveDailyFreeReward,
  idleLists,
  splitUnits,
  indexFromRatios,
};
