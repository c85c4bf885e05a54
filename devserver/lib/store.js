// The server's state in one SQLite file of the run folder: accounts, platform bindings, players with every list
// of their snapshot, and the action records they uploaded. Every process of the server opens the same file.
'use strict';
const fs = require('fs');
const path = require('path');
const Database = require('better-sqlite3');
const { RECORDS } = require('./netRecords');

const FILE_NAME = 'devserver.sqlite';

/// Player lists: table name → the record its rows are, and what makes a row unique.
/// `serial` tables number their rows by `serial_code`; the others use SQLite's row id.
const LISTS = {
  bag: { record: 'NetBagData', serial: true },
  skill: { record: 'NetSkillData', unique: ['pid', 'attr_idx'] },
  mastery: { record: 'NetMasteryData', unique: ['pid', 'attr_idx'] },
  monster_card: { record: 'NetMonsterCardData' },
  collection: { record: 'NetCollectionData', unique: ['pid', 'attr_idx'] },
  portrait: { record: 'NetPortraitData', unique: ['pid', 'attr_idx'] },
  border: { record: 'NetBorderData', unique: ['pid', 'attr_idx'] },
  stage_clear: { record: 'NetStageClearData' },
  quest: { record: 'NetQuestData', unique: ['pid', 'attr_group_idx', 'sequence'] },
  daily_quest: { record: 'NetDailyQuestData', unique: ['pid'] },
  weekly_quest: { record: 'NetWeeklyQuestData', unique: ['pid'] },
  benefit: { record: 'NetBenefitData', serial: true },
  battle_pass: { record: 'NetBattlePassData', unique: ['pid', 'attr_idx'] },
  play_history: { record: 'NetPlayHistoryData', unique: ['pid', 'type'] },
  item_assemble: { record: 'NetItemAssembleData', serial: true },
};

const FIRST_UID = 1000001;
const FIRST_PID = 2000001;
const FIRST_SERIAL = 30000001;

function columnType(type) {
  if (type === 'text') return "TEXT NOT NULL DEFAULT ''";
  if (type === 'date') return 'TEXT';
  return 'INTEGER NOT NULL DEFAULT 0';
}

function tableSql(name, recordName, { serial, unique, primary }) {
  const cols = RECORDS[recordName].fields.map(({ name: col, type }) => {
    if (col === primary || (serial && col === 'serial_code')) return `${col} INTEGER PRIMARY KEY`;
    return `${col} ${columnType(type)}`;
  });
  if (unique) cols.push(`UNIQUE (${unique.join(', ')})`);
  const sql = [`CREATE TABLE IF NOT EXISTS ${name} (${cols.join(', ')})`];
  if (RECORDS[recordName].fields.some((f) => f.name === 'pid') && primary !== 'pid') {
    sql.push(`CREATE INDEX IF NOT EXISTS ${name}_pid ON ${name} (pid)`);
  }
  return sql;
}

const SCHEMA = [
  `CREATE TABLE IF NOT EXISTS accounts (uid INTEGER PRIMARY KEY, password TEXT NOT NULL, user_type INTEGER NOT NULL DEFAULT 0,
     last_pid INTEGER NOT NULL DEFAULT 0, last_udid INTEGER NOT NULL DEFAULT 0, last_login_date TEXT, reg_date TEXT NOT NULL)`,
  `CREATE TABLE IF NOT EXISTS platform_binds (platform_type INTEGER NOT NULL, platform_user_id TEXT NOT NULL,
     uid INTEGER NOT NULL, reg_date TEXT NOT NULL, PRIMARY KEY (platform_type, platform_user_id), UNIQUE (uid, platform_type))`,
  ...tableSql('players', 'NetPlayerData', { primary: 'pid' }),
  'CREATE INDEX IF NOT EXISTS players_uid ON players (uid)',
  // The repeat quests whose points were counted, so a repeated completion record counts them once.
  `CREATE TABLE IF NOT EXISTS repeat_quest_claims (pid INTEGER NOT NULL, quest TEXT NOT NULL, period INTEGER NOT NULL,
     slot INTEGER NOT NULL, PRIMARY KEY (pid, quest, period, slot))`,
  'CREATE INDEX IF NOT EXISTS players_name ON players (name)',
  ...Object.entries(LISTS).flatMap(([name, def]) => tableSql(name, def.record, def)),
  `CREATE TABLE IF NOT EXISTS records (pid INTEGER NOT NULL, save_count INTEGER NOT NULL, kind INTEGER NOT NULL,
     body BLOB NOT NULL, applied INTEGER NOT NULL, result TEXT NOT NULL, received TEXT NOT NULL, PRIMARY KEY (pid, save_count))`,
  `CREATE TABLE IF NOT EXISTS refused_records (id INTEGER PRIMARY KEY, pid INTEGER NOT NULL, save_count INTEGER NOT NULL,
     kind INTEGER NOT NULL, body BLOB NOT NULL, result_code INTEGER NOT NULL, received TEXT NOT NULL)`,
  // The last serial code each serial list gave out, so a code is never given again once its row is deleted.
  'CREATE TABLE IF NOT EXISTS serial_counters (name TEXT PRIMARY KEY, last INTEGER NOT NULL)',
];

// Integers come back as BigInt so 64-bit values stay exact; those a JS number holds exactly become numbers.
function normalize(row) {
  if (!row) return row;
  for (const key of Object.keys(row)) {
    const v = row[key];
    if (typeof v === 'bigint' && v >= -(2n ** 53n) && v <= 2n ** 53n) row[key] = Number(v);
  }
  return row;
}

function pick(recordName, row) {
  const out = {};
  for (const { name, type } of RECORDS[recordName].fields) {
    let v = row[name];
    if (v === undefined || v === null) v = type === 'text' ? '' : type === 'date' ? null : 0;
    else if (v instanceof Date) v = v.toISOString();
    out[name] = v;
  }
  return out;
}

class Store {
  /// Opens (and creates when new) the database of a run folder.
  constructor(runDir, { file = path.join(runDir, FILE_NAME) } = {}) {
    this.file = file;
    // The file holds the accounts' passwords, which the protocol hands back to their owners: only its user reads it
    // (SQLite gives its journal files the same mode).
    fs.closeSync(fs.openSync(file, 'a', 0o600));
    fs.chmodSync(file, 0o600);
    this.db = new Database(file, { timeout: 10000 });
    this.db.defaultSafeIntegers(true);
    this.db.pragma('journal_mode = WAL');
    this.db.pragma('synchronous = NORMAL');
    this.db.pragma('foreign_keys = ON');
    this.db.transaction(() => {
      for (const sql of SCHEMA) this.db.exec(sql);
    }).immediate();
    this.statements = new Map();
  }

  close() {
    this.db.close();
  }

  prepare(sql) {
    let stmt = this.statements.get(sql);
    if (!stmt) {
      stmt = this.db.prepare(sql);
      this.statements.set(sql, stmt);
    }
    return stmt;
  }

  get(sql, ...args) {
    return normalize(this.prepare(sql).get(...args));
  }

  all(sql, ...args) {
    return this.prepare(sql).all(...args).map(normalize);
  }

  run(sql, ...args) {
    return this.prepare(sql).run(...args);
  }

  /// Runs `fn` as one write transaction and returns its result; a throw rolls everything back.
  transaction(fn) {
    return this.db.transaction(fn).immediate();
  }

  // ---- accounts ----

  createAccount(password, now = new Date()) {
    const uid = this.get('SELECT COALESCE(MAX(uid), ?) + 1 AS uid FROM accounts', FIRST_UID - 1).uid;
    this.run('INSERT INTO accounts (uid, password, reg_date) VALUES (?, ?, ?)', uid, password, now.toISOString());
    return this.account(uid);
  }

  /// An account under an id the server does not know (one an earlier, discarded run folder gave out).
  adoptAccount(uid, password, now = new Date()) {
    this.run('INSERT INTO accounts (uid, password, reg_date) VALUES (?, ?, ?)', uid, password, now.toISOString());
    return this.account(uid);
  }

  account(uid) {
    return this.get('SELECT * FROM accounts WHERE uid = ?', uid) || null;
  }

  updateAccount(uid, fields) {
    const keys = Object.keys(fields);
    this.run(`UPDATE accounts SET ${keys.map((k) => `${k} = ?`).join(', ')} WHERE uid = ?`, ...keys.map((k) => fields[k]), uid);
  }

  // ---- platform bindings ----

  bindOf(platformType, platformUserId) {
    return this.get('SELECT * FROM platform_binds WHERE platform_type = ? AND platform_user_id = ?', platformType, platformUserId) || null;
  }

  bindTypes(uid) {
    return this.all('SELECT platform_type FROM platform_binds WHERE uid = ? ORDER BY platform_type', uid).map((r) => r.platform_type);
  }

  addBind(uid, platformType, platformUserId, now = new Date()) {
    this.run(
      'INSERT INTO platform_binds (platform_type, platform_user_id, uid, reg_date) VALUES (?, ?, ?, ?)',
      platformType,
      platformUserId,
      uid,
      now.toISOString(),
    );
  }

  // ---- players ----

  insertPlayer(row) {
    const pid = this.get('SELECT COALESCE(MAX(pid), ?) + 1 AS pid FROM players', FIRST_PID - 1).pid;
    const values = pick('NetPlayerData', { ...row, pid });
    const cols = Object.keys(values);
    this.run(`INSERT INTO players (${cols.join(', ')}) VALUES (${cols.map(() => '?').join(', ')})`, ...cols.map((c) => values[c]));
    return this.player(pid);
  }

  player(pid) {
    return this.get('SELECT * FROM players WHERE pid = ?', pid) || null;
  }

  playersOf(uid) {
    return this.all('SELECT * FROM players WHERE uid = ? ORDER BY pid', uid);
  }

  savePlayer(row) {
    const values = pick('NetPlayerData', row);
    const cols = Object.keys(values).filter((c) => c !== 'pid');
    this.run(`UPDATE players SET ${cols.map((c) => `${c} = ?`).join(', ')} WHERE pid = ?`, ...cols.map((c) => values[c]), row.pid);
  }

  /// Players whose name contains `text` (matched literally), a page at a time, and how many there are.
  playersByName(text, offset, limit) {
    const pattern = `%${String(text).replace(/[\\%_]/g, (c) => '\\' + c)}%`;
    const total = this.get("SELECT COUNT(*) AS n FROM players WHERE name LIKE ? ESCAPE '\\'", pattern).n;
    const rows = this.all("SELECT * FROM players WHERE name LIKE ? ESCAPE '\\' ORDER BY pid LIMIT ? OFFSET ?", pattern, limit, offset);
    return { total, rows };
  }

  nameTaken(name, exceptPid) {
    return !!this.get('SELECT pid FROM players WHERE name = ? AND pid != ?', name, exceptPid);
  }

  // ---- player lists ----

  /// The rows of one list of a player, oldest first; each row carries `_rowid` (the serial code in serial lists).
  list(table, pid) {
    const def = LISTS[table];
    if (!def) throw new Error(`unknown list ${table}`);
    const id = def.serial ? 'serial_code' : 'rowid';
    return this.all(`SELECT ${id} AS _rowid, * FROM ${table} WHERE pid = ? ORDER BY ${id}`, pid);
  }

  /// Adds a row and returns it as stored (serial lists give it the next serial code).
  insert(table, row) {
    const def = LISTS[table];
    const values = pick(def.record, row);
    if (def.serial) values.serial_code = this.nextSerial(table);
    const cols = Object.keys(values);
    const info = this.run(`INSERT INTO ${table} (${cols.join(', ')}) VALUES (${cols.map(() => '?').join(', ')})`, ...cols.map((c) => values[c]));
    return { _rowid: def.serial ? values.serial_code : normalize({ id: info.lastInsertRowid }).id, ...values };
  }

  /// The next serial code of a serial list: above every code it holds and every code it ever gave out.
  nextSerial(table) {
    const held = this.get(`SELECT COALESCE(MAX(serial_code), ?) AS s FROM ${table}`, FIRST_SERIAL - 1).s;
    const given = this.get('SELECT last FROM serial_counters WHERE name = ?', table);
    const next = BigInt(given && given.last > held ? given.last : held) + 1n;
    this.run('INSERT INTO serial_counters (name, last) VALUES (?, ?) ON CONFLICT (name) DO UPDATE SET last = excluded.last', table, next);
    return normalize({ s: next }).s;
  }

  /// Writes back a row read by `list` (or returned by `insert`).
  update(table, row) {
    const def = LISTS[table];
    const values = pick(def.record, row);
    const cols = Object.keys(values).filter((c) => !(def.serial && c === 'serial_code'));
    const id = def.serial ? 'serial_code' : 'rowid';
    this.run(`UPDATE ${table} SET ${cols.map((c) => `${c} = ?`).join(', ')} WHERE ${id} = ?`, ...cols.map((c) => values[c]), row._rowid);
  }

  remove(table, row) {
    const id = LISTS[table].serial ? 'serial_code' : 'rowid';
    this.run(`DELETE FROM ${table} WHERE ${id} = ?`, row._rowid);
  }

  // ---- action records ----

  record(pid, saveCount) {
    return this.get('SELECT * FROM records WHERE pid = ? AND save_count = ?', pid, saveCount) || null;
  }

  records(pid) {
    return this.all('SELECT * FROM records WHERE pid = ? ORDER BY save_count', pid);
  }

  addRecord(pid, saveCount, kind, body, applied, result, now = new Date()) {
    this.run(
      'INSERT INTO records (pid, save_count, kind, body, applied, result, received) VALUES (?, ?, ?, ?, ?, ?, ?)',
      pid,
      saveCount,
      kind,
      body,
      applied ? 1 : 0,
      JSON.stringify(result),
      now.toISOString(),
    );
  }

  addRefusedRecord(pid, saveCount, kind, body, resultCode, now = new Date()) {
    this.run(
      'INSERT INTO refused_records (pid, save_count, kind, body, result_code, received) VALUES (?, ?, ?, ?, ?, ?)',
      pid,
      saveCount,
      kind,
      body,
      resultCode,
      now.toISOString(),
    );
  }

  refusedRecords(pid) {
    return this.all('SELECT * FROM refused_records WHERE pid = ? ORDER BY id', pid);
  }
}

module.exports = { Store, LISTS, FILE_NAME };
