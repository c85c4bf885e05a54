// The random source of server-decided outcomes (draws, upgrades, mixes, blesses): one stream per player from the
// server's seed, its position kept in the database and moved in the same transaction as the change it decides, so a
// refused request uses no draw, a restart goes on where it stopped, and one seed gives the same outcomes every time.
'use strict';
const crypto = require('crypto');

const MASK = (1n << 64n) - 1n;

// SplitMix64's finaliser: a bijection of 64-bit values that scatters neighbouring inputs.
function mix(value) {
  let z = (value + 0x9e3779b97f4a7c15n) & MASK;
  z = ((z ^ (z >> 30n)) * 0xbf58476d1ce4e5b9n) & MASK;
  z = ((z ^ (z >> 27n)) * 0x94d049bb133111ebn) & MASK;
  return z ^ (z >> 31n);
}

/// The server's seed: DEVSERVER_SEED when set (tests, reproducible runs), else the one stored with the database
/// (made once, at random).
function seedOf(store, env = process.env) {
  if (env.DEVSERVER_SEED !== undefined && env.DEVSERVER_SEED !== '') return BigInt.asUintN(64, BigInt(env.DEVSERVER_SEED));
  return store.transaction(() => {
    const row = store.get("SELECT value FROM economy_meta WHERE key = 'seed'");
    if (row) return BigInt(row.value);
    const seed = crypto.randomBytes(8).readBigUInt64LE(0);
    store.run("INSERT INTO economy_meta (key, value) VALUES ('seed', ?)", seed.toString());
    return seed;
  });
}

class RandomSource {
  constructor(seed) {
    this.seed = BigInt.asUintN(64, BigInt(seed));
  }

  /// The k-th 64-bit value of a player's stream.
  value(pid, k) {
    return mix((mix(this.seed ^ BigInt.asUintN(64, BigInt(pid))) + BigInt(k)) & MASK);
  }

  /// A uniform integer in [0, n) from the player's stream, for 1 <= n < 2^53; call inside the change's transaction.
  below(store, pid, n) {
    if (!Number.isSafeInteger(n) || n < 1) throw new Error(`no uniform draw below ${n}`);
    const range = BigInt(n);
    const limit = (MASK + 1n) - ((MASK + 1n) % range); // values at or above it would favour the low results
    const row = store.get('SELECT draws FROM economy_random WHERE pid = ?', pid);
    let k = row ? BigInt(row.draws) : 0n;
    let v;
    do {
      v = this.value(pid, k);
      k += 1n;
    } while (v >= limit);
    store.run('INSERT INTO economy_random (pid, draws) VALUES (?, ?) ON CONFLICT (pid) DO UPDATE SET draws = excluded.draws', pid, k);
    return Number(v % range);
  }
}

/// Picks one of `entries` by their integer weights (entries of weight 0 or less never); null when none has weight.
function weighted(random, store, pid, entries, weightOf) {
  const live = entries.filter((e) => weightOf(e) > 0);
  const total = live.reduce((s, e) => s + weightOf(e), 0);
  if (total <= 0) return null;
  let r = random.below(store, pid, total);
  for (const e of live) {
    r -= weightOf(e);
    if (r < 0) return e;
  }
  return live[live.length - 1];
}

module.exports = { RandomSource, seedOf, weighted, mix };
