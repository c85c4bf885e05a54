// How the economy's handlers answer: who asks (account and loaded player), request fields read exactly, and the
// change with its reply built in one transaction, a refusal answering its result code with nothing changed.
'use strict';
const { RuleError } = require('../playerRules');
const { accountOf, playerOf } = require('../sessionUtil');
const { RESULT_CODE } = require('../protocol');
const { ensureSchema } = require('./schema');
const { RandomSource, seedOf } = require('./random');
const amounts = require('./amounts');

const randoms = new WeakMap();

/// The store (with the economy's tables), the game tables and the random source of this server process.
function economyOf(app) {
  const store = ensureSchema(app.get('store'));
  let random = randoms.get(store);
  if (!random) {
    random = new RandomSource(seedOf(store));
    randoms.set(store, random);
  }
  return { store, tables: app.get('tables'), random };
}

/// A 64-bit id field (a serial code): a JSON number a double holds exactly, or its decimal text; null otherwise.
/// A number past 2^53 cannot be told from its neighbours once parsed, so it is refused rather than guessed.
function idField(msg, key) {
  const v = msg ? msg[key] : undefined;
  if (typeof v === 'number') return Number.isSafeInteger(v) && v >= 0 ? v : null;
  if (typeof v === 'string' && /^\d{1,19}$/.test(v)) {
    const b = BigInt(v);
    return b <= amounts.I64_MAX ? amounts.exact(b) : null;
  }
  return null;
}

/// A 64-bit amount field (a price): like an id but may be any value a JSON number holds exactly.
function amountField(msg, key) {
  const v = msg ? msg[key] : undefined;
  if (typeof v === 'number') return Number.isSafeInteger(v) ? v : null;
  if (typeof v === 'string' && /^-?\d{1,19}$/.test(v)) {
    const b = BigInt(v);
    return b >= amounts.I64_MIN && b <= amounts.I64_MAX ? amounts.exact(b) : null;
  }
  return null;
}

/// Runs one request: `body({ store, tables, random, uid, pid, now })` inside one write transaction, its return
/// value the reply. Before "enter" the reply is ERR_NO_UID, before "loadPlayer" ERR_DATA_NOT_LOADED (unless
/// `needsPlayer` is false); `failure(code)` shapes the reply of a refusal (default: the result code alone).
/// Returns the reply it answered with.
function answer(app, session, next, body, { needsPlayer = true, failure = (code) => ({ resultCode: code }) } = {}) {
  const uid = accountOf(session);
  const pid = playerOf(session);
  let reply;
  if (!uid) reply = failure(RESULT_CODE.ERR_NO_UID);
  else if (needsPlayer && !pid) reply = failure(RESULT_CODE.ERR_DATA_NOT_LOADED);
  else {
    const env = { ...economyOf(app), uid, pid, now: new Date() };
    try {
      reply = env.store.transaction(() => body(env));
    } catch (err) {
      if (!(err instanceof RuleError)) throw err;
      console.log(`${err.code} for player ${pid}: ${err.message}`);
      reply = failure(err.code);
    }
  }
  next(null, reply);
  return reply;
}

module.exports = { economyOf, idField, amountField, answer };
