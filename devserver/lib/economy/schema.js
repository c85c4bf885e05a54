// The economy's own tables in the run folder's database, made on first use by each server process.
'use strict';

const OPTIONS = [0, 1, 2, 3].map((k) => `option_idx_${k} INTEGER NOT NULL DEFAULT 0`).join(', ');

// Mails, listings and stored goods number their rows from bases of their own, so their serial codes are told apart
// from bag entries' at a glance; AUTOINCREMENT never gives a code twice.
const SERIAL_BASES = { mailbox: 50000000, market: 40000000, storage: 60000000 };

const SCHEMA = [
  'CREATE TABLE IF NOT EXISTS economy_meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)',
  'CREATE TABLE IF NOT EXISTS economy_random (pid INTEGER PRIMARY KEY, draws INTEGER NOT NULL)',
  `CREATE TABLE IF NOT EXISTS gacha_free_use (pid INTEGER NOT NULL, attr_idx INTEGER NOT NULL, day TEXT NOT NULL,
     used INTEGER NOT NULL, PRIMARY KEY (pid, attr_idx, day))`,
  `CREATE TABLE IF NOT EXISTS shop_sold (pid INTEGER NOT NULL, product_idx INTEGER NOT NULL, period TEXT NOT NULL,
     count INTEGER NOT NULL, PRIMARY KEY (pid, product_idx, period))`,
  `CREATE TABLE IF NOT EXISTS mailbox (serial_code INTEGER PRIMARY KEY AUTOINCREMENT, receiver_pid INTEGER NOT NULL,
     sender_pid INTEGER NOT NULL DEFAULT 0, sender_name TEXT NOT NULL DEFAULT '', mail_type INTEGER NOT NULL,
     reward_type INTEGER NOT NULL DEFAULT 0, reward_idx INTEGER NOT NULL DEFAULT 0, reward_amount INTEGER NOT NULL DEFAULT 0,
     message TEXT NOT NULL DEFAULT '', expire_date TEXT NOT NULL, reg_date TEXT NOT NULL, target INTEGER NOT NULL)`,
  'CREATE INDEX IF NOT EXISTS mailbox_receiver ON mailbox (receiver_pid)',
  `CREATE TABLE IF NOT EXISTS mail_receipt (serial_code INTEGER NOT NULL, pid INTEGER NOT NULL, received_date TEXT NOT NULL,
     PRIMARY KEY (serial_code, pid))`,
  'CREATE TABLE IF NOT EXISTS mail_seen (pid INTEGER PRIMARY KEY, last_serial INTEGER NOT NULL)',
  `CREATE TABLE IF NOT EXISTS coupon_use (code TEXT NOT NULL, pid INTEGER NOT NULL, used_date TEXT NOT NULL,
     PRIMARY KEY (code, pid))`,
  `CREATE TABLE IF NOT EXISTS lost_reward (id INTEGER PRIMARY KEY AUTOINCREMENT, pid INTEGER NOT NULL,
     reward_type INTEGER NOT NULL, reward_attr_idx INTEGER NOT NULL, reward_amount INTEGER NOT NULL,
     level INTEGER NOT NULL DEFAULT 0, ${OPTIONS}, tradeable INTEGER NOT NULL DEFAULT 0, reg_date TEXT NOT NULL)`,
  'CREATE INDEX IF NOT EXISTS lost_reward_pid ON lost_reward (pid)',
  `CREATE TABLE IF NOT EXISTS notification (pid INTEGER NOT NULL, type INTEGER NOT NULL, count INTEGER NOT NULL,
     PRIMARY KEY (pid, type))`,
  `CREATE TABLE IF NOT EXISTS storage (serial_code INTEGER PRIMARY KEY AUTOINCREMENT, uid INTEGER NOT NULL,
     goods_type INTEGER NOT NULL, goods_serial_code INTEGER NOT NULL, goods_attr_idx INTEGER NOT NULL,
     goods_amount INTEGER NOT NULL, level INTEGER NOT NULL DEFAULT 0, ${OPTIONS}, tradeable INTEGER NOT NULL DEFAULT 0,
     locked INTEGER NOT NULL DEFAULT 0, reg_date TEXT NOT NULL)`,
  'CREATE INDEX IF NOT EXISTS storage_uid ON storage (uid)',
  `CREATE TABLE IF NOT EXISTS market (serial_code INTEGER PRIMARY KEY AUTOINCREMENT, pid INTEGER NOT NULL,
     name TEXT NOT NULL, state INTEGER NOT NULL, buyer_pid INTEGER NOT NULL DEFAULT 0, buyer_name TEXT NOT NULL DEFAULT '',
     goods_type INTEGER NOT NULL, goods_serial_code INTEGER NOT NULL, goods_amount INTEGER NOT NULL,
     goods_attr_idx INTEGER NOT NULL, goods_level INTEGER NOT NULL DEFAULT 0, ${OPTIONS}, price INTEGER NOT NULL,
     tradeable INTEGER NOT NULL DEFAULT 0, reg_date TEXT NOT NULL, sell_date TEXT,
     collected_date TEXT)`,
  'CREATE INDEX IF NOT EXISTS market_goods ON market (state, goods_attr_idx, goods_level)',
  'CREATE INDEX IF NOT EXISTS market_seller ON market (pid, state)',
];

const ready = new WeakSet();

/// Makes the economy's tables in the store's database when they are missing (once per store object).
function ensureSchema(store) {
  if (ready.has(store)) return store;
  store.transaction(() => {
    for (const sql of SCHEMA) store.db.exec(sql);
    for (const [name, base] of Object.entries(SERIAL_BASES)) {
      store.run(
        'INSERT INTO sqlite_sequence (name, seq) SELECT ?, ? WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?)',
        name,
        base,
        name,
      );
    }
  });
  ready.add(store);
  return store;
}

module.exports = { ensureSchema, SERIAL_BASES };
