// Request fields of the social side: player ids, bounded texts, the unsigned decimal serial codes of the guild
// board, and the refusal every handler raises for a field it cannot take.
'use strict';
const { intField } = require('../sessionUtil');
const { RuleError } = require('../playerRules');
const { R } = require('./codes');

const UINT64_MAX = 2n ** 64n - 1n;

function invalid(what) {
  return new RuleError(R.ERR_INVALID_PARAMETER, what);
}

/// A 32-bit integer field within [min, max]; a refusal otherwise.
function int(msg, key, min = -(2 ** 31), max = 2 ** 31 - 1) {
  const v = intField(msg, key, min, max);
  if (v === null) throw invalid(`${key} is not an integer in [${min}, ${max}]`);
  return v;
}

/// A player (or guild) id: a positive integer a JS number holds exactly; larger ids name nobody here.
function id(msg, key) {
  return int(msg, key, 1, Number.MAX_SAFE_INTEGER);
}

/// A text field of `min` to `max` characters (code points), kept exactly as sent; `blank` allows white space only.
function text(msg, key, { min = 0, max, blank = true } = {}) {
  const v = msg ? msg[key] : undefined;
  if (typeof v !== 'string') throw invalid(`${key} is not a text`);
  const length = [...v].length;
  if (length < min || length > max) throw invalid(`${key} has ${length} characters, not ${min} to ${max}`);
  if (!blank && v.trim().length === 0) throw invalid(`${key} is blank`);
  return v;
}

/// An unsigned 64-bit serial code written as plain decimal digits ("0" included), as a BigInt: no sign, no
/// spaces, no exponent, nothing beyond 2^64 - 1, so no value is narrowed or wrapped on its way in.
function serialText(msg, key) {
  const v = msg ? msg[key] : undefined;
  if (typeof v !== 'string' || !/^[0-9]{1,20}$/.test(v)) throw invalid(`${key} is not unsigned decimal text`);
  const n = BigInt(v);
  if (n > UINT64_MAX) throw invalid(`${key} is beyond 64 bits`);
  return n;
}

/// Whether a text holds a word of the word filter table (compared without case).
function hasFilteredWord(tables, value) {
  const lowered = value.toLowerCase();
  return tables.rows('WordFilter').some((row) => row.word && lowered.includes(row.word.toLowerCase()));
}

module.exports = { int, id, text, serialText, hasFilteredWord, invalid, UINT64_MAX };
