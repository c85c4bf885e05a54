// The in-game shop: products of the shop product table for the player's job and stage, their stock per period
// (UTC day, week from Monday, month, year; "ONCE" and "NONE" over all time; "ALWAYS" without limit), and the
// counts bought in the current period.
'use strict';
const { RESULT_CODE, REWARD_EVENT_TYPE } = require('../protocol');
const { EconomyContext, refuse } = require('./context');
const { int, rowOf, rewardsOf, costsOf, utcDay } = require('./tables');

const DAY_MS = 86400000;

/// The key of the stock period a time falls in, for a product's `stock_limit_type`.
function periodOf(limitType, now) {
  const iso = now.toISOString();
  switch (limitType) {
    case 'SECOND': return iso.slice(0, 19);
    case 'MINUTE': return iso.slice(0, 16);
    case 'HOUR': return iso.slice(0, 13);
    case 'DAY': return utcDay(now);
    // Day 0 of the epoch is a Thursday: shifting by three days makes weeks start on Mondays.
    case 'WEEK': return `W${Math.floor((Math.floor(now.getTime() / DAY_MS) + 3) / 7)}`;
    case 'MONTH': return iso.slice(0, 7);
    case 'YEAR': return iso.slice(0, 4);
    default: return 'all';
  }
}

function boughtIn(store, pid, idx, period) {
  const row = store.get('SELECT count FROM shop_sold WHERE pid = ? AND product_idx = ? AND period = ?', pid, idx, period);
  return row ? row.count : 0;
}

/// "getSoldCount": the products bought in their current period, [{first: product id, second: count}].
function soldCounts(store, tables, pid, now) {
  const out = [];
  for (const row of tables.rows('ShopProduct')) {
    const idx = int(row, 'idx');
    const count = boughtIn(store, pid, idx, periodOf(row.stock_limit_type, now));
    if (count > 0) out.push({ first: idx, second: count });
  }
  return out;
}

function lastClearedStage(ctx) {
  return ctx.list('stage_clear').reduce((m, c) => Math.max(m, c.attr_idx), 0);
}

/// "buyShopProduct": the product's cost taken and its rewards given, all reported (the client changes nothing of
/// its own for a purchase).
function buyShopProduct(env, productIdx) {
  const { store, tables, pid, now } = env;
  if (productIdx === null) refuse(RESULT_CODE.ERR_INVALID_PARAMETER, 'shopProductIdx');
  const row = rowOf(tables, 'ShopProduct', 'idx', productIdx);
  const ctx = new EconomyContext(store, tables, pid, now);
  if (row.Job_group && row.Job_group !== 'NONE' && row.Job_group !== ctx.jobName()) {
    refuse(RESULT_CODE.ERR_NO_PERMISSION, `product ${productIdx} is for ${row.Job_group}`);
  }
  const last = lastClearedStage(ctx);
  if (int(row, 'finish_stage_idx') !== 0 && !(int(row, 'stage_idx') <= last && last < int(row, 'finish_stage_idx'))) {
    refuse(RESULT_CODE.ERR_NO_PERMISSION, `product ${productIdx} is not offered at stage ${last}`);
  }
  const period = periodOf(row.stock_limit_type, now);
  const bought = boughtIn(store, pid, productIdx, period);
  if (row.stock_limit_type !== 'ALWAYS' && bought >= int(row, 'stock')) {
    refuse(RESULT_CODE.ERR_NOT_ENOUGH, `product ${productIdx} sold out (${bought} of ${row.stock})`);
  }
  ctx.payCosts(costsOf(row, 'cost_list', 'ShopProduct'), false);
  ctx.addRewards(REWARD_EVENT_TYPE.MAX, rewardsOf(row, 'reward_list', 'ShopProduct'));
  store.run(
    `INSERT INTO shop_sold (pid, product_idx, period, count) VALUES (?, ?, ?, 1)
     ON CONFLICT (pid, product_idx, period) DO UPDATE SET count = count + 1`,
    pid,
    productIdx,
    period,
  );
  ctx.save();
  return { resultCode: RESULT_CODE.OK, ...ctx.delta(), shopProductIdx: productIdx };
}

module.exports = { buyShopProduct, soldCounts, periodOf, lastClearedStage };
