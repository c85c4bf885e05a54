// 64-bit amounts (currencies, prices, serial codes) kept exact: the store hands back a JS number when it holds the
// value exactly and a BigInt otherwise, so sums go through BigInt and a result outside 64 bits is refused.
'use strict';
const { RuleError } = require('../playerRules');
const { RESULT_CODE } = require('../protocol');

const I64_MIN = -(2n ** 63n);
const I64_MAX = 2n ** 63n - 1n;
const I32_MIN = -(2 ** 31);
const I32_MAX = 2 ** 31 - 1;

function big(value) {
  if (typeof value === 'bigint') return value;
  return BigInt(value === null || value === undefined ? 0 : value);
}

/// The value as the store would hand it back: a number when exact, else a BigInt.
function exact(value) {
  const b = big(value);
  return b >= -(2n ** 53n) && b <= 2n ** 53n ? Number(b) : b;
}

/// a + b within 64 bits; beyond is a refusal (no wrap-around).
function add(a, b) {
  const r = big(a) + big(b);
  if (r < I64_MIN || r > I64_MAX) throw new RuleError(RESULT_CODE.ERR_INVALID_PARAMETER, `${a} + ${b} leaves 64 bits`);
  return exact(r);
}

/// a x b within 32 bits (a price or an amount the client keeps in a 32-bit field).
function mul32(a, b) {
  const r = big(a) * big(b);
  if (r < BigInt(I32_MIN) || r > BigInt(I32_MAX)) throw new RuleError(RESULT_CODE.ERR_INVALID_PARAMETER, `${a} x ${b} leaves 32 bits`);
  return Number(r);
}

function less(a, b) {
  return big(a) < big(b);
}

module.exports = { big, exact, add, mul32, less, I32_MIN, I32_MAX, I64_MIN, I64_MAX };
