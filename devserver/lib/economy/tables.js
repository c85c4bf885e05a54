// Table lookups the economy shares: integer cells, rows that must exist, grades of rewards, UTC periods.
'use strict';
const { rewards: rewardCell, costs: costCell } = require('../tables');
const { RESULT_CODE, REWARD_TYPE } = require('../protocol');
const { refuse } = require('./context');

function int(row, column) {
  const n = Number(row[column]);
  return Number.isSafeInteger(n) ? n : 0;
}

/// The row whose key columns ("a" or "a,b") hold the values, or a refusal ERR_NOT_EXIST naming what was asked for.
function rowOf(tables, table, columns, ...values) {
  const row = tables.find(table, columns, ...values);
  if (!row) refuse(RESULT_CODE.ERR_NOT_EXIST, `${table} has no ${columns} ${values.join(',')}`);
  return row;
}

function rewardsOf(row, column, table) {
  return rewardCell(row[column], table);
}

function costsOf(row, column, table) {
  return costCell(row[column], table);
}

const GRADED = { [REWARD_TYPE.COSTUME]: 'Costume', [REWARD_TYPE.EQUIPMENT]: 'Equipment', [REWARD_TYPE.ITEM]: 'Item' };

/// The item grade (1 to 6) of a reward's table row; 0 for types without one.
function gradeOf(tables, reward) {
  const table = GRADED[reward.type];
  const row = table && tables.find(table, 'idx', reward.idx);
  return row ? int(row, 'grade') : 0;
}

/// The UTC calendar day of a time, "YYYY-MM-DD".
function utcDay(date) {
  return date.toISOString().slice(0, 10);
}

function sameUtcDay(a, b) {
  return !!a && !!b && utcDay(new Date(a)) === utcDay(new Date(b));
}

module.exports = { int, rowOf, rewardsOf, costsOf, gradeOf, utcDay, sameUtcDay };
