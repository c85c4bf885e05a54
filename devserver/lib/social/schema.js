// The tables of the social and competitive side in the server's one SQLite file: guilds and their board,
// friendships, chat lines and whispers, guest books, the arena, the maze, and who is where right now (chat
// channels, town worlds, raid rooms), which lives only as long as the connector's sessions.
'use strict';
const { RECORDS } = require('../netRecords');

function columnType(type) {
  if (type === 'text') return "TEXT NOT NULL DEFAULT ''";
  if (type === 'date') return 'TEXT';
  return 'INTEGER NOT NULL DEFAULT 0';
}

// A table whose columns are a record's fields, for rows that go out as that record.
function recordTable(name, recordName, primary) {
  const cols = RECORDS[recordName].fields.map(({ name: col, type }) => (col === primary ? `${col} INTEGER PRIMARY KEY` : `${col} ${columnType(type)}`));
  return `CREATE TABLE IF NOT EXISTS ${name} (${cols.join(', ')})`;
}

const SCHEMA = [
  `CREATE TABLE IF NOT EXISTS guilds (guild_id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, mark INTEGER NOT NULL,
     reg_date TEXT NOT NULL, greet_message TEXT NOT NULL DEFAULT '', join_type INTEGER NOT NULL, member_max INTEGER NOT NULL)`,
  `CREATE TABLE IF NOT EXISTS guild_members (pid INTEGER PRIMARY KEY, guild_id INTEGER NOT NULL, role INTEGER NOT NULL,
     joined INTEGER NOT NULL)`,
  'CREATE INDEX IF NOT EXISTS guild_members_guild ON guild_members (guild_id)',
  `CREATE TABLE IF NOT EXISTS guild_applicants (guild_id INTEGER NOT NULL, pid INTEGER NOT NULL, message TEXT NOT NULL,
     reg_date TEXT NOT NULL, PRIMARY KEY (guild_id, pid))`,
  `CREATE TABLE IF NOT EXISTS guild_invitations (guild_id INTEGER NOT NULL, pid INTEGER NOT NULL, host_pid INTEGER NOT NULL,
     reg_date TEXT NOT NULL, PRIMARY KEY (guild_id, pid))`,
  // Board posts are numbered by rowid; the serial code the client sees is 2^63 + rowid (see guilds.js).
  `CREATE TABLE IF NOT EXISTS guild_board (id INTEGER PRIMARY KEY, guild_id INTEGER NOT NULL, pid INTEGER NOT NULL,
     name TEXT NOT NULL, type INTEGER NOT NULL, message TEXT NOT NULL, reg_date TEXT NOT NULL, state INTEGER NOT NULL)`,
  'CREATE INDEX IF NOT EXISTS guild_board_guild ON guild_board (guild_id, id)',

  // One row per side of a relation: pid's view of friend_pid (FRIEND_STATE), and pid's last greeting to them.
  `CREATE TABLE IF NOT EXISTS friends (serial_code INTEGER PRIMARY KEY, pid INTEGER NOT NULL, friend_pid INTEGER NOT NULL,
     state INTEGER NOT NULL, last_greet_date TEXT, reg_date TEXT NOT NULL, UNIQUE (pid, friend_pid))`,

  // One sequence for the lines of every channel: the client tells lines apart by sequence id alone within a tab
  // that shows more than one channel.
  `CREATE TABLE IF NOT EXISTS chat_lines (sequence_id INTEGER PRIMARY KEY, channel_name TEXT NOT NULL, channel_index INTEGER NOT NULL,
     type INTEGER NOT NULL, uid INTEGER NOT NULL, pid INTEGER NOT NULL, name TEXT NOT NULL, portrait_idx INTEGER NOT NULL,
     picture TEXT NOT NULL, message TEXT NOT NULL, reg_date TEXT NOT NULL, guild_name TEXT NOT NULL, guild_mark INTEGER NOT NULL)`,
  'CREATE INDEX IF NOT EXISTS chat_lines_channel ON chat_lines (channel_name, channel_index, sequence_id)',
  `CREATE TABLE IF NOT EXISTS whispers (id INTEGER PRIMARY KEY, from_pid INTEGER NOT NULL, to_pid INTEGER NOT NULL,
     message TEXT NOT NULL, reg_date TEXT NOT NULL)`,

  `CREATE TABLE IF NOT EXISTS guest_book (serial_code INTEGER PRIMARY KEY, pid INTEGER NOT NULL, guest_pid INTEGER NOT NULL,
     guest_name TEXT NOT NULL, type INTEGER NOT NULL, message TEXT NOT NULL, reg_date TEXT NOT NULL)`,
  'CREATE INDEX IF NOT EXISTS guest_book_pid ON guest_book (pid, serial_code)',
  `CREATE TABLE IF NOT EXISTS likes (pid INTEGER NOT NULL, target_pid INTEGER NOT NULL, day INTEGER NOT NULL,
     PRIMARY KEY (pid, target_pid, day))`,

  // `entered` orders players of equal score: the earlier entrant ranks first.
  `CREATE TABLE IF NOT EXISTS arena (pid INTEGER PRIMARY KEY, score INTEGER NOT NULL, battle_point INTEGER NOT NULL,
     entered INTEGER NOT NULL, day INTEGER NOT NULL, battles INTEGER NOT NULL)`,
  // The opponents the server last offered a player; a result is taken only against one of them (0: an NPC).
  `CREATE TABLE IF NOT EXISTS arena_offers (pid INTEGER NOT NULL, target_pid INTEGER NOT NULL, snapshot INTEGER NOT NULL,
     PRIMARY KEY (pid, target_pid))`,
  recordTable('arena_history', 'NetArenaHistoryData', 'serial_code'),
  'CREATE INDEX IF NOT EXISTS arena_history_attacker ON arena_history (attacker_pid)',
  'CREATE INDEX IF NOT EXISTS arena_history_defender ON arena_history (defender_pid)',
  // A stored player's battle copy as it was offered: the JSON of its NetPlayerSnapshotData fields.
  `CREATE TABLE IF NOT EXISTS player_snapshots (serial_code INTEGER PRIMARY KEY, pid INTEGER NOT NULL, body TEXT NOT NULL,
     made TEXT NOT NULL)`,
  'CREATE INDEX IF NOT EXISTS player_snapshots_pid ON player_snapshots (pid, serial_code)',

  recordTable('maze', 'NetMazeData', 'pid'),

  // Presence: rows name the connector session that made them, which removes them when it closes.
  `CREATE TABLE IF NOT EXISTS presence_chat (channel_name TEXT NOT NULL, channel_index INTEGER NOT NULL, pid INTEGER NOT NULL,
     uid INTEGER NOT NULL, frontend_id TEXT NOT NULL, session_id INTEGER NOT NULL, PRIMARY KEY (channel_name, pid))`,
  `CREATE TABLE IF NOT EXISTS presence_world (pid INTEGER PRIMARY KEY, world_idx INTEGER NOT NULL, channel_index INTEGER NOT NULL,
     position INTEGER NOT NULL, info TEXT NOT NULL, uid INTEGER NOT NULL, frontend_id TEXT NOT NULL, session_id INTEGER NOT NULL,
     entered INTEGER NOT NULL)`,
  `CREATE TABLE IF NOT EXISTS rooms (room_id TEXT PRIMARY KEY, server_id TEXT NOT NULL, raid_attr_idx INTEGER NOT NULL,
     title TEXT NOT NULL, password TEXT NOT NULL, leader_pid INTEGER NOT NULL, state INTEGER NOT NULL, seed INTEGER NOT NULL,
     creator_pid INTEGER NOT NULL, created INTEGER NOT NULL)`,
  `CREATE TABLE IF NOT EXISTS room_members (pid INTEGER PRIMARY KEY, room_id TEXT NOT NULL, info TEXT NOT NULL,
     ready INTEGER NOT NULL, loaded INTEGER NOT NULL, finished INTEGER NOT NULL, uid INTEGER NOT NULL, frontend_id TEXT NOT NULL,
     session_id INTEGER NOT NULL, joined INTEGER NOT NULL)`,
  'CREATE INDEX IF NOT EXISTS room_members_room ON room_members (room_id)',
];

const PRESENCE_TABLES = ['presence_chat', 'presence_world', 'room_members', 'rooms'];

const ready = new WeakSet();

/// Creates the social tables in a store's database once per store.
function ensure(store) {
  if (ready.has(store)) return store;
  store.transaction(() => {
    for (const sql of SCHEMA) store.db.exec(sql);
  });
  ready.add(store);
  return store;
}

/// Forgets who was where: run by the connector as it starts, when no session of an earlier run is left.
function clearPresence(store) {
  store.transaction(() => {
    for (const table of PRESENCE_TABLES) store.run(`DELETE FROM ${table}`);
  });
}

module.exports = { ensure, clearPresence };
